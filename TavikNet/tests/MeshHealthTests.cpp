#include <gtest/gtest.h>

#include "MeshTestSupport.h"

namespace tavik {
namespace {

Bytes key(std::uint8_t id) {
  return Bytes(32, id);
}

TEST(MeshHealth, NATKindFromWhatPeersSee) {
  MeshSim sim;
  auto access = sim.add().access();
  Endpoint at4000 = Endpoint::parse("203.0.113.5:4000").value();
  Endpoint at4001 = Endpoint::parse("203.0.113.5:4001").value();
  EXPECT_EQ(access.natKind(), NATKind::unknown);
  access.noteSeen(at4000, key(1));
  EXPECT_EQ(access.natKind(), NATKind::unknown);
  access.noteSeen(Endpoint::parse("10.0.0.1:4000").value(), key(9));
  access.noteSeen(Endpoint::parse("[2001:db8::1]:4000").value(), key(8));
  EXPECT_EQ(access.natKind(), NATKind::unknown);
  access.noteSeen(at4000, key(2));
  EXPECT_EQ(access.natKind(), NATKind::easy);
  access.noteSeen(at4001, key(3));
  EXPECT_EQ(access.natKind(), NATKind::strict);
  access.noteSeen(at4000, key(4));
  EXPECT_EQ(access.natKind(), NATKind::easy);
  access.unsolicitedAt() = sim.clock - 899;
  EXPECT_EQ(access.natKind(), NATKind::open);
  access.unsolicitedAt() = sim.clock - 900;
  EXPECT_EQ(access.natKind(), NATKind::easy);
}

TEST(MeshHealth, StatesOverTime) {
  using State = NetHealth::State;
  MeshSim sim;
  auto& n = sim.add();
  auto access = n.access();
  sim.clock += 11.9;
  EXPECT_EQ(access.health().state, State::starting);
  sim.clock += 3.1;
  EXPECT_EQ(access.health().state, State::searching);
  sim.clock += 6;
  EXPECT_EQ(access.health().state, State::blocked);
  access.everHeard() = true;
  EXPECT_EQ(access.health().state, State::searching);
  auto& other = sim.add();
  other.node->connect({n.endpoint()});
  sim.run(1);
  auto h = access.health();
  EXPECT_EQ(h.state, State::connected);
  EXPECT_EQ(h.directLinks, 1);
  EXPECT_EQ(h.anchors, 1);  // the peer offers to relay
  EXPECT_TRUE(h.ipv4);
  EXPECT_FALSE(h.gateway);
  n.node->stop();
  EXPECT_EQ(access.health().state, State::stopped);
  EXPECT_EQ(rawValue(State::searching), "searching");
  EXPECT_EQ(healthStateFrom("blocked"), State::blocked);
  EXPECT_FALSE(healthStateFrom("lost"));
  EXPECT_EQ(natKindFrom("strict"), NATKind::strict);
}

TEST(MeshHealth, SnapshotsListCardedPeersAndTheMedianOffset) {
  MeshSim sim;
  auto& n = sim.add();
  auto access = n.access();
  double offsets[] = {3, -1, 500, 700};
  for (std::uint8_t i = 0; i < 4; ++i) {
    MeshNode::Peer p(key(i + 1), "pex", sim.clock);
    p.card = NodeCard{};
    p.linked = true;
    p.offset = offsets[i];
    p.lastHeard = sim.clock;
    access.insert(p);
  }
  MeshNode::Peer recent(key(10), "pex", sim.clock);
  recent.card = NodeCard{};
  recent.lastHeard = sim.clock - 59;
  access.insert(recent);
  MeshNode::Peer old = recent;
  old.key = key(11);
  old.lastHeard = sim.clock - 61;
  access.insert(old);
  MeshNode::Peer cardless(key(12), "pex", sim.clock);
  cardless.linked = true;
  access.insert(cardless);
  access.publishSnapshot(sim.clock);
  auto s = n.node->snapshot();
  EXPECT_EQ(s.linked, 4);
  EXPECT_EQ(s.peers.size(), 5u);
  EXPECT_DOUBLE_EQ(s.clockOffset, 1.5);
  EXPECT_EQ(s.relay.seats, 4);  // 32000 / 8000
  MeshNode::Peer fifth = recent;
  fifth.key = key(13);
  fifth.linked = true;
  fifth.offset = 10;
  access.insert(fifth);
  access.publishSnapshot(sim.clock);
  EXPECT_DOUBLE_EQ(n.node->snapshot().clockOffset, 5);
}

}  // namespace
}  // namespace tavik
