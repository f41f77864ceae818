#include <gtest/gtest.h>

#include "MeshTestSupport.h"

namespace tavik {
namespace {

MeshNode::Peer peerAt(std::uint8_t channel, float position, bool relayed = false,
                      std::optional<NodeRole> role = std::nullopt) {
  MeshNode::Peer p(Bytes(32, 5), "pex", 0);
  p.linked = true;
  p.channel = channel;
  p.position = position;
  if (relayed) p.relay = Bytes(32, 6);
  if (role) p.card = NodeCard{*role, "test", "t", 0, {}};
  return p;
}

TEST(MeshPresence, IntervalsFollowNearnessOnTheLoop) {
  MeshSim sim;
  auto looped = sim.config();
  looped.loopLength = [](std::uint8_t) { return std::optional<float>(1000); };
  auto& ring = sim.add(NodeRole::peer, MemorySwitch::NAT::open, looped);
  auto& line = sim.add();
  auto ringAccess = ring.access();
  auto lineAccess = line.access();
  EXPECT_FALSE(ringAccess.presenceInterval(peerAt(1, 990)));  // no presence yet
  ring.node->setLocal(1, 10, Bytes{1});
  line.node->setLocal(1, 10, Bytes{1});
  EXPECT_EQ(ringAccess.presenceInterval(peerAt(1, 990)), 0.25);
  EXPECT_EQ(lineAccess.presenceInterval(peerAt(1, 990)), 1.5);
  EXPECT_EQ(lineAccess.presenceInterval(peerAt(1, 300)), 0.5);
  EXPECT_EQ(lineAccess.presenceInterval(peerAt(2, 10)), 6);
  EXPECT_EQ(lineAccess.presenceInterval(peerAt(2, 10, true)), 12);
  EXPECT_EQ(lineAccess.presenceInterval(peerAt(1, 10, true)), 3);
  EXPECT_EQ(lineAccess.presenceInterval(peerAt(7, 5000, false, NodeRole::observer)), 2);
  EXPECT_EQ(lineAccess.presenceInterval(peerAt(1, 10, false, NodeRole::relay)), 10);
  line.node->setLocal(1, 10, std::nullopt);
  EXPECT_FALSE(lineAccess.presenceInterval(peerAt(1, 10)));
}

TEST(MeshPresence, ReceivedRecordsKeepTheNewestCounter) {
  MeshSim sim;
  auto& a = sim.add();
  auto& b = sim.add();
  a.node->connect({b.endpoint()});
  sim.run(1);
  auto access = b.access();
  access.receivePresence(bytesFromHex("013f800000").value(), 0, a.key());
  auto p = b.node->peer(a.key()).value();
  EXPECT_EQ(p.presence, Bytes{});
  EXPECT_EQ(p.position, 1.0f);
  access.receivePresence(bytesFromHex("013f800000aa").value(), 0, a.key());
  EXPECT_EQ(b.node->peer(a.key())->presence, Bytes{});
  access.receivePresence(bytesFromHex("027fc00000bb").value(), 6, a.key());
  access.receivePresence(bytesFromHex("017f800000bb").value(), 6, a.key());
  access.receivePresence(bytesFromHex("0140").value(), 6, a.key());
  EXPECT_EQ(b.node->peer(a.key())->channel, 1);  // NaN, infinity and short payloads change nothing
  access.receivePresence(bytesFromHex("0240000000cc").value(), 6, a.key());
  p = b.node->peer(a.key()).value();
  EXPECT_EQ(p.presence, Bytes{0xcc});
  EXPECT_EQ(p.channel, 2);
  EXPECT_EQ(p.presenceCounter, 6u);
}

TEST(MeshPresence, LinkedPeersOnOneLoopSeeEachOther) {
  MeshSim sim;
  auto& a = sim.add();
  auto& b = sim.add();
  a.node->connect({b.endpoint()});
  sim.run(1);
  a.node->setLocal(4, 100, Bytes{'a'});
  b.node->setLocal(4, 120, Bytes{'b'});
  sim.run(1);
  EXPECT_EQ(b.node->peer(a.key())->presence, Bytes{'a'});
  EXPECT_EQ(a.node->peer(b.key())->presence, Bytes{'b'});
  sim.run(0.3);
  auto view = a.node->snapshot().peers.at(0);
  EXPECT_EQ(view.channel, 4);
  EXPECT_EQ(view.position, 120);
  EXPECT_LT(view.presenceAge, 0.5);
}

}  // namespace
}  // namespace tavik
