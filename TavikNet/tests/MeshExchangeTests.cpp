#include <gtest/gtest.h>

#include "MeshTestSupport.h"

namespace tavik {
namespace {

using NAT = MemorySwitch::NAT;

MeshNode::Peer record(std::uint8_t id, std::vector<Endpoint> endpoints, bool linked = true) {
  Bytes key(32, 0);
  key[0] = id;
  key[1] = 0xAB;
  MeshNode::Peer p(key, "pex", 0);
  p.linked = linked;
  if (!endpoints.empty()) {
    p.endpoint = endpoints.front();
    p.candidates.assign(endpoints.begin() + 1, endpoints.end());
  }
  p.card = NodeCard{NodeRole::peer, "test", "t", 0, {}};
  return p;
}

Endpoint global(std::uint32_t n) {
  return Endpoint::v4(0x2D100000 + n, 6881);
}

TEST(PeerExchange, EntriesCarryGlobalEndpointsAndOneLocalOne) {
  MeshSim sim;
  auto access = sim.add().access();
  auto loopbackOnly = record(1, {Endpoint::local(5000), *Endpoint::parse("[::1]:5000")});
  EXPECT_FALSE(access.entry(loopbackOnly));
  auto five = record(2, {global(1), global(2), global(3), global(4), global(5)});
  EXPECT_EQ(access.entry(five)->endpoints, (std::vector<Endpoint>{global(1), global(2), global(3)}));
  Endpoint lan1 = *Endpoint::parse("192.168.1.5:6881"), lan2 = *Endpoint::parse("10.0.0.5:6881");
  auto mixed = record(3, {lan1, global(7), lan2});
  EXPECT_EQ(access.entry(mixed)->endpoints, (std::vector<Endpoint>{global(7), lan1}));
}

TEST(PeerExchange, EntriesForAReceiverPutItsNeighboursFirst) {
  MeshSim sim;
  auto access = sim.add().access();
  auto on = [](std::uint8_t id, std::uint8_t channel, float position, bool relays) {
    auto p = record(id, {global(id)});
    p.channel = channel;
    p.position = position;
    p.relays = relays;
    return p;
  };
  access.insert(on(1, 3, 100, true));
  access.insert(on(2, 7, 400, false));
  access.insert(on(3, 7, 150, false));
  access.insert(on(4, 0, 0, true));
  auto observer = on(5, 7, 100, true);
  observer.card->role = NodeRole::observer;
  access.insert(observer);
  auto relayed = on(6, 7, 100, true);
  relayed.relay = Bytes(32, 9);
  access.insert(relayed);
  auto keys = [](const std::vector<PeerEntry>& list) {
    std::vector<std::uint8_t> out;
    for (const auto& e : list) out.push_back(e.key[0]);
    return out;
  };
  auto target = on(9, 7, 100, false);
  EXPECT_EQ(keys(access.entries(target, 24)), (std::vector<std::uint8_t>{3, 2, 1, 4}));
  target.channel = 0;
  EXPECT_EQ(keys(access.entries(target, 24)), (std::vector<std::uint8_t>{1, 4, 2, 3}));
  EXPECT_EQ(access.entries(target, 1).size(), 1u);
}

TEST(PeerExchange, OneSenderCanTeachAnOrdinaryNodeAtMost256Peers) {
  MeshSim sim;
  auto access = sim.add().access();
  auto sender = record(1, {global(1)});
  access.insert(sender);
  std::vector<PeerEntry> entries;
  for (std::uint32_t i = 0; i < 300; ++i) {
    Bytes key(32, 0x55);
    appendBE(key, i);
    key.resize(32);
    key[31] = static_cast<std::uint8_t>(i);
    key[30] = static_cast<std::uint8_t>(i >> 8);
    entries.push_back(PeerEntry{key, NodeRole::peer, true, 4, 12, {global(1000 + i)}});
  }
  // Three messages, as a sender would cut them to fit.
  for (std::size_t at = 0; at < entries.size(); at += 24) {
    std::vector<PeerEntry> part(entries.begin() + at, entries.begin() + std::min(entries.size(), at + 24));
    access.receivePeers(PeerEntry::encode(part, 1136).data, sender.key);
  }
  int learned = 0;
  for (const auto& e : entries) learned += access.hasPeer(e.key);
  EXPECT_EQ(learned, 256);
  auto one = access.peer(entries[0].key);
  EXPECT_EQ(one.source, "pex");
  EXPECT_EQ(one.learnedFrom, sender.key);
  EXPECT_EQ(one.via, std::vector<Bytes>{sender.key});
  EXPECT_EQ(one.candidates, std::vector<Endpoint>{global(1000)});
  EXPECT_EQ(one.channel, 4);
  EXPECT_TRUE(one.relays);
}

TEST(PeerExchange, ALinkedPeerOnlyGainsAViaKey) {
  MeshSim sim;
  auto& node = sim.add();
  auto access = node.access();
  auto sender = record(1, {global(1)});
  auto linked = record(2, {global(2)});
  access.insert(sender);
  access.insert(linked);
  PeerEntry claim{linked.key, NodeRole::peer, true, 9, 500, {global(99)}};
  PeerEntry self{node.key(), NodeRole::peer, false, 1, 1, {global(98)}};
  access.defences().banned[Bytes(32, 0x77)] = sim.clock + 100;
  PeerEntry barred{Bytes(32, 0x77), NodeRole::peer, false, 1, 1, {global(97)}};
  access.receivePeers(PeerEntry::encode(std::vector<PeerEntry>{claim, self, barred}, 1136).data, sender.key);
  auto after = access.peer(linked.key);
  EXPECT_EQ(after.via, std::vector<Bytes>{sender.key});
  EXPECT_EQ(after.candidates, linked.candidates);
  EXPECT_EQ(after.channel, 0);
  EXPECT_FALSE(access.hasPeer(Bytes(32, 0x77)));
  // Noting via keys: a repeat moves to the front, a fifth pushes out the oldest.
  for (std::uint8_t k : {1, 2, 3, 4, 2, 5}) {
    auto from = record(k + 10, {global(k + 10)});
    access.insert(from);
    access.receivePeers(PeerEntry::encode(std::vector<PeerEntry>{claim}, 1136).data, from.key);
  }
  auto via = access.peer(linked.key).via;
  ASSERT_EQ(via.size(), 4u);
  EXPECT_EQ(via[0][0], 15);
  EXPECT_EQ(via[1][0], 12);
  EXPECT_EQ(via[3][0], 13);
}

TEST(PeerExchange, AnIntroductionActsOnTheFirstEntryAndGreetsIt) {
  MeshSim sim;
  auto& node = sim.add();
  auto access = node.access();
  auto introducer = record(1, {global(1)});
  access.insert(introducer);
  PeerEntry first{Bytes(32, 0x31), NodeRole::peer, true, 3, 10, {global(31)}};
  PeerEntry second{Bytes(32, 0x32), NodeRole::peer, true, 3, 10, {global(32)}};
  access.receiveIntroduced(PeerEntry::encode(std::vector<PeerEntry>{first, second}, 1136).data,
                           introducer.key);
  ASSERT_TRUE(access.hasPeer(first.key));
  EXPECT_FALSE(access.hasPeer(second.key));
  auto p = access.peer(first.key);
  EXPECT_EQ(p.source, "introduced");
  EXPECT_TRUE(p.wanted);
  EXPECT_FALSE(p.relays);
  EXPECT_EQ(p.nextTry, sim.clock + 1);
  EXPECT_EQ(node.node->counters().packetsOut, 1);  // one hello to the introduced peer
}

TEST(PeerExchange, CrawlAsksOnePeerPerFifteenOrFortyFive) {
  struct Case {
    int peers;
    std::int64_t asked;
  };
  for (const Case& c : std::vector<Case>{{14, 1}, {500, 33}, {501, 11}}) {
    MeshSim sim;
    auto access = sim.add(NodeRole::observer).access();
    for (int i = 0; i < c.peers; ++i) {
      auto p = record(0, {global(static_cast<std::uint32_t>(i))});
      p.key[0] = static_cast<std::uint8_t>(i);
      p.key[2] = static_cast<std::uint8_t>(i >> 8);
      access.insert(p);
    }
    access.crawl();
    EXPECT_EQ(access.crawlIndex(), c.asked % c.peers) << c.peers;
  }
}

TEST(PeerExchange, CacheReportsKeepWhatWasSaved) {
  MeshSim sim;
  MeshConfig config = sim.config();
  config.cache.dhtNodes = {global(500)};
  config.cache.anchors = {global(600)};
  auto& node = sim.add(NodeRole::peer, NAT::open, config);
  std::vector<NetCache> reports;
  node.node->onCache = [&](const NetCache& c) { reports.push_back(c); };
  auto access = node.access();
  access.reportCache();
  EXPECT_TRUE(reports.empty());
  auto slow = record(1, {global(1)});
  slow.relays = true;
  slow.rtt = 0.3;
  auto relay = record(2, {global(2)});
  relay.relays = true;
  relay.card->role = NodeRole::relay;
  auto fast = record(3, {global(3)});
  fast.relays = true;
  fast.rtt = 0.1;
  auto lan = record(4, {*Endpoint::parse("192.168.0.4:6881")});
  lan.relays = true;
  for (const auto& p : {slow, relay, fast, lan}) access.insert(p);
  access.reportCache();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].anchors, (std::vector<Endpoint>{global(2), global(3), global(1)}));
  EXPECT_EQ(reports[0].dhtNodes, config.cache.dhtNodes);
}

// Two nodes behind restricted NATs, each linked to an open node: peer
// exchange tells each of the other, and the open node's introduction makes
// their greetings cross so both NATs let the other in.
TEST(PeerExchange, IntroductionsLinkPeersBehindRestrictedNATs) {
  MeshSim sim;
  auto& hub = sim.add(NodeRole::peer, NAT::open);
  auto& a = sim.add(NodeRole::peer, NAT::restricted);
  auto& c = sim.add(NodeRole::peer, NAT::restricted);
  a.node->connect({hub.endpoint()});
  c.node->connect({hub.endpoint()});
  sim.run(1);
  ASSERT_TRUE(a.linkedTo(hub));
  ASSERT_TRUE(c.linkedTo(hub));
  sim.run(15);
  EXPECT_TRUE(a.linkedTo(c));
  EXPECT_TRUE(c.linkedTo(a));
  auto learned = a.node->peer(c.key());
  ASSERT_TRUE(learned);
  EXPECT_TRUE(learned->source == "pex" || learned->source == "introduced") << learned->source;
}

}  // namespace
}  // namespace tavik
