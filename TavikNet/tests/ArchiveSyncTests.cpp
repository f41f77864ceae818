#include <gtest/gtest.h>

#include <limits>

#include "TavikNet/Archive/ArchiveSync.h"

namespace tavik {
namespace {

using Ask = ArchiveSync::Ask;
constexpr auto top = std::numeric_limits<std::uint64_t>::max();

Bytes peer(std::uint8_t fill) {
  return Bytes(32, fill);
}

ArchiveSlot slotAt(int leaf, std::uint64_t low) {
  return {static_cast<std::uint64_t>(leaf) << 52, low};
}

std::vector<ArchiveSlot> slots(int n, int leaf = 3) {
  std::vector<ArchiveSlot> out;
  for (int i = 0; i < n; ++i) out.push_back(slotAt(leaf, static_cast<std::uint64_t>(i + 1)));
  return out;
}

struct SyncRig {
  ArchiveSync sync;
  ArchiveStore store;
  TokenBucket intake{200, 200, 0};
  ArchiveSlotMap<std::uint64_t> refused;

  SyncRig() { sync.rate = TokenBucket(1000, 1000, 0); }

  // Sends every ask the sync has ready now.
  std::vector<ArchiveSync::Send> drain(double now, std::int64_t window = 100) {
    std::vector<ArchiveSync::Send> out;
    while (auto s = sync.next(now, window, intake)) out.push_back(*s);
    return out;
  }
  // Their top digests: all differing buckets hold one record.
  static std::vector<ArchiveStore::Digest> topWith(std::initializer_list<int> buckets) {
    std::vector<ArchiveStore::Digest> d(16);
    for (int b : buckets) d[static_cast<std::size_t>(b)] = {1, 77};
    return d;
  }
};

TEST(ArchiveSync, ARoundBeginsWithTheRootOfThePrimary) {
  SyncRig rig;
  rig.sync.begin(peer(1));
  EXPECT_EQ(rig.sync.queued(), 1);
  auto sent = rig.drain(0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].peer, peer(1));
  EXPECT_EQ(sent[0].ask, Ask::digests(0, 0));
  EXPECT_EQ(rig.sync.mostInFlight, 1);
}

TEST(ArchiveSync, PacingByWindowRateAndIntake) {
  SyncRig rig;
  rig.sync.begin(peer(1));
  auto& source = rig.sync.sources[peer(1)];
  for (int i = 0; i < 6; ++i) source.entries.push_back({Ask::entries(1, ArchiveSlot{}), 0});
  EXPECT_EQ(rig.drain(0, 4).size(), 4u);  // the window, whatever is queued
  EXPECT_FALSE(rig.sync.next(0, 4, rig.intake));

  SyncRig slow;
  slow.sync.begin(peer(1));
  slow.sync.rate = TokenBucket(20, 4, 0);
  slow.sync.rate.take(3.5, 0);  // 0.5 left
  EXPECT_FALSE(slow.sync.next(0, 4, slow.intake));
  EXPECT_EQ(slow.sync.queued(), 1);

  // Five gathered slots need five intake tokens, at most the burst.
  SyncRig dry;
  dry.sync.begin(peer(1));
  dry.sync.sources[peer(1)] = {};
  dry.sync.sources[peer(1)].gather = slots(5);
  dry.intake = TokenBucket(8, 8, 0);
  dry.intake.take(5, 0);
  EXPECT_FALSE(dry.sync.next(0, 4, dry.intake));
  EXPECT_EQ(dry.sync.sources[peer(1)].gather.size(), 5u);
  EXPECT_TRUE(dry.sync.sources[peer(1)].gets.empty());

  // A get of 16 slots against a burst of 8 needs 8 tokens.
  SyncRig big;
  big.sync.begin(peer(1));
  big.sync.sources[peer(1)] = {};
  big.sync.sources[peer(1)].gets.push_back({Ask::get(slots(16)), 0});
  big.intake = TokenBucket(8, 8, 0);
  auto sent = big.sync.next(0, 4, big.intake);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->ask.slots.size(), 16u);
  EXPECT_NEAR(big.intake.available(0), 0, 1e-9);
}

TEST(ArchiveSync, GetsFirstWhenIntakeAllowsElseEntriesThenDigests) {
  SyncRig rig;
  rig.sync.begin(peer(1));
  auto& s = rig.sync.sources[peer(1)];
  s.gets.push_back({Ask::get(slots(4)), 0});
  s.entries.push_back({Ask::entries(5, ArchiveSlot{}), 0});
  rig.intake = TokenBucket(1, 2, 0);
  rig.intake.take(2, 0);
  auto first = rig.sync.next(0, 10, rig.intake);
  EXPECT_EQ(first->ask.kind, Ask::Kind::entries);
  auto second = rig.sync.next(0, 10, rig.intake);
  EXPECT_EQ(second->ask.kind, Ask::Kind::digests);  // the get still waits for intake
  EXPECT_FALSE(rig.sync.next(0, 10, rig.intake));
  EXPECT_EQ(rig.sync.next(3, 10, rig.intake)->ask.kind, Ask::Kind::get);
}

TEST(ArchiveSync, BusySourcesAreSkippedAndTurnsRotate) {
  SyncRig rig;
  rig.sync.begin(peer(1));
  rig.sync.add(peer(2));
  rig.sync.add(peer(3));
  rig.sync.sources[peer(2)].digests.push_back({Ask::digests(1, 2), 0});
  rig.sync.sources[peer(3)].digests.push_back({Ask::digests(1, 3), 0});
  rig.sync.sources[peer(1)].busyUntil = 10;
  auto sent = rig.sync.next(0, 10, rig.intake);
  EXPECT_EQ(sent->peer, peer(2));
  EXPECT_EQ(rig.sync.turn, 2);
  EXPECT_EQ(rig.sync.next(0, 10, rig.intake)->peer, peer(3));
  EXPECT_FALSE(rig.sync.next(0, 10, rig.intake));
  EXPECT_EQ(rig.sync.next(11, 10, rig.intake)->peer, peer(1));
}

TEST(ArchiveSync, DifferingTopBucketsAreDealtAmongHelpers) {
  SyncRig rig;
  rig.sync.begin(peer(1));
  rig.drain(0);
  std::vector<Bytes> helpers{peer(1), peer(4), peer(5), peer(6)};
  EXPECT_TRUE(rig.sync.answered(0, 0, SyncRig::topWith({1, 3, 5, 7, 9}), peer(1), rig.store, helpers, 3));
  EXPECT_TRUE(rig.sync.differed);
  EXPECT_EQ(rig.sync.order, (std::vector<Bytes>{peer(1), peer(4), peer(5)}));
  auto nodes = [&](std::uint8_t p) {
    std::vector<int> out;
    for (const auto& pending : rig.sync.sources[peer(p)].digests) out.push_back(pending.ask.node);
    return out;
  };
  EXPECT_EQ(nodes(1), (std::vector<int>{1, 7}));
  EXPECT_EQ(nodes(4), (std::vector<int>{3, 9}));
  EXPECT_EQ(nodes(5), (std::vector<int>{5}));
  EXPECT_FALSE(rig.sync.answered(0, 0, SyncRig::topWith({1}), peer(1), rig.store, helpers, 3));  // no flight

  SyncRig single;
  single.sync.begin(peer(1));
  single.drain(0);
  single.sync.answered(0, 0, SyncRig::topWith({2}), peer(1), single.store, helpers, 3);
  EXPECT_EQ(single.sync.order.size(), 1u);

  // Level 2, node 255, position 15: leaf 4095 from the zero slot.
  SyncRig leaf;
  leaf.sync.begin(peer(1));
  leaf.sync.sources[peer(1)] = {};
  leaf.sync.sources[peer(1)].digests.push_back({Ask::digests(2, 255), 0});
  leaf.drain(0);
  leaf.sync.answered(2, 255, SyncRig::topWith({15}), peer(1), leaf.store, {}, 3);
  EXPECT_EQ(leaf.sync.sources[peer(1)].entries.back().ask, Ask::entries(4095, ArchiveSlot{}));
}

TEST(ArchiveSync, EntriesAnswersGatherGetsAndPageOn) {
  auto askEntries = [](SyncRig& rig, int leaf, ArchiveSlot cursor) {
    rig.sync.begin(peer(1));
    rig.sync.sources[peer(1)] = {};
    rig.sync.sources[peer(1)].entries.push_back({Ask::entries(static_cast<std::uint16_t>(leaf), cursor), 0});
    rig.drain(0);
  };
  SyncRig rig;
  askEntries(rig, 3, slotAt(3, 5));
  std::vector<ArchiveStore::Entry> theirs{{slotAt(3, 1), 1},
                                          {slotAt(4, 9), 1}};  // below the cursor, other leaf
  auto offer = rig.sync.answered(3, slotAt(3, 5), true, theirs, peer(1), rig.store, 16, rig.refused);
  ASSERT_TRUE(offer);
  EXPECT_TRUE(rig.sync.sources[peer(1)].entries.empty());  // nothing usable: no next page
  EXPECT_TRUE(rig.sync.sources[peer(1)].gather.empty());

  // 20 wanted with a get size of 16: one get now, four gathered.
  SyncRig many;
  askEntries(many, 3, ArchiveSlot{});
  std::vector<ArchiveStore::Entry> twenty;
  for (const auto& s : slots(20)) twenty.push_back({s, 5});
  many.sync.answered(3, ArchiveSlot{}, true, twenty, peer(1), many.store, 16, many.refused);
  auto& source = many.sync.sources[peer(1)];
  ASSERT_EQ(source.gets.size(), 1u);
  EXPECT_EQ(source.gets[0].ask.slots.size(), 16u);
  EXPECT_EQ(source.gather.size(), 4u);
  EXPECT_EQ(source.entries.back().ask, Ask::entries(3, slotAt(3, 21)));
  auto sent = many.drain(0);
  // The get first, then the next page, then the four gathered once nothing else is queued.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].ask.slots.size(), 16u);
  EXPECT_EQ(sent[1].ask.kind, Ask::Kind::entries);
  EXPECT_EQ(sent[2].ask.slots.size(), 4u);

  for (auto [size, packed] : {std::pair{0, 1u}, {100, 70u}}) {
    SyncRig g;
    askEntries(g, 3, ArchiveSlot{});
    std::vector<ArchiveStore::Entry> lots;
    for (const auto& s : slots(80)) lots.push_back({s, 5});
    g.sync.answered(3, ArchiveSlot{}, false, lots, peer(1), g.store, size, g.refused);
    EXPECT_EQ(g.sync.sources[peer(1)].gets.front().ask.slots.size(), packed);
  }

  // The next cursor after the largest slot, across the word boundary.
  for (auto [last, next] :
       {std::pair{ArchiveSlot{3ULL << 52, top}, std::optional<ArchiveSlot>({(3ULL << 52) + 1, 0})},
        {ArchiveSlot{top, top}, std::nullopt}}) {
    SyncRig c;
    int leaf = last.leaf();
    askEntries(c, leaf, ArchiveSlot{});
    c.sync.answered(static_cast<std::uint16_t>(leaf), ArchiveSlot{}, true, {{last, 1}}, peer(1), c.store, 16,
                    c.refused);
    auto& queue = c.sync.sources[peer(1)].entries;
    if (next)
      EXPECT_EQ(queue.back().ask.cursor, *next);
    else
      EXPECT_TRUE(queue.empty());
  }

  // A version refused before is not fetched again; another version is.
  SyncRig r;
  askEntries(r, 3, ArchiveSlot{});
  r.refused[slotAt(3, 1)] = 5;
  r.refused[slotAt(3, 2)] = 4;
  r.sync.answered(3, ArchiveSlot{}, false, {{slotAt(3, 1), 5}, {slotAt(3, 2), 5}}, peer(1), r.store, 16,
                  r.refused);
  EXPECT_EQ(r.sync.sources[peer(1)].gather, std::vector<ArchiveSlot>{slotAt(3, 2)});
}

TEST(ArchiveSync, ArrivalsTimeoutsAndBusyNotices) {
  SyncRig rig;
  rig.sync.begin(peer(1));
  rig.sync.sources[peer(1)] = {};
  rig.sync.sources[peer(1)].gets.push_back({Ask::get(slots(3)), 0});
  rig.drain(0);
  EXPECT_TRUE(rig.sync.arrived(slots(3)[0], peer(1), 2, true));
  EXPECT_EQ(rig.sync.flights[0].at, 2);
  EXPECT_EQ(rig.sync.pulled, 1);
  EXPECT_FALSE(rig.sync.arrived(slots(3)[0], peer(2), 2, true));  // not a source: not counted
  rig.sync.expire(7, 5);                                          // 5 s since the arrival: not yet
  ASSERT_EQ(rig.sync.flights.size(), 1u);
  rig.sync.expire(7.01, 5);
  auto& gets = rig.sync.sources[peer(1)].gets;
  ASSERT_EQ(gets.size(), 1u);
  EXPECT_EQ(gets[0].ask.slots, (std::vector<ArchiveSlot>{slots(3)[1], slots(3)[2]}));
  EXPECT_EQ(gets[0].tries, 1);

  // Sent three times in all (at 0, 10 and 20), then given up; the round can then end.
  for (double t : {10.0, 20.0}) {
    EXPECT_EQ(gets.size(), 1u);
    rig.drain(t);
    rig.sync.expire(t + 6, 5);
  }
  EXPECT_TRUE(gets.empty());
  EXPECT_TRUE(rig.sync.finishIfDone(26, 60));

  // The last of three records ends the get flight.
  SyncRig three;
  three.sync.begin(peer(1));
  three.sync.sources[peer(1)] = {};
  three.sync.sources[peer(1)].gets.push_back({Ask::get(slots(3)), 0});
  three.drain(0);
  for (const auto& s : slots(3)) three.sync.arrived(s, peer(1), 1, false);
  EXPECT_TRUE(three.sync.flights.empty());

  // A busy notice for entries puts those flights back, digests stay in flight.
  SyncRig busy;
  busy.sync.begin(peer(1));
  busy.sync.sources[peer(1)].entries.push_back({Ask::entries(2, ArchiveSlot{}), 1});
  busy.drain(0);
  ASSERT_EQ(busy.sync.flights.size(), 2u);
  busy.sync.busy(24, peer(1), 9);
  ASSERT_EQ(busy.sync.flights.size(), 1u);
  EXPECT_EQ(busy.sync.flights[0].ask.kind, Ask::Kind::digests);
  EXPECT_EQ(busy.sync.sources[peer(1)].entries.back().tries, 1);
  EXPECT_EQ(busy.sync.sources[peer(1)].busyUntil, 9);
}

TEST(ArchiveSync, RoundsEndAndFollowOn) {
  SyncRig rig;
  rig.sync.begin(peer(1));
  rig.drain(0);
  rig.sync.answered(0, 0, SyncRig::topWith({1}), peer(1), rig.store, {}, 3);
  rig.sync.sources[peer(1)] = {};
  rig.sync.flights.clear();
  rig.sync.pulled = 3;
  EXPECT_TRUE(rig.sync.finishIfDone(100, 60));
  EXPECT_EQ(rig.sync.nextRound, 100);
  EXPECT_EQ(rig.sync.rounds, 1);

  rig.sync.begin(peer(1));
  rig.drain(100);
  rig.sync.answered(0, 0, std::vector<ArchiveStore::Digest>(16), peer(1), rig.store, {}, 3);
  EXPECT_TRUE(rig.sync.finishIfDone(101, 60));
  EXPECT_EQ(rig.sync.nextRound, 161);

  rig.sync.begin(peer(1));
  rig.sync.drop(peer(1));
  EXPECT_TRUE(rig.sync.order.empty());
  EXPECT_EQ(rig.sync.turn, 0);
  EXPECT_TRUE(rig.sync.finishIfDone(200, 60));
}

}  // namespace
}  // namespace tavik
