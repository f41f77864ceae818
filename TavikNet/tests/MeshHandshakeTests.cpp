#include <gtest/gtest.h>

#include "MeshTestSupport.h"

namespace tavik {
namespace {

using Kind = MeshEvent::Kind;
using NAT = MemorySwitch::NAT;

TEST(MeshHandshake, TwoNodesLinkThroughHelloAndWelcome) {
  MeshSim sim;
  auto& a = sim.add();
  auto& b = sim.add();
  a.node->connect({b.endpoint()});
  sim.run(1);
  ASSERT_TRUE(a.linkedTo(b));
  ASSERT_TRUE(b.linkedTo(a));
  EXPECT_EQ(a.count(Kind::joined, b.key()), 1);
  EXPECT_EQ(b.count(Kind::joined, a.key()), 1);
  auto seenByA = a.node->peer(b.key()).value();
  EXPECT_EQ(seenByA.endpoint, b.endpoint());
  EXPECT_EQ(seenByA.source, "seed");
  ASSERT_TRUE(seenByA.rtt);
  EXPECT_NEAR(*seenByA.rtt, 0.04, 0.06);
  EXPECT_EQ(b.node->peer(a.key())->source, "inbound");
  EXPECT_EQ(a.node->probeCount(), 0u);
  // Both ends agree on the key and each names the other's link.
  EXPECT_EQ(seenByA.secret->key(), b.node->peer(a.key())->secret->key());
  EXPECT_NE(seenByA.secret->outbound(), b.node->peer(a.key())->secret->outbound());
  EXPECT_EQ(a.node->snapshot().linked, 1);
  EXPECT_EQ(b.node->defences().stats.greetingsAnswered, 1);
  EXPECT_EQ(b.node->defences().stats.cookiesSent, 0);
}

TEST(MeshHandshake, ADozenNodesLinkToAHubAndEachOther) {
  MeshSim sim;
  auto& hub = sim.add(NodeRole::relay);
  for (int i = 0; i < 24; ++i) sim.add(NodeRole::peer, i % 3 == 0 ? NAT::restricted : NAT::open);
  for (std::size_t i = 1; i < sim.nodes.size(); ++i) {
    sim.nodes[i]->node->connect({hub.endpoint()});
    // Each also greets the open node before it (restricted ones only reach out).
    if (i > 1 && (i - 1) % 3 != 0) sim.nodes[i - 1]->node->connect({sim.nodes[i]->endpoint()});
  }
  sim.run(3);
  for (std::size_t i = 1; i < sim.nodes.size(); ++i) {
    EXPECT_TRUE(sim.nodes[i]->linkedTo(hub)) << i;
    EXPECT_TRUE(hub.linkedTo(*sim.nodes[i])) << i;
  }
  EXPECT_EQ(hub.node->snapshot().linked, 24);
  for (std::size_t i = 2; i < sim.nodes.size(); ++i) {
    if ((i - 1) % 3 != 0) {
      EXPECT_TRUE(sim.nodes[i - 1]->linkedTo(*sim.nodes[i])) << i;
    }
  }
}

TEST(MeshHandshake, RefusesOtherNetworksWeakWorkAndLargeProfiles) {
  MeshSim sim;
  auto& b = sim.add();
  auto other = sim.config("elsewhere");
  auto& stranger = sim.add(NodeRole::peer, NAT::open, other);
  auto strict = sim.config();
  strict.powBits = 16;
  auto& demanding = sim.add(NodeRole::peer, NAT::open, strict);
  stranger.node->connect({b.endpoint()});
  b.node->connect({demanding.endpoint()});
  sim.run(2);
  EXPECT_FALSE(b.linkedTo(stranger));
  EXPECT_FALSE(stranger.linkedTo(b));
  EXPECT_FALSE(demanding.linkedTo(b));  // b's 4-bit work is below the 16 asked
  EXPECT_EQ(b.node->defences().stats.greetingsRefused, 0);
  EXPECT_EQ(demanding.node->defences().stats.greetingsRefused, 0);

  // Profiles travel in the full-card hellos of linked peers; a card over
  // 1024 bytes is refused before its signature is checked.
  for (std::size_t size : {1024u, 1025u}) {
    MeshSim s;
    auto& host = s.add();
    auto& big = s.add();
    big.node->connect({host.endpoint()});
    s.run(1);
    ASSERT_TRUE(host.linkedTo(big));
    NodeCard card{NodeRole::peer, "test", "tests", big.node->identity().nonce(), Bytes(size, 1)};
    big.node->updateCard(card);
    s.run(1);
    EXPECT_EQ(host.node->peer(big.key())->card->profile.size(), size == 1024 ? 1024u : 0u) << size;
  }
}

TEST(MeshHandshake, ReconnectsAfterBye) {
  MeshSim sim;
  auto& a = sim.add();
  auto& b = sim.add();
  a.node->connect({b.endpoint()});
  sim.run(1);
  ASSERT_TRUE(b.linkedTo(a));
  EXPECT_TRUE(a.node->sendLink(Wire::LinkKind::bye, {}, b.key()));
  sim.run(0.5);
  EXPECT_FALSE(b.linkedTo(a));
  EXPECT_EQ(b.count(Kind::left, a.key()), 1);
  auto record = b.node->peer(a.key()).value();
  EXPECT_FALSE(record.secret);
  EXPECT_FALSE(record.exchange);
  // Frames under the old link are dropped now.
  EXPECT_TRUE(a.node->sendLink(Wire::LinkKind::ping, Bytes(8, 0), b.key()));
  sim.run(0.5);
  EXPECT_FALSE(b.linkedTo(a));
  EXPECT_EQ(b.count(Kind::joined, a.key()), 1);
  // The link upkeep wants the peer again and greets it once its retry is due.
  sim.run(3);
  EXPECT_TRUE(b.linkedTo(a));
  EXPECT_TRUE(a.linkedTo(b));
  EXPECT_EQ(b.count(Kind::joined, a.key()), 2);
  EXPECT_EQ(b.node->peer(a.key())->secret->key(), a.node->peer(b.key())->secret->key());
}

TEST(MeshHandshake, StopSaysByeToEveryLinkedPeer) {
  MeshSim sim;
  auto& center = sim.add();
  for (int i = 0; i < 3; ++i) sim.add().node->connect({center.endpoint()});
  sim.run(1);
  ASSERT_EQ(center.node->linkedPeers().size(), 3u);
  sim.run(0.3);
  EXPECT_TRUE(center.node->snapshot().running);
  center.node->stop();
  EXPECT_FALSE(center.node->running());
  sim.run(0.5);
  for (std::size_t i = 1; i < sim.nodes.size(); ++i)
    EXPECT_EQ(sim.nodes[i]->count(Kind::left, center.key()), 1);
  auto snapshot = center.node->snapshot();
  EXPECT_FALSE(snapshot.running);
  EXPECT_EQ(snapshot.health.state, NetHealth::State::stopped);
  EXPECT_EQ(snapshot.peers.size(), 3u);
  center.node->stop();  // twice is harmless
}

TEST(MeshHandshake, ObserverLinksAreCapped) {
  MeshSim sim;
  auto settings = sim.config();
  settings.maxObservers = 2;
  auto& host = sim.add(NodeRole::peer, NAT::open, settings);
  // The cap counts linked observers, so they come one after another.
  for (int i = 0; i < 4; ++i) {
    sim.add(NodeRole::observer).node->connect({host.endpoint()});
    sim.run(1);
  }
  EXPECT_EQ(host.node->linkedPeers().size(), 2u);
}

TEST(MeshHandshake, WelcomesMatchTheirHellosForThirtySeconds) {
  HelloLog log;
  Endpoint v4a = Endpoint::parse("203.0.113.5:4000").value();
  Endpoint v4b = Endpoint::parse("203.0.113.5:4001").value();
  Endpoint v6a = Endpoint::parse("[2001:db8::1]:4000").value();
  Endpoint v6b = Endpoint::parse("[2001:db8::2]:9").value();
  Endpoint v6c = Endpoint::parse("[2001:db8:0:1::2]:9").value();
  log.note(7, v4a, {0, LinkExchange(), std::nullopt});
  log.note(7, v6a, {0, LinkExchange(), std::nullopt});
  log.note(8, std::nullopt, {0, LinkExchange(), std::nullopt});
  EXPECT_EQ(log.match(7, v4b, 29.9), std::optional<std::optional<Endpoint>>(v4a));
  EXPECT_EQ(log.match(7, v6b, 1), std::optional<std::optional<Endpoint>>(v6a));
  EXPECT_FALSE(log.match(7, v6c, 1));
  EXPECT_FALSE(log.match(7, Endpoint::parse("198.51.100.1:4000").value(), 1));
  EXPECT_FALSE(log.match(7, v4a, 30));
  EXPECT_FALSE(log.match(8, v4a, 1));          // a relayed hello never answers directly
  EXPECT_TRUE(log.match(8, std::nullopt, 1));  // nor the other way round
  EXPECT_FALSE(log.match(7, std::nullopt, 1));
  EXPECT_TRUE(log.take(7, v4a, 1));
  EXPECT_EQ(log.count(), 2u);  // the other hello of that time stays
  log.prune(30);
  EXPECT_EQ(log.count(), 0u);
  EXPECT_TRUE(log.byTime.empty());
}

TEST(MeshHandshake, PaddedHellosFitThePacket) {
  MeshSim sim;
  auto& a = sim.add();
  auto access = a.access();
  Bytes small = access.makeHello(true, std::nullopt, false);
  Bytes full = access.makeHello(false, std::nullopt, true);
  auto payload = Wire::peek(small)->payload;
  EXPECT_EQ(payload.size(), (full.size() - 108) + 128);
  NodeCard big{NodeRole::peer, "test", "tests", a.node->identity().nonce(), Bytes(1000 - 64 - 10, 1)};
  a.node->updateCard(big);
  Bytes padded = access.makeHello(true, std::nullopt, false);
  EXPECT_EQ(Wire::peek(padded)->payload.size(), 1092u);
  EXPECT_EQ(padded.size(), 1200u);
}

}  // namespace
}  // namespace tavik
