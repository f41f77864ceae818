#include <gtest/gtest.h>

#include "MeshTestSupport.h"

namespace tavik {
namespace {

using Kind = MeshEvent::Kind;

MeshNode::Peer linkedPeer(std::uint8_t id, double now, bool relays = false, std::uint8_t channel = 0,
                          float position = 0) {
  Bytes key(32, 0);
  key[0] = id;
  MeshNode::Peer p(key, "pex", now);
  p.linked = true;
  p.linkedAt = now;
  p.lastHeard = now - id;  // older ids have been silent longer
  p.lastSent = now;
  p.relays = relays;
  p.endpoint = Endpoint::v4(0x2D000100 + id, 6881);
  p.channel = channel;
  p.position = position;
  p.card = NodeCard{NodeRole::peer, "test", "t", 0, {}};
  return p;
}

int linkedCount(MeshSim::Node& n) {
  return static_cast<int>(n.node->linkedPeers().size());
}

TEST(MeshUpkeep, TrimsSurplusLinksAndSparesCandidates) {
  struct Case {
    int links, nearOnes, kept;
  };
  // maxLinks 10: trimming starts above 16 links and spares 8 candidates.
  for (Case c : {Case{16, 0, 16}, {17, 0, 10}, {17, 7, 15}, {30, 0, 10}}) {
    MeshSim sim;
    auto settings = sim.config();
    settings.maxLinks = 10;
    auto& n = sim.add(NodeRole::peer, MemorySwitch::NAT::open, settings);
    n.node->setLocal(3, 0, Bytes{1});
    auto access = n.access();
    for (int i = 0; i < c.links; ++i)
      access.insert(
          linkedPeer(static_cast<std::uint8_t>(i + 1), sim.clock, false, i < c.nearOnes ? 3 : 0, 100));
    access.chooseWanted(sim.clock);
    EXPECT_EQ(linkedCount(n), c.kept) << c.links << " links, " << c.nearOnes << " near";
  }
}

TEST(MeshUpkeep, ScoresFavourNearAndRecentPeers) {
  MeshSim sim;
  auto settings = sim.config();
  settings.loopLength = [](std::uint8_t) { return std::optional<float>(1000); };
  auto& n = sim.add(NodeRole::peer, MemorySwitch::NAT::open, settings);
  n.node->setLocal(2, 10, Bytes{1});
  auto access = n.access();
  EXPECT_DOUBLE_EQ(access.score(linkedPeer(1, sim.clock, false, 2, 990), sim.clock), 10000 - 20);
  EXPECT_DOUBLE_EQ(access.score(linkedPeer(5, sim.clock, false, 0, 0), sim.clock), -5);
}

TEST(MeshUpkeep, ExcessObserversAreEndedNewestFirst) {
  MeshSim sim;
  auto settings = sim.config();
  settings.maxObservers = 1;
  auto& n = sim.add(NodeRole::peer, MemorySwitch::NAT::open, settings);
  auto access = n.access();
  for (std::uint8_t i = 1; i <= 3; ++i) {
    auto p = linkedPeer(i, sim.clock);
    p.card->role = NodeRole::observer;
    p.linkedAt = i;
    access.insert(p);
  }
  access.chooseWanted(sim.clock);
  auto linked = n.node->linkedPeers();
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_EQ(linked[0].key[0], 1);
}

TEST(MeshUpkeep, PingsKeepLinksAliveAndSilenceEndsThem) {
  MeshSim sim;
  auto& a = sim.add();
  auto& b = sim.add();
  a.node->connect({b.endpoint()});
  sim.run(60);
  EXPECT_TRUE(a.linkedTo(b));
  EXPECT_TRUE(b.linkedTo(a));
  sim.net->loss = 1;  // the network between them fails
  sim.run(20);        // last heard at most a ping interval before the failure
  EXPECT_TRUE(a.linkedTo(b));
  sim.run(10.1);
  EXPECT_FALSE(a.linkedTo(b));
  EXPECT_EQ(a.count(Kind::left, b.key()), 1);
  // Still wanted, it is greeted in cycles until it has been silent for 600 s.
  sim.run(600);
  EXPECT_FALSE(a.node->peer(b.key()));
  EXPECT_FALSE(b.node->peer(a.key()));
}

TEST(MeshUpkeep, UnansweredProbesGetEightHellos) {
  MeshSim sim;
  auto& a = sim.add();
  a.node->connect({Endpoint::v4(0x2D0000FE, 6881)});  // nobody there
  sim.run(0.05);
  EXPECT_EQ(a.node->probeCount(), 1u);
  auto sent = [&] { return a.node->hellos().count(); };
  sim.run(12.5);  // hellos at 0, 1, 2, 3, 4, 7, 10
  EXPECT_EQ(sent(), 7u);
  sim.run(3);
  EXPECT_EQ(sent(), 8u);
  sim.run(3);
  EXPECT_EQ(a.node->probeCount(), 0u);
}

TEST(MeshUpkeep, AReachChangeGreetsEveryLinkedPeerAgain) {
  MeshSim sim;
  auto& a = sim.add();
  auto& b = sim.add();
  auto& c = sim.add();
  a.node->connect({b.endpoint(), c.endpoint()});
  sim.run(1);
  ASSERT_EQ(a.node->linkedPeers().size(), 2u);
  sim.net->move(*a.transport);  // a's addresses change and its reach handler runs
  sim.run(1);
  EXPECT_EQ(b.node->peer(a.key())->endpoint, a.endpoint());
  EXPECT_EQ(c.node->peer(a.key())->endpoint, a.endpoint());
  EXPECT_TRUE(b.linkedTo(a));
  EXPECT_EQ(b.count(Kind::joined, a.key()), 1);
}

}  // namespace
}  // namespace tavik
