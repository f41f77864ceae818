#include <gtest/gtest.h>

#include "MeshTestSupport.h"

namespace tavik {
namespace {

using NAT = MemorySwitch::NAT;
using Kind = MeshEvent::Kind;
constexpr GossipItem::Scope everywhereDurable{GossipItem::Scope::everywhere | GossipItem::Scope::durable};

int items(const MeshSim::Node& n) {
  return static_cast<int>(std::count_if(n.events.begin(), n.events.end(),
                                        [](const MeshEvent& e) { return e.kind == Kind::item; }));
}

// Three nodes linked to each other, the middle one receiving by hand.
struct Triangle {
  MeshSim sim;
  MeshSim::Node* a;
  MeshSim::Node* b;
  MeshSim::Node* c;
  Identity writer = Identity::generate(MeshSim::testPowBits);
  Triangle() {
    a = &sim.add();
    b = &sim.add();
    c = &sim.add();
    b->node->connect({a->endpoint(), c->endpoint()});
    sim.run(1);
  }
  Bytes frame(std::size_t body = 10, std::optional<Bytes> to = std::nullopt, std::uint8_t topic = 1) {
    GossipItem item{topic, everywhereDurable, 0, std::move(to), Bytes(body, 5)};
    return MeshNode::sign(item, writer, static_cast<std::uint64_t>(sim.wall() * 1000));
  }
  static Bytes payload(std::uint8_t hops, const Bytes& frame) {
    Bytes p{hops};
    p.insert(p.end(), frame.begin(), frame.end());
    return p;
  }
  double score(const Bytes& key) {
    auto& scores = b->access().defences().scores;
    auto it = scores.find(key);
    return it == scores.end() ? 0 : it->second.points;
  }
};

TEST(MeshGossip, ReceivedItemsPassTheChecksInOrder) {
  Triangle t;
  ASSERT_TRUE(t.b->linkedTo(*t.a) && t.b->linkedTo(*t.c));
  auto access = t.b->access();
  access.receiveGossip({}, t.a->key());
  EXPECT_EQ(t.score(t.a->key()), 5);
  access.receiveGossip(Bytes{3}, t.a->key());
  EXPECT_EQ(t.score(t.a->key()), 25);
  Bytes huge = Triangle::payload(3, Bytes(16385, 0xB1));
  access.receiveGossip(huge, t.a->key());
  EXPECT_EQ(t.score(t.a->key()), 25);
  auto refused = access.defences().stats.itemsRefused;
  access.receiveGossip(Triangle::payload(3, t.frame(1025)), t.a->key());
  EXPECT_EQ(access.defences().stats.itemsRefused, refused + 1);
  Bytes forged = t.frame(20);
  forged[forged.size() - 1] ^= 1;
  access.receiveGossip(Triangle::payload(3, forged), t.a->key());
  EXPECT_EQ(t.score(t.a->key()), 75);
  EXPECT_EQ(items(*t.b), 0);
  // A good item is reported once and passed on with one hop less.
  Bytes good = t.frame(1024);
  access.receiveGossip(Triangle::payload(200, good), t.a->key());
  access.receiveGossip(Triangle::payload(200, good), t.c->key());
  EXPECT_EQ(items(*t.b), 1);
  EXPECT_EQ(t.b->events.back().key, t.writer.publicKey());
  EXPECT_EQ(t.b->events.back().raw, good);
  EXPECT_EQ(access.store().count(), 1);
  t.sim.deliver();
  EXPECT_EQ(items(*t.c), 1);
  EXPECT_EQ(items(*t.a), 0);  // never sent back where it came from
}

TEST(MeshGossip, HopsAndAddresseesDecideWhereItemsGo) {
  Triangle t;
  auto access = t.b->access();
  access.receiveGossip(Triangle::payload(0, t.frame(1)), t.a->key());
  t.sim.deliver();
  EXPECT_EQ(items(*t.b), 1);
  EXPECT_EQ(items(*t.c), 0);
  access.receiveGossip(Triangle::payload(3, t.frame(2, t.b->key())), t.a->key());
  t.sim.deliver();
  EXPECT_EQ(items(*t.b), 2);
  EXPECT_EQ(items(*t.c), 0);
  access.receiveGossip(Triangle::payload(3, t.frame(3, t.c->key())), t.a->key());
  t.sim.deliver();
  EXPECT_EQ(items(*t.b), 2);  // for another node: kept and passed on, not reported
  EXPECT_EQ(items(*t.c), 1);
  EXPECT_EQ(access.store().count(), 3);
}

TEST(MeshGossip, AWriterOverItsAllowanceIsRefused) {
  Triangle t;
  auto access = t.b->access();
  for (int i = 0; i < 45; ++i)
    access.receiveGossip(Triangle::payload(0, t.frame(static_cast<std::size_t>(i))), t.a->key());
  EXPECT_EQ(items(*t.b), 40);
  EXPECT_EQ(access.defences().stats.itemsRefused, 5);
}

TEST(MeshGossip, PublishedItemsFloodAndOversizedOnesAreRefused) {
  Triangle t;
  t.a->node->publish(1, Bytes(100, 1), everywhereDurable, std::nullopt);
  t.sim.run(0.3);
  EXPECT_EQ(items(*t.a), 0);
  EXPECT_EQ(items(*t.b), 1);
  EXPECT_EQ(items(*t.c), 1);
  // A rule allowing bodies beyond a packet: the item is refused and counted.
  MeshConfig wide = t.sim.config();
  wide.topicRule = [](std::uint8_t) { return TopicRule{everywhereDurable, 4000}; };
  auto& big = t.sim.add(NodeRole::peer, NAT::open, wide);
  big.node->connect({t.a->endpoint()});
  t.sim.run(1);
  big.node->publish(1, Bytes(1100, 1), everywhereDurable, std::nullopt);
  t.sim.run(0.3);
  EXPECT_EQ(big.node->counters().itemsTooLarge, 1);
  EXPECT_EQ(big.access().store().count(), 0);
  EXPECT_EQ(items(*t.a), 0);
  // A frame signed earlier by this node spreads; another writer's doesn't.
  Bytes own = MeshNode::sign(GossipItem{2, everywhereDurable, 0, std::nullopt, {1}}, t.a->node->identity(),
                             static_cast<std::uint64_t>(t.sim.wall() * 1000));
  t.a->node->publish(own);
  t.a->node->publish(t.frame(3));
  t.sim.run(0.3);
  EXPECT_EQ(items(*t.b), 2);
}

// Two groups on one channel publish apart; once one link joins them,
// reconciliation brings every durable item to every node, although flooding
// never repeats an item.
TEST(MeshGossip, ReconciliationHealsAPartition) {
  MeshSim sim;
  std::vector<MeshSim::Node*> left, right;
  for (int i = 0; i < 3; ++i) left.push_back(&sim.add());
  for (int i = 0; i < 3; ++i) right.push_back(&sim.add());
  for (auto* group : {&left, &right})
    for (std::size_t i = 1; i < group->size(); ++i) (*group)[i]->node->connect({(*group)[0]->endpoint()});
  for (auto& n : sim.nodes) n->node->setLocal(5, 0, Bytes{1});
  sim.run(2);
  GossipItem::Scope channelOnly{GossipItem::Scope::durable};
  for (int i = 0; i < 3; ++i) {
    left[static_cast<std::size_t>(i)]->node->publish(1, Bytes{static_cast<std::uint8_t>(i)}, channelOnly,
                                                     std::nullopt);
    right[static_cast<std::size_t>(i)]->node->publish(2, Bytes{static_cast<std::uint8_t>(i)}, channelOnly,
                                                      std::nullopt);
  }
  sim.run(1);
  for (auto* n : left) EXPECT_EQ(n->access().store().count(), 3);
  right[0]->node->connect({left[0]->endpoint()});
  sim.run(30);
  for (auto& n : sim.nodes) {
    EXPECT_EQ(n->access().store().count(), 6);
    EXPECT_EQ(items(*n), 5);
  }
}

}  // namespace
}  // namespace tavik
