#include <gtest/gtest.h>

#include "TavikNet/Gossip/GossipStore.h"

namespace tavik {
namespace {

constexpr double now = 1.7e9;
constexpr std::uint64_t nowMs = 1'700'000'000'000;

GossipStore::ID idOf(std::uint64_t n) {
  GossipStore::ID id;
  appendBE(id, n);
  return id;
}

struct Store {
  GossipStore store{1200, 30};
  bool put(std::uint64_t n, std::uint64_t time = nowMs, Bytes writer = Bytes{1}, std::uint8_t channel = 0,
           bool everywhere = true, bool durable = true, std::size_t size = 100, double at = now) {
    return store.insert(idOf(n), Bytes(size, 7), channel, everywhere, durable, time, at, writer);
  }
};

TEST(GossipStore, RemembersIdsOnceAndStoresOnlyDurableItems) {
  Store s;
  EXPECT_EQ(GossipStore::id(asBytes("frame")).size(), 8u);
  EXPECT_TRUE(s.put(1, nowMs, {1}, 0, true, false));
  EXPECT_EQ(s.store.count(), 0);
  EXPECT_TRUE(s.store.contains(idOf(1)));
  EXPECT_FALSE(s.put(1));
  EXPECT_EQ(s.store.count(), 0);
  EXPECT_TRUE(s.put(2));
  EXPECT_FALSE(s.put(2));
  EXPECT_EQ(s.store.count(), 1);
  EXPECT_EQ(s.store.bytes(), 100);
  EXPECT_EQ(s.store.raw(idOf(2)), Bytes(100, 7));
  EXPECT_FALSE(s.store.raw(idOf(1)));
}

TEST(GossipStore, RefusesByAgeTimeAheadAndLimits) {
  struct Case {
    std::int64_t offsetMs;
    bool stored;
  };
  for (const Case& c :
       std::vector<Case>{{-1'200'000, false}, {-1'199'999, true}, {120'000, false}, {119'000, true}}) {
    Store s;
    s.put(1, static_cast<std::uint64_t>(static_cast<std::int64_t>(nowMs) + c.offsetMs));
    EXPECT_EQ(s.store.count(), c.stored ? 1 : 0) << c.offsetMs;
  }
  Store bytes;
  bytes.store.maxBytes = 250;
  bytes.put(1, nowMs, {1}, 0, true, true, 150);
  bytes.put(2, nowMs, {1}, 0, true, true, 101);
  bytes.put(3, nowMs, {1}, 0, true, true, 100);
  EXPECT_EQ(bytes.store.count(), 2);
  EXPECT_EQ(bytes.store.bytes(), 250);

  Store writers;
  for (std::uint64_t i = 0; i < 101; ++i) writers.put(i, nowMs, {9});
  EXPECT_EQ(writers.store.count(), 100);
  for (std::uint64_t i = 200; i < 400; ++i) writers.put(i, nowMs, {});
  EXPECT_EQ(writers.store.count(), 300);  // an empty writer is never refused per writer

  Store entries;
  entries.store.maxEntries = 2;
  for (std::uint64_t i = 0; i < 3; ++i) entries.put(i, nowMs, Bytes{static_cast<std::uint8_t>(i)});
  EXPECT_EQ(entries.store.count(), 2);
  EXPECT_TRUE(entries.store.contains(idOf(2)));  // refused, still seen
}

TEST(GossipStore, PrunesByAgeAndForgetsSeenIds) {
  Store s;
  s.put(1, nowMs - 600'000);
  s.put(2, nowMs - 600'001);
  s.put(3, nowMs, {1}, 0, true, false);  // seen only
  for (std::uint64_t i = 10; i < 110; ++i) s.put(i, nowMs, {5});
  EXPECT_TRUE(s.put(200, nowMs, {5}));  // new, but the writer's 101st
  EXPECT_EQ(s.store.count(), 102);
  s.store.prune(now + 600);  // cutoff = now - 600 s
  EXPECT_TRUE(s.store.raw(idOf(1)));
  EXPECT_FALSE(s.store.raw(idOf(2)));
  EXPECT_FALSE(s.store.contains(idOf(3)));  // 180 s passed
  EXPECT_TRUE(s.store.contains(idOf(10)));  // stored: kept up to keep + 60 s
  s.store.prune(now + 1259);
  EXPECT_EQ(s.store.count(), 0);
  EXPECT_FALSE(s.store.contains(idOf(10)));  // pruned and older than 180 s
  EXPECT_TRUE(s.put(10, nowMs + 1'259'000, {5}, 0, true, true, 100, now + 1259));
  EXPECT_EQ(s.store.bytes(), 100);
  // Prune before keep has passed removes nothing.
  Store early;
  early.store.insert(idOf(1), Bytes(1), 0, true, true, 5000, 10, {});
  early.store.prune(100);
  EXPECT_EQ(early.store.count(), 1);
}

TEST(GossipStore, SummariesSeeOnlyVisibleEntries) {
  Store s;
  s.put(1, nowMs, {1}, 3, false);
  s.put(2, nowMs, {1}, 5, false);
  s.put(3, nowMs - 30'000, {1}, 0, true);
  auto three = s.store.summary(3, 48);
  ASSERT_EQ(three.size(), 2u);
  EXPECT_GT(three[0].bucket, three[1].bucket);
  EXPECT_EQ(three[0].count, 1);
  EXPECT_EQ(three[0].checksum, 1u);
  EXPECT_TRUE(s.store.summary(7, 48).size() == 1);  // only the everywhere item
  EXPECT_EQ(s.store.summary(3, 1).size(), 1u);
  Store other;
  other.put(3, nowMs - 30'000, {1}, 0, true);
  other.put(2, nowMs, {1}, 5, false);
  other.put(1, nowMs, {1}, 3, false);
  EXPECT_EQ(other.store.summary(3, 48), three);  // order of arrival doesn't matter
  EXPECT_TRUE(s.store.differing(three, 3).empty());
  EXPECT_EQ(s.store.differing({}, 3).size(), 2u);
  auto changed = three;
  changed[1].checksum ^= 1;
  changed.push_back({7, 1, 1});
  EXPECT_EQ(s.store.differing(changed, 3), (std::vector<std::uint32_t>{three[1].bucket, 7}));
}

TEST(GossipStore, RangesTileABucket) {
  Store s;
  for (std::uint64_t i = 1; i <= 250; ++i) s.put(i * 16, nowMs, {});
  std::uint32_t bucket = static_cast<std::uint32_t>(nowMs / 30000);
  auto ids = s.store.ids(bucket, 0);
  ASSERT_EQ(ids.size(), 250u);
  auto ranges = s.store.ranges(bucket, 0, 120);
  ASSERT_EQ(ranges.size(), 3u);
  EXPECT_EQ(ranges[0].ids.size(), 120u);
  EXPECT_EQ(ranges[2].ids.size(), 10u);
  EXPECT_EQ(ranges[0].from, GossipStore::firstID());
  EXPECT_EQ(ranges[0].upTo, ids[120]);
  EXPECT_EQ(ranges[1].from, ids[120]);
  EXPECT_EQ(ranges[2].upTo, GossipStore::lastID());
  EXPECT_FALSE(ranges[0].covers(ids[120]));
  EXPECT_TRUE(ranges[1].covers(ids[120]));
  EXPECT_TRUE(ranges[2].covers(GossipStore::lastID()));
  auto empty = s.store.ranges(bucket + 1, 0, 120);
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_TRUE(empty[0].ids.empty());
}

TEST(GossipStore, ReconcileSendsWhatTheyLackAndWantsWhatWasNeverSeen) {
  Store s;
  for (std::uint64_t i = 1; i <= 4; ++i) s.put(i, nowMs, {});
  s.put(9, nowMs, {}, 0, true, false);  // seen, not stored
  std::uint32_t bucket = static_cast<std::uint32_t>(nowMs / 30000);
  GossipStore::IDRange theirs{
      bucket, GossipStore::firstID(), GossipStore::lastID(), {idOf(2), idOf(9), idOf(12)}};
  auto [send, want] = s.store.reconcile(theirs, 0);
  EXPECT_EQ(send, (std::vector<GossipStore::ID>{idOf(1), idOf(3), idOf(4)}));
  EXPECT_EQ(want, std::vector<GossipStore::ID>{idOf(12)});
  GossipStore::IDRange part{bucket, idOf(2), idOf(4), {}};
  EXPECT_EQ(s.store.reconcile(part, 0).send, (std::vector<GossipStore::ID>{idOf(2), idOf(3)}));
}

TEST(GossipMessages, SummariesRoundTripAndRefuseShortInput) {
  EXPECT_EQ(GossipStore::encode(std::vector<GossipStore::Digest>{}, 4), (Bytes{4, 0}));
  EXPECT_EQ(GossipStore::decodeSummary(Bytes{4, 0}), (GossipStore::Summary{4, {}}));
  std::vector<GossipStore::Digest> many;
  for (std::uint32_t i = 0; i < 81; ++i) many.push_back({i, static_cast<std::uint16_t>(i), i * 1000003ull});
  Bytes encoded = GossipStore::encode(many, 9);
  EXPECT_EQ(encoded.size(), 1122u);
  auto decoded = GossipStore::decodeSummary(encoded);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->digests, std::vector<GossipStore::Digest>(many.begin(), many.begin() + 80));
  Bytes shortOne = GossipStore::encode({many[0]}, 1);
  shortOne[1] = 2;
  shortOne.resize(shortOne.size() + 13);
  EXPECT_FALSE(GossipStore::decodeSummary(shortOne));
  EXPECT_FALSE(GossipStore::decodeSummary(Bytes{1}));
  encoded.push_back(99);
  EXPECT_EQ(GossipStore::decodeSummary(encoded), decoded);
}

TEST(GossipMessages, RangesAndWantsRoundTrip) {
  GossipStore::IDRange range{77, {}, {}, {idOf(1), idOf(2)}};
  Bytes encoded = GossipStore::encode(range, 3);
  EXPECT_EQ(encoded.size(), 22u + 16);
  auto decoded = GossipStore::decodeRange(encoded);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->channel, 3);
  EXPECT_EQ(decoded->range.from, GossipStore::firstID());
  EXPECT_EQ(decoded->range.upTo, GossipStore::lastID());
  EXPECT_EQ(decoded->range.ids, range.ids);
  Bytes none = GossipStore::encode(GossipStore::IDRange{1, idOf(0), idOf(5), {}}, 0);
  ASSERT_TRUE(GossipStore::decodeRange(none));
  EXPECT_TRUE(GossipStore::decodeRange(none)->range.ids.empty());
  Bytes cut = none;
  cut[21] = 3;
  cut.resize(22 + 23);
  EXPECT_FALSE(GossipStore::decodeRange(cut));

  std::vector<GossipStore::ID> wanted{Bytes{1, 2}};
  for (std::uint64_t i = 0; i < 140; ++i) wanted.push_back(idOf(i));
  Bytes want = GossipStore::encodeWanted(wanted, 130);
  EXPECT_EQ(want.size(), 1u + 8 * 130);
  auto back = GossipStore::decodeWanted(want);
  ASSERT_EQ(back.size(), 130u);
  EXPECT_EQ(back.front(), idOf(0));
  Bytes partial{5};
  for (std::uint64_t i = 0; i < 3; ++i) {
    auto id = idOf(i);
    partial.insert(partial.end(), id.begin(), id.end());
  }
  partial.insert(partial.end(), 4, 0xEE);
  EXPECT_EQ(GossipStore::decodeWanted(partial).size(), 3u);
  EXPECT_TRUE(GossipStore::decodeWanted(Bytes{}).empty());
}

}  // namespace
}  // namespace tavik
