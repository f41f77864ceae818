#include <gtest/gtest.h>

#include "TavikNet/Archive/ArchiveWire.h"

namespace tavik {
namespace {

namespace AW = ArchiveWire;

std::vector<ArchiveStore::Entry> entries(std::size_t n) {
  std::vector<ArchiveStore::Entry> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back({{i, i * 3}, i + 100});
  return out;
}

std::vector<ByteView> views(const std::vector<Bytes>& raws) {
  return {raws.begin(), raws.end()};
}

TEST(ArchiveWire, OffersWantsAndAcksRoundTripWithinTheirCaps) {
  Bytes offer = AW::offer(entries(41));
  EXPECT_EQ(offer.size(), 961u);
  EXPECT_EQ(AW::readOffer(offer), entries(40));
  offer[0] = 41;
  EXPECT_FALSE(AW::readOffer(offer));
  EXPECT_FALSE(AW::readOffer({}));
  EXPECT_FALSE(AW::readOffer(Bytes{2, 0, 0}));  // runs out

  std::vector<ArchiveSlot> slots;
  for (std::uint64_t i = 0; i < 75; ++i) slots.push_back({i, ~i});
  Bytes want = AW::want(slots);
  EXPECT_EQ(want.size(), 1 + 70 * 16u);
  EXPECT_EQ(AW::readWant(want), std::vector<ArchiveSlot>(slots.begin(), slots.begin() + 70));
  EXPECT_EQ(AW::readWant(Bytes{0}), std::vector<ArchiveSlot>());
  EXPECT_FALSE(AW::readWant({}));
  EXPECT_FALSE(AW::readWant(Bytes{71}));

  Bytes ack = AW::ack({Bytes(8, 1), Bytes(7, 2), Bytes(8, 3)});
  EXPECT_EQ(ack.size(), 17u);
  EXPECT_EQ(AW::readAck(ack), (std::vector<Bytes>{Bytes(8, 1), Bytes(8, 3)}));
  EXPECT_EQ(AW::ack(std::vector<Bytes>(150, Bytes(8, 9))).size(), 1 + 140 * 8u);
  EXPECT_FALSE(AW::readAck(Bytes{141}));

  // Trailing bytes change nothing.
  for (Bytes* payload : {&want, &ack}) payload->push_back(0xEE);
  EXPECT_EQ(AW::readWant(want)->size(), 70u);
  EXPECT_EQ(AW::readAck(ack)->size(), 2u);
  Bytes offer2 = AW::offer(entries(2));
  offer2.push_back(1);
  EXPECT_EQ(AW::readOffer(offer2), entries(2));
}

TEST(ArchiveWire, RecordsPackAsManyAsFitInOnePacket) {
  struct Case {
    std::vector<std::size_t> lengths;
    std::size_t written;
    std::size_t consumed;
    std::size_t size;
  } cases[] = {
      {{1174, 10}, 1, 1, 1177},
      {{1175, 10}, 1, 2, 13},
      {std::vector<std::size_t>(300, 1), 255, 255, 766},
      {{2000}, 0, 1, 1},
  };
  for (const auto& c : cases) {
    std::vector<Bytes> raws;
    for (std::size_t n : c.lengths) raws.push_back(Bytes(n, 0x42));
    auto packed = AW::records(views(raws));
    EXPECT_EQ(packed.data[0], c.written);
    EXPECT_EQ(packed.count, c.consumed);
    EXPECT_EQ(packed.data.size(), c.size);
    EXPECT_EQ(AW::readRecords(packed.data)->size(), c.written);
  }
  // An empty record spoils the whole message.
  Bytes bad{2, 0, 1, 7, 0, 0};
  EXPECT_FALSE(AW::readRecords(bad));
  EXPECT_FALSE(AW::readRecords(Bytes{1, 0, 5, 1}));
  EXPECT_EQ(AW::readRecords(Bytes{0}), std::vector<Bytes>());
}

TEST(ArchiveWire, DigestsAndEntries) {
  std::vector<ArchiveStore::Digest> three{{1, 2}, {3, 4}, {5, 6}};
  Bytes answer = AW::digests(AW::Digests::answer(1, 15, three));
  EXPECT_EQ(answer.size(), 196u);
  auto read = AW::readDigests(answer);
  ASSERT_TRUE(read && read->isAnswer);
  EXPECT_EQ(read->digests.size(), 16u);
  EXPECT_EQ(read->digests[2], (ArchiveStore::Digest{5, 6}));
  EXPECT_EQ(read->digests[15], ArchiveStore::Digest{});
  answer.pop_back();
  EXPECT_FALSE(AW::readDigests(answer));
  EXPECT_EQ(AW::readDigests(AW::digests(AW::Digests::ask(2, 255))), AW::Digests::ask(2, 255));
  for (auto [level, node] : {std::pair{0, 1}, {1, 16}, {2, 256}, {3, 0}}) {
    auto l = static_cast<std::uint8_t>(level);
    auto n = static_cast<std::uint16_t>(node);
    EXPECT_FALSE(AW::readDigests(AW::digests(AW::Digests::ask(l, n))));
    EXPECT_FALSE(AW::readDigests(AW::digests(AW::Digests::answer(l, n, three))));
  }
  EXPECT_FALSE(AW::readDigests(Bytes{2, 0, 0, 0}));

  auto ask = AW::Entries::ask(4095, ArchiveSlot{9, 9});
  Bytes askBytes = AW::entries(ask);
  EXPECT_EQ(askBytes.size(), 19u);
  EXPECT_EQ(AW::readEntries(askBytes), ask);
  askBytes[1] = 0x10, askBytes[2] = 0x00;
  EXPECT_FALSE(AW::readEntries(askBytes));

  auto full = AW::Entries::answer(7, ArchiveSlot{1, 2}, true, entries(45));
  Bytes fullBytes = AW::entries(full);
  EXPECT_EQ(fullBytes.size(), 21 + 40 * 24u);
  auto back = AW::readEntries(fullBytes);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->more);
  EXPECT_EQ(back->entries, entries(40));
  Bytes badMore = fullBytes;
  badMore[19] = 2;
  EXPECT_FALSE(AW::readEntries(badMore));
  Bytes badCount = fullBytes;
  badCount[20] = 41;
  EXPECT_FALSE(AW::readEntries(badCount));
}

TEST(ArchiveWire, BusyNotices) {
  Bytes busy = AW::busy(Wire::LinkKind::ledgerWant, 0);
  EXPECT_EQ(busy, (Bytes{20, 0, 1}));
  EXPECT_EQ(AW::readBusy(busy), (AW::Busy{20, 1}));
  EXPECT_FALSE(AW::readBusy(Bytes{20, 0}));
  EXPECT_EQ(AW::readBusy(Bytes{0, 1, 2}), (AW::Busy{0, 258}));
}

}  // namespace
}  // namespace tavik
