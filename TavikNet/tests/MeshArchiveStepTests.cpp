#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ArchiveTestSupport.h"
#include "MeshTestSupport.h"

namespace tavik {
namespace {

// One archive node driven step by step, with peer records put straight into
// its table (linked, announcing a role, but holding no link key, so that
// nothing it sends leaves).
struct StepRig {
  MeshSim sim;
  MeshSim::Node* node;
  std::vector<Bytes> peers;

  explicit StepRig(bool server, std::optional<ArchivePolicy> policy = testPolicy()) {
    MeshConfig c = sim.config();
    c.archive = std::move(policy);
    c.archives = server;
    node = &sim.add(NodeRole::peer, MemorySwitch::NAT::open, c);
  }
  MeshNodeTestAccess access() { return node->access(); }
  ArchiveRun& run() { return access().archive(); }
  Bytes addPeer(bool archives) {
    Bytes key(32, static_cast<std::uint8_t>(peers.size() + 1));
    key[1] = static_cast<std::uint8_t>((peers.size() + 1) >> 8);
    MeshNode::Peer p(key, "test", 0);
    p.linked = true;
    p.archives = archives;
    p.ledgerClient = !archives;
    access().insert(p);
    peers.push_back(key);
    return peers.back();
  }
  // Keeps a record of a writer in the store and answers its slot and time.
  ArchiveStore::Entry hold(std::string_view body, std::uint64_t time) {
    auto opened = run().open(signedRecord(testWriter(3), body, time));
    run().store.insert(opened->record, opened->slot);
    return {opened->slot, time};
  }
};

std::vector<ArchiveStore::Entry> offered(int n, int from = 0) {
  std::vector<ArchiveStore::Entry> out;
  for (int i = from; i < from + n; ++i) out.push_back({ArchiveSlot{1, static_cast<std::uint64_t>(i + 1)}, 5});
  return out;
}

TEST(MeshArchiveServer, OffersAreSortedIntoHeldNewerAndWanted) {
  StepRig rig(true);
  Bytes client = rig.addPeer(false);
  auto same = rig.hold("same", 10);
  auto newer = rig.hold("newer", 20);
  auto older = rig.hold("older", 10);
  ArchiveSlot refused{9, 1}, refusedOther{9, 2}, asked{9, 3}, fresh{9, 4};
  rig.run().refused[refused] = 7;
  rig.run().refused[refusedOther] = 6;
  rig.run().awaiting[client][asked] = 0;
  rig.access().receiveOffer({{same.slot, 10},
                             {newer.slot, 15},
                             {older.slot, 11},
                             {refused, 7},
                             {refusedOther, 7},
                             {asked, 3},
                             {fresh, 4}},
                            client);
  ASSERT_EQ(rig.run().waiting.size(), 1u);
  const auto& w = rig.run().waiting[0];
  std::vector<ArchiveSlot> expect{older.slot, refusedOther, fresh};
  std::sort(expect.begin(), expect.end());
  EXPECT_EQ(w.slots, expect);
  EXPECT_EQ(w.versions.at(older.slot), 11u);
  EXPECT_EQ(rig.run().expected.size(), 3u);
  EXPECT_EQ(rig.run().expected.at(fresh), 4u);
}

TEST(MeshArchiveServer, WaitingOffersAreBoundedAndMerged) {
  StepRig rig(true);
  for (int p = 0; p < 65; ++p) rig.addPeer(false);
  for (int p = 0; p < 65; ++p) rig.access().receiveOffer(offered(2, p * 2), rig.peers[p]);
  EXPECT_EQ(rig.run().waiting.size(), 64u);  // the 65th is told to wait
  EXPECT_EQ(rig.access().intakeWait(), std::ceil(128.0 / 200) + 1);
  rig.access().receiveOffer(offered(3, 500), rig.peers[0]);
  EXPECT_EQ(rig.run().waiting.size(), 64u);
  EXPECT_EQ(rig.run().waiting[0].slots.size(), 5u);
  // A merge stops appending at 160 slots.
  rig.access().receiveOffer(offered(40, 1000), rig.peers[1]);
  for (int k = 0; k < 5; ++k) rig.access().receiveOffer(offered(40, 2000 + 40 * k), rig.peers[1]);
  EXPECT_EQ(rig.run().waiting[1].slots.size(), 160u);

  StepRig empty(true);
  EXPECT_EQ(empty.access().intakeWait(), 1);
}

TEST(MeshArchiveServer, IntakeWantsWithinItsBudgets) {
  ArchivePolicy generous = testPolicy();
  generous.budgets.intakePerLink = 1000;
  generous.budgets.intakePerSecond = 1000;
  StepRig rig(true, generous);
  Bytes client = rig.addPeer(false);
  std::vector<ArchiveStore::Entry> hundred;
  for (int k = 0; k < 3; ++k)
    for (const auto& e : offered(40, 40 * k)) hundred.push_back(e);
  hundred.resize(100);
  for (int k = 0; k < 3; ++k)
    rig.access().receiveOffer({hundred.begin() + 40 * k, hundred.begin() + std::min(100, 40 * (k + 1))},
                              client);
  double now = rig.sim.clock;
  rig.access().intakeTick(now);
  EXPECT_EQ(rig.run().awaiting[client].size(), 70u);
  rig.access().intakeTick(now + 0.05);
  EXPECT_EQ(rig.run().awaiting[client].size(), 100u);
  EXPECT_TRUE(rig.run().waiting.empty());
  EXPECT_EQ(rig.run().stats.wanted, 100);

  // Default budgets: 20 a tick from one peer, and the other peers still served.
  StepRig paced(true);
  Bytes a = paced.addPeer(false);
  Bytes b = paced.addPeer(true);
  paced.access().receiveOffer(offered(40), a);
  paced.access().receiveOffer(offered(10, 100), b);
  paced.access().intakeTick(paced.sim.clock);
  EXPECT_EQ(paced.run().awaiting[a].size(), 20u);
  EXPECT_EQ(paced.run().awaiting[b].size(), 10u);
  EXPECT_EQ(paced.run().waiting.size(), 1u);

  // A sender that is no longer linked loses its waiting offer.
  paced.access().peer(a).linked = false;
  paced.access().intakeTick(paced.sim.clock + 10);
  EXPECT_TRUE(paced.run().waiting.empty());
}

TEST(MeshArchiveRun, TidyingBoundsItsTables) {
  StepRig rig(true);
  Bytes p = rig.addPeer(true);
  double now = 5000;
  rig.run().awaiting[p][ArchiveSlot{1, 1}] = now - 120;
  rig.run().awaiting[p][ArchiveSlot{1, 2}] = now - 119;
  rig.run().busyFrom[p][19] = now;
  rig.run().busyFrom[p][20] = now + 1;
  for (std::uint64_t i = 0; i < 20000; ++i) rig.run().refused[ArchiveSlot{0, i}] = 1;
  for (std::uint64_t i = 0; i < 50001; ++i) rig.run().expected[ArchiveSlot{0, i}] = 1;
  rig.access().archiveTidy(now);
  EXPECT_EQ(rig.run().awaiting[p].size(), 1u);
  EXPECT_EQ(rig.run().busyFrom[p].size(), 1u);
  EXPECT_EQ(rig.run().refused.size(), 20000u);
  EXPECT_TRUE(rig.run().expected.empty());
  rig.run().refused[ArchiveSlot{5, 5}] = 1;
  rig.access().peer(p).linked = false;
  rig.access().archiveTidy(now);
  EXPECT_TRUE(rig.run().refused.empty());
  EXPECT_FALSE(rig.run().awaiting.contains(p));
}

TEST(MeshArchiveClient, OffersOldestUnofferedFirstWithinTheirCap) {
  ArchivePolicy policy = testPolicy();
  policy.budgets.offerSize = 0;
  StepRig rig(false, policy);
  Bytes server = rig.addPeer(true);
  const Identity& me = rig.node->node->identity();
  for (std::uint64_t t : {30, 10, 20}) rig.node->node->keep(signedRecord(me, "r" + std::to_string(t), t));
  rig.run().sessions[server] = {};
  double now = rig.sim.clock, wall = rig.sim.wall();
  auto first = rig.access().offerable(server, now, wall);
  ASSERT_EQ(first.size(), 1u);  // an offer size of 0 still offers one
  EXPECT_EQ(rig.run().store.record(first[0])->time, 10u);

  rig.run().budgets.offerSize = 100;
  auto all = rig.access().offerable(server, now, wall);
  ASSERT_EQ(all.size(), 3u);
  rig.run().store.noteOffered(all[0], wall);
  rig.run().sessions[server].offered[all[1]] = now - 119;
  auto later = rig.access().offerable(server, now, wall);
  ASSERT_EQ(later.size(), 2u);  // offered to this server within 120 s: not again
  EXPECT_EQ(later[0], all[2]);  // never offered comes before offered elsewhere
  EXPECT_EQ(later[1], all[0]);

  // A busy notice empties the offered map and keeps the session waiting.
  rig.access().offeredBusy(server, now + 30);
  EXPECT_TRUE(rig.run().sessions[server].offered.empty());
  EXPECT_EQ(rig.run().sessions[server].busyUntil, now + 30);

  // Wants: no duplicates, at most 160 queued, only held slots.
  rig.access().answerWant({all[0], all[0], ArchiveSlot{7, 7}}, server);
  EXPECT_EQ(rig.run().sessions[server].sending, std::vector<ArchiveSlot>{all[0]});
  rig.run().sessions[server].sending.assign(160, all[1]);
  rig.access().answerWant({all[2]}, server);
  EXPECT_EQ(rig.run().sessions[server].sending.size(), 160u);

  // An own record taken by one server is still offered to another until it settles.
  rig.run().store.noteTaken(rig.run().store.record(all[0])->id, server, wall);
  Bytes other = rig.addPeer(true);
  rig.run().sessions[other] = {};
  auto toOther = rig.access().offerable(other, rig.sim.clock, wall);
  EXPECT_NE(std::find(toOther.begin(), toOther.end(), all[0]), toOther.end());
  EXPECT_TRUE(rig.access().offerable(other, rig.sim.clock, wall + 604800).size() == 2u);
}

TEST(MeshArchiveClient, OutboxIsTrimmedPerTopicAndInAll) {
  ArchivePolicy policy = testPolicy();
  policy.limits.outboxPerTopic = {{keptTopic, 3}};
  policy.limits.outboxMax = 4;
  StepRig rig(false, policy);
  const Identity& me = rig.node->node->identity();
  for (std::uint64_t t = 1; t <= 4; ++t) rig.node->node->keep(signedRecord(me, "a" + std::to_string(t), t));
  EXPECT_EQ(rig.run().store.count(), 3);
  EXPECT_FALSE(rig.run().store.record(testPolicy().open(signedRecord(me, "a1", 1))->slot));
  for (std::uint64_t t = 5; t <= 7; ++t)
    rig.node->node->keep(signedRecord(me, "b" + std::to_string(t), t, otherKeptTopic));
  EXPECT_EQ(rig.run().store.count(), 4);
  EXPECT_EQ(rig.run().store.perTopic().at(otherKeptTopic), 3);
}

}  // namespace
}  // namespace tavik
