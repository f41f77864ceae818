#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

#include "ArchiveTestSupport.h"
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Archive/ArchiveStore.h"

namespace tavik {
namespace {

using Kind = ArchiveStore::Outcome::Kind;
constexpr auto top = std::numeric_limits<std::uint64_t>::max();

Bytes key(std::uint8_t fill) {
  return Bytes(32, fill);
}

ArchiveStore::Record rec(std::uint8_t writer, std::uint64_t time, std::size_t size = 10,
                         std::uint8_t salt = 0, std::uint8_t topic = 1) {
  Bytes raw(size, salt);
  for (std::size_t i = 0; i < std::min<std::size_t>(size, 8); ++i)
    raw[i] ^= static_cast<std::uint8_t>(time >> (8 * i));
  return ArchiveStore::Record(raw, key(writer), topic, time);
}

ArchiveSlot slotAt(int leaf, std::uint64_t low) {
  return {static_cast<std::uint64_t>(leaf) << 52 | (low >> 12), low};
}

TEST(ArchiveSlot, DigestOfLabelKeyTopicAndSubjectInThatOrder) {
  Bytes writer = key(3);
  Bytes subject = toBytes("ride-9");
  Bytes input = toBytes("tavik-slot");
  input.insert(input.end(), writer.begin(), writer.end());
  input.push_back(5);
  input.insert(input.end(), subject.begin(), subject.end());
  auto digest = crypto::sha256(input);
  ArchiveSlot s = ArchiveSlot::of(writer, 5, subject);
  EXPECT_EQ(s.data(), Bytes(digest.begin(), digest.begin() + 16));
  EXPECT_EQ(s.description(), hex(Bytes(digest.begin(), digest.begin() + 16)));

  // Swapping topic and subject bytes, or adding a length, moves the slot.
  EXPECT_NE(ArchiveSlot::of(writer, 'r', toBytes(std::string("\x05ide-9"))), s);
  Bytes withLength = subject;
  withLength.insert(withLength.begin(), static_cast<std::uint8_t>(subject.size()));
  EXPECT_NE(ArchiveSlot::of(writer, 5, withLength), s);
  EXPECT_NE(ArchiveSlot::of(writer, 5, {}), s);  // the empty subject is a slot of its own
}

TEST(ArchiveSlot, ByteFormOrderNextAndLeaf) {
  EXPECT_FALSE(ArchiveSlot::from(Bytes(15, 1)));
  EXPECT_FALSE(ArchiveSlot::from(Bytes(17, 1)));
  Bytes sixteen(16);
  for (int i = 0; i < 16; ++i) sixteen[i] = static_cast<std::uint8_t>(i + 1);
  EXPECT_EQ(ArchiveSlot::from(sixteen)->data(), sixteen);

  EXPECT_EQ((ArchiveSlot{5, top}.next()), (ArchiveSlot{6, 0}));
  EXPECT_EQ((ArchiveSlot{5, 7}.next()), (ArchiveSlot{5, 8}));
  EXPECT_FALSE((ArchiveSlot{top, top}.next()));
  EXPECT_EQ((ArchiveSlot{top, 0}.leaf()), 4095);
  EXPECT_EQ((ArchiveSlot{0, top}.leaf()), 0);
  EXPECT_LT((ArchiveSlot{1, top}), (ArchiveSlot{2, 0}));  // unsigned, hi first
  EXPECT_LT((ArchiveSlot{1ULL << 63, 0}), (ArchiveSlot{top, 0}));
}

TEST(ArchiveStore, NewestVersionWinsByTimeThenId) {
  ArchiveStore store;
  ArchiveSlot s{1, 1};
  auto first = rec(1, 100);
  EXPECT_EQ(store.insert(first, s), (ArchiveStore::Outcome{Kind::stored, false}));
  EXPECT_EQ(store.insert(first, s).kind, Kind::held);

  // Same time: the greater id replaces, the smaller is held.
  std::vector<ArchiveStore::Record> sameTime;
  for (std::uint8_t salt = 1; salt < 6; ++salt) sameTime.push_back(rec(1, 100, 10, salt));
  for (const auto& r : sameTime) {
    bool greater = r.isNewer(*store.record(s));
    auto outcome = store.insert(r, s);
    EXPECT_EQ(outcome.kind, greater ? Kind::stored : Kind::held);
    if (greater) EXPECT_TRUE(outcome.replaced);
  }
  auto best = *std::max_element(sameTime.begin(), sameTime.end(),
                                [](const auto& a, const auto& b) { return b.isNewer(a); });
  if (best.isNewer(first)) EXPECT_EQ(*store.record(s), best);

  // A greater id at an earlier time never wins.
  auto earlier = rec(1, 99, 10, 0xFF);
  EXPECT_EQ(store.insert(earlier, s).kind, Kind::held);
  EXPECT_EQ(store.count(), 1);
  EXPECT_EQ((store.insert(rec(1, 101), s)), (ArchiveStore::Outcome{Kind::stored, true}));
}

TEST(ArchiveStore, LimitsRefuseWithoutEvicting) {
  ArchiveStore store;
  store.maxRecords = 2;
  store.insert(rec(1, 1), {1, 1});
  store.insert(rec(1, 1), {1, 2});
  EXPECT_EQ(store.insert(rec(1, 1), {1, 3}).kind, Kind::full);
  EXPECT_TRUE(store.insert(rec(1, 2), {1, 1}).isStored());  // a newer version still fits

  ArchiveStore bytes;
  bytes.maxBytes = 100;
  bytes.insert(rec(1, 1, 60), {1, 1});
  EXPECT_EQ(bytes.insert(rec(1, 1, 41), {1, 2}).kind, Kind::full);
  EXPECT_TRUE(bytes.insert(rec(1, 1, 40), {1, 2}).isStored());
  EXPECT_EQ(bytes.bytes(), 100);
  // A replacement is judged on the size after it.
  EXPECT_EQ(bytes.insert(rec(1, 2, 61), {1, 1}).kind, Kind::full);
  EXPECT_TRUE(bytes.insert(rec(1, 2, 50), {1, 1}).isStored());
  EXPECT_EQ(bytes.bytes(), 90);
}

TEST(ArchiveStore, WriterShareAndExemptRule) {
  struct Case {
    const char* name;
    bool rule;
    bool answer;
    std::int64_t perExempt;
    Kind expected;
  } cases[] = {
      {"no rule", false, false, 10, Kind::writerFull},
      {"rule says no", true, false, 10, Kind::writerFull},
      {"rule says yes", true, true, 10, Kind::stored},
      {"exempt share not larger", true, true, 2, Kind::writerFull},
  };
  for (const auto& c : cases) {
    ArchiveStore store;
    store.maxPerWriter = 2;
    store.maxPerExempt = c.perExempt;
    int calls = 0;
    if (c.rule)
      store.exempt = [&](ByteView) {
        ++calls;
        return c.answer;
      };
    store.insert(rec(1, 1), {1, 1});
    store.insert(rec(1, 1), {1, 2});
    EXPECT_EQ(calls, 0) << c.name;  // asked only once the writer is at its share
    EXPECT_EQ(store.insert(rec(1, 1), {1, 3}).kind, c.expected) << c.name;
    EXPECT_TRUE(store.insert(rec(2, 1), {1, 4}).isStored()) << c.name;
  }
}

TEST(ArchiveStore, CountsFollowRemovals) {
  ArchiveStore store;
  store.insert(rec(1, 1, 10, 0, 4), {1, 1});
  store.insert(rec(2, 1, 20, 0, 5), {1, 2});
  EXPECT_EQ(store.writerCount(), 2);
  auto removed = store.remove({1, 2});
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->writer, key(2));
  EXPECT_EQ(store.writerCount(), 1);
  EXPECT_EQ(store.perTopic(), (std::map<std::uint8_t, std::int64_t>{{4, 1}}));
  EXPECT_EQ(store.bytes(), 10);
  EXPECT_FALSE(store.remove({1, 2}));
}

TEST(ArchiveStore, DigestTreeDependsOnlyOnTheHeldSet) {
  std::mt19937_64 rng(7);
  std::vector<std::pair<ArchiveSlot, ArchiveStore::Record>> items;
  for (int i = 0; i < 300; ++i)
    items.push_back({{rng(), rng()}, rec(static_cast<std::uint8_t>(i % 9), rng() % 1000)});
  ArchiveStore forward, backward;
  for (const auto& [s, r] : items) forward.insert(r, s);
  for (auto it = items.rbegin(); it != items.rend(); ++it) backward.insert(it->second, it->first);
  EXPECT_EQ(forward.root(), backward.root());
  for (int node = 0; node < 256; ++node) EXPECT_EQ(forward.digests(2, node), backward.digests(2, node));
  EXPECT_EQ(forward.root().count, 300u);

  auto before = forward.root();
  auto top = forward.digests(0, 0);
  ArchiveSlot extra{rng(), rng()};
  forward.insert(rec(1, 5), extra);
  EXPECT_NE(forward.root(), before);
  forward.remove(extra);
  EXPECT_EQ(forward.root(), before);
  EXPECT_EQ(forward.digests(0, 0), top);

  // The leaf digest is the count and mark sum of its records.
  ArchiveStore one;
  ArchiveSlot s = slotAt(1234, 99);
  one.insert(rec(1, 42), s);
  auto leaves = one.digests(2, 1234 / 16);
  EXPECT_EQ((*leaves)[1234 % 16], (ArchiveStore::Digest{1, ArchiveStore::mark(s, 42)}));
  EXPECT_EQ((*one.digests(1, 1234 / 256))[1234 / 16 % 16].count, 1u);
}

TEST(ArchiveStore, DigestAddressesOutsideTheTree) {
  ArchiveStore store;
  for (auto [level, node] : {std::pair{0, 1}, {1, 16}, {2, 256}, {3, 0}, {1, -1}}) {
    EXPECT_FALSE(store.digests(level, node));
    EXPECT_EQ(store.differing(level, node, std::vector<ArchiveStore::Digest>(16)).size(), 16u);
  }
  EXPECT_TRUE(store.differing(0, 0, std::vector<ArchiveStore::Digest>(16)).empty());
  EXPECT_EQ(store.differing(0, 0, std::vector<ArchiveStore::Digest>(15)).size(), 16u);
}

TEST(ArchiveStore, LeafPagesAndComparison) {
  ArchiveStore store;
  for (std::uint64_t i = 1; i <= 5; ++i) store.insert(rec(1, 10 * i), slotAt(7, i * 100));
  store.insert(rec(1, 1), slotAt(8, 1));

  auto page = store.entries(7, slotAt(7, 200), 2);
  EXPECT_EQ(page.entries, (std::vector<ArchiveStore::Entry>{{slotAt(7, 200), 20}, {slotAt(7, 300), 30}}));
  EXPECT_TRUE(page.more);
  EXPECT_FALSE(store.entries(7, slotAt(7, 400), 5).more);
  auto none = store.entries(7, archiveSlotZero, 0);
  EXPECT_TRUE(none.entries.empty());
  EXPECT_TRUE(none.more);
  EXPECT_TRUE(store.entries(4096, archiveSlotZero, 5).entries.empty());

  // Theirs: 200 older, 300 equal, 350 we lack, 400 newer; 100 and 500 only ours.
  std::vector<ArchiveStore::Entry> theirs{{slotAt(7, 400), 99},
                                          {slotAt(7, 200), 5},
                                          {slotAt(7, 300), 30},
                                          {slotAt(7, 350), 1},
                                          {slotAt(9, 1), 1}};
  auto all = store.compare(theirs, 7, archiveSlotZero, false);
  EXPECT_EQ(all.want, (std::vector<ArchiveSlot>{slotAt(7, 350), slotAt(7, 400)}));
  EXPECT_EQ(all.offer, (std::vector<ArchiveStore::Entry>{
                           {slotAt(7, 100), 10}, {slotAt(7, 200), 20}, {slotAt(7, 500), 50}}));
  // With more to come, ours beyond their greatest slot wait for the next page.
  auto partial = store.compare(theirs, 7, archiveSlotZero, true);
  EXPECT_EQ(partial.offer, (std::vector<ArchiveStore::Entry>{{slotAt(7, 100), 10}, {slotAt(7, 200), 20}}));
  // Below the cursor counts on neither side.
  auto later = store.compare(theirs, 7, slotAt(7, 250), false);
  EXPECT_EQ(later.offer, (std::vector<ArchiveStore::Entry>{{slotAt(7, 500), 50}}));

  EXPECT_EQ(store.wanted({{slotAt(7, 100), 10}, {slotAt(7, 100), 11}, {slotAt(7, 600), 0}}),
            (std::vector<ArchiveSlot>{slotAt(7, 100), slotAt(7, 600)}));
}

TEST(ArchiveStore, OldestBeyondTheNewest) {
  ArchiveStore store;
  for (std::uint64_t t = 1; t <= 4; ++t) store.insert(rec(1, t, 10, 0, t % 2 ? 1 : 2), {0, t});
  EXPECT_TRUE(store.oldest(4).empty());
  EXPECT_EQ(store.oldest(3), (std::vector<ArchiveSlot>{{0, 1}}));
  EXPECT_EQ(store.oldest(1), (std::vector<ArchiveSlot>{{0, 3}, {0, 2}, {0, 1}}));
  EXPECT_EQ(store.oldest(1, 1), (std::vector<ArchiveSlot>{{0, 1}}));
  EXPECT_TRUE(store.oldest(9, 0).empty());
}

TEST(ArchiveStore, DeliveryNotes) {
  ArchiveStore store;
  store.tracksDeliveries = true;
  ArchiveSlot s{1, 1};
  auto r = rec(1, 100);
  store.insert(r, s);
  EXPECT_EQ(store.slot(r.id), s);
  EXPECT_EQ(store.noteTaken(r.id, key(9), 50), s);
  EXPECT_FALSE(store.noteTaken(r.id, key(9), 60));  // already noted
  EXPECT_FALSE(store.noteHeld(s, 99, key(8), 70));  // older offered version
  EXPECT_TRUE(store.noteHeld(s, 100, key(8), 70));
  EXPECT_FALSE(store.noteHeld(s, 200, key(8), 70));

  // A replacement starts its delivery afresh; acks of the old id do nothing.
  store.insert(rec(1, 101), s);
  EXPECT_FALSE(store.noteTaken(r.id, key(7), 80));
  EXPECT_TRUE(store.delivery(s)->takenBy.empty());

  ArchiveStore server;  // no tracking: ids name nothing
  server.insert(r, s);
  EXPECT_FALSE(server.slot(r.id));
  EXPECT_FALSE(server.noteTaken(r.id, key(9), 1));
}

TEST(ArchiveStore, SettledByCopiesOrAge) {
  ArchiveStore store;
  store.tracksDeliveries = true;
  ArchiveSlot s{1, 1};
  auto r = rec(1, 100);
  store.insert(r, s);
  EXPECT_FALSE(store.isSettled(s, 1e9, 2, 604800));
  store.noteTaken(r.id, key(9), 1000);
  EXPECT_FALSE(store.isSettled(s, 1000 + 604799, 2, 604800));
  EXPECT_TRUE(store.isSettled(s, 1000 + 604800, 2, 604800));
  store.noteTaken(r.id, key(8), 2000);
  EXPECT_TRUE(store.isSettled(s, 2000, 2, 604800));

  // A saved delivery comes back only onto the record it was saved for.
  ArchiveStore reloaded;
  reloaded.tracksDeliveries = true;
  reloaded.insert(rec(1, 101), s);
  reloaded.restore(*store.delivery(s), s, r.id);
  EXPECT_TRUE(reloaded.delivery(s)->takenBy.empty());
  reloaded.remove(s);
  reloaded.insert(r, s);
  reloaded.restore(*store.delivery(s), s, r.id);
  EXPECT_EQ(*reloaded.delivery(s), *store.delivery(s));
}

}  // namespace
}  // namespace tavik
