#include <gtest/gtest.h>

#include "LedgerTestSupport.h"
#include "TavikCore/Ledger/TallyBook.h"
#include "TavikCore/Ledger/TallyKeys.h"
#include "TavikCore/Ledger/TallyTrust.h"
#include "TavikNet/Gossip/GossipStore.h"

namespace tavik {
namespace {

using namespace ledgertest;

const std::string h64(64, 'e');

TallyMsg riderMsg(std::int64_t issued, std::string who = "00112233aabbccdd") {
  return {RiderTally{std::move(who), 1, 0, 0, issued}};
}

TallyMsg dayMsg(std::int64_t day) {
  return {DayTally{day, std::nullopt, h64, 1, h64, 0, 5}};
}

TallyMsg attestOf(const Bytes& dayRecord, const Identity& signer, bool agrees = true) {
  return {AttestTally{day0, hex(signer.publicKey()).substr(0, 16), hex(GossipStore::id(dayRecord)), agrees,
                      h64, 1, h64, 6}};
}

// A byte flipped in the signature: the frame still reads, but doesn't verify.
Bytes forged(const Bytes& raw) {
  for (std::size_t i = raw.size(); i-- > 0;) {
    Bytes copy = raw;
    copy[i] ^= 0x01;
    auto peeked = GossipItem::peek(copy);
    auto original = GossipItem::peek(raw);
    if (peeked && peeked->item == original->item && peeked->writer == original->writer &&
        peeked->time == original->time && !GossipItem::open(copy))
      return copy;
  }
  ADD_FAILURE() << "no signature byte found";
  return raw;
}

const TallyTrust trust12({rider(1).publicKey(), rider(2).publicKey()});

TEST(TallyTrust, KeysAreDecodedSortedAndUnique) {
  const Bytes a = rider(1).publicKey(), b = rider(2).publicKey();
  const std::string upper = [&] {
    std::string t = hex(a);
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
  }();
  const TallyTrust t({hex(b), upper, "00ff", hex(a) + "00", hex(a).substr(1)}, {hex(a), hex(b)});
  std::vector<Bytes> sorted{a, b};
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(t.keys, sorted);
  EXPECT_EQ(TallyTrust({hex(a), hex(b)}, {}), TallyTrust({}, {hex(b), hex(a)}));
  EXPECT_TRUE(t.trusts(a));
  EXPECT_FALSE(t.trusts(rider(3).publicKey()));
  EXPECT_EQ(t.slots(TallySubject::ofMap("harbour")).size(), 2u);
  EXPECT_EQ(t.slots(TallySubject::ofMap("harbour"))[0].size(), 16u);
  EXPECT_TRUE(TallyTrust().slots(TallySubject::ofMap("harbour")).empty());
}

TEST(TallyTrust, OpensOnlySignedTrustedTallyRecordsWithinTheCap) {
  const Bytes good = record(rider(1), GameTopic::tally, riderMsg(1), 10);
  const auto opened = trust12.open(good);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->writer, rider(1).publicKey());
  EXPECT_EQ(opened->time, 10000u);
  EXPECT_EQ(opened->msg, riderMsg(1));
  EXPECT_EQ(opened->raw, good);
  EXPECT_EQ(opened->id().size(), 8u);
  EXPECT_EQ(opened->id(), GossipStore::id(good));

  EXPECT_FALSE(trust12.open(forged(good)));
  EXPECT_FALSE(TallyTrust().open(good));
  EXPECT_FALSE(trust12.open(record(rider(3), GameTopic::tally, riderMsg(1), 10)));
  EXPECT_FALSE(trust12.open(record(rider(1), GameTopic::ridden, riderMsg(1), 10)));
  EXPECT_FALSE(trust12.open(signRecord(rider(1), GameTopic::tally, toBytes("{}"), 10)));

  // The record cap is 1100 bytes: pad the body with spaces (the tally stays
  // readable up to 1024 bytes of body).
  const Bytes small = signRecord(rider(1), GameTopic::tally, riderMsg(1).encoded(), 10);
  const std::size_t overhead = small.size() - riderMsg(1).encoded().size();
  auto padded = [&](std::size_t total) {
    Bytes body = riderMsg(1).encoded();
    body.resize(total - overhead, ' ');
    return signRecord(rider(1), GameTopic::tally, body, 10);
  };
  if (1100 - overhead <= TallyMsg::maxBody) {
    EXPECT_EQ(padded(1100).size(), 1100u);
    EXPECT_TRUE(trust12.open(padded(1100)));
  }
  EXPECT_FALSE(trust12.open(padded(1101)));
}

TEST(TallyBook, SlotsKeepTheNewestRecordWithTheGreaterIdOnTies) {
  TallyBook book;
  const Bytes first = record(rider(1), GameTopic::tally, riderMsg(1), 10);
  EXPECT_TRUE(book.take(first, trust12));
  const TallyBook before = book;
  EXPECT_FALSE(book.take(first, trust12));
  EXPECT_EQ(book, before);
  EXPECT_FALSE(book.take(record(rider(1), GameTopic::tally, riderMsg(9), 9), trust12));
  EXPECT_EQ(book, before);

  // Same millisecond: the greater id wins whichever comes first.
  const Bytes x = record(rider(1), GameTopic::tally, riderMsg(2), 20);
  const Bytes y = record(rider(1), GameTopic::tally, riderMsg(3), 20);
  const Bytes winner =
      std::max(x, y, [](const Bytes& a, const Bytes& b) { return GossipStore::id(a) < GossipStore::id(b); });
  for (const auto& order : {std::pair{x, y}, std::pair{y, x}}) {
    TallyBook b = before;
    b.take(order.first, trust12);
    b.take(order.second, trust12);
    ASSERT_EQ(b.count(), 1u);
    EXPECT_EQ(b.records()[0].raw, winner);
  }

  // Two signers of one subject are both held; the latest has the greater issue time.
  EXPECT_TRUE(book.take(record(rider(2), GameTopic::tally, riderMsg(7), 5), trust12));
  EXPECT_TRUE(book.take(record(rider(1), GameTopic::tally, riderMsg(6), 30), trust12));
  EXPECT_EQ(book.count(), 2u);
  EXPECT_EQ(book.latest(TallySubject::ofRider("00112233aabbccdd"))->msg.issued(), 7);
  EXPECT_FALSE(book.latest(TallySubject::ofRider("ffffffffffffffff")));
}

TEST(TallyBook, TrimsTheOldestAndFirstSubjectWhenFull) {
  auto take = [](TallyBook& book, const std::string& who, double at) {
    return book.take(record(rider(1), GameTopic::tally, riderMsg(1, who), at), trust12);
  };
  TallyBook book;
  book.maxRecords = 3;
  take(book, "cccccccccccccccc", 10);
  take(book, "bbbbbbbbbbbbbbbb", 10);
  take(book, "dddddddddddddddd", 20);
  const TallyBook full = book;
  EXPECT_FALSE(take(book, "aaaaaaaaaaaaaaaa", 5));  // older than everything: in and out again
  EXPECT_EQ(book, full);
  EXPECT_TRUE(take(book, "eeeeeeeeeeeeeeee", 30));
  ASSERT_EQ(book.count(), 3u);
  EXPECT_FALSE(book.latest(TallySubject::ofRider("bbbbbbbbbbbbbbbb")));  // the first subject of the oldest
  EXPECT_TRUE(book.latest(TallySubject::ofRider("cccccccccccccccc")));
  EXPECT_TRUE(take(book, "cccccccccccccccc", 40));  // a replacement never trims
  EXPECT_EQ(book.count(), 3u);

  std::vector<std::string> order;
  for (const TallyRecord& r : book.records()) order.push_back(r.msg.subject().description());
  EXPECT_EQ(order, (std::vector<std::string>{"rider:cccccccccccccccc", "rider:dddddddddddddddd",
                                             "rider:eeeeeeeeeeeeeeee"}));
}

TEST(TallyBook, SavedFormReadsBackThroughTheTrust) {
  EXPECT_EQ(asText(TallyBook().encoded()), R"({"format":1,"records":[]})");
  TallyBook book;
  book.take(record(rider(1), GameTopic::tally, riderMsg(1), 10), trust12);
  book.take(record(rider(2), GameTopic::tally, dayMsg(day0), 11), trust12);
  book.take(record(rider(1), GameTopic::tally, riderMsg(1, "ffffffffffffffff"), 12), trust12);
  const Bytes saved = book.encoded();
  EXPECT_EQ(TallyBook(saved, trust12), book);
  EXPECT_EQ(TallyBook(saved, TallyTrust({rider(1).publicKey()})).count(), 2u);

  for (const std::string& bad :
       {std::string("not json"), std::string(R"({"format":1})"),
        std::string(R"({"format":"1","records":[]})"), std::string(R"({"format":1,"records":["***"]})")})
    EXPECT_EQ(TallyBook(toBytes(bad), trust12).count(), 0u) << bad;
  std::string seven(asText(saved));
  seven.replace(seven.find("\"format\":1"), 10, "\"format\":7");
  EXPECT_EQ(TallyBook(toBytes(seven), trust12), book);

  // Records failing a check are skipped one by one.
  TallyBook mixed;
  mixed.take(*TallyTrust({rider(3).publicKey()}).open(record(rider(3), GameTopic::tally, riderMsg(1), 10)));
  mixed.take(TallyRecord{rider(1).publicKey(), 20, riderMsg(2, "1111111111111111"),
                         record(rider(1), GameTopic::ridden, riderMsg(2, "1111111111111111"), 20)});
  mixed.take(*trust12.open(record(rider(2), GameTopic::tally, riderMsg(3), 30)));
  EXPECT_EQ(TallyBook(mixed.encoded(), trust12).count(), 1u);
  mixed.keep(TallyTrust());
  EXPECT_EQ(mixed.count(), 0u);
}

TEST(TallyBook, DayIsCheckedByAnotherSignersAgreeingAttestation) {
  TallyBook book;
  const Bytes day = record(rider(1), GameTopic::tally, dayMsg(day0), 10);
  book.take(day, trust12);
  EXPECT_FALSE(book.isChecked(day0));
  book.take(record(rider(1), GameTopic::tally, attestOf(day, rider(1)), 11), trust12);  // its own signer
  EXPECT_FALSE(book.isChecked(day0));
  const Bytes other = record(rider(1), GameTopic::tally, dayMsg(day0 - 1), 9);
  TallyBook wrongId = book, disagreeing = book;
  wrongId.take(record(rider(2), GameTopic::tally, attestOf(other, rider(1)), 12), trust12);
  EXPECT_FALSE(wrongId.isChecked(day0));
  disagreeing.take(record(rider(2), GameTopic::tally, attestOf(day, rider(1), false), 12), trust12);
  EXPECT_FALSE(disagreeing.isChecked(day0));
  book.take(record(rider(2), GameTopic::tally, attestOf(day, rider(1)), 12), trust12);
  EXPECT_TRUE(book.isChecked(day0));
  EXPECT_FALSE(book.isChecked(day0 + 1));
}

TEST(TallyKeys, ATrustWrittenLaterGovernsEarlierPolicies) {
  TallyKeys keys(trust12);
  const ArchivePolicy policy = keys.policy(0);
  EXPECT_TRUE(keys.trusts(rider(1).publicKey()));
  keys.setTrust(TallyTrust({rider(2).publicKey()}));
  EXPECT_FALSE(keys.trusts(rider(1).publicKey()));
  EXPECT_EQ(keys.trust(), TallyTrust({rider(2).publicKey()}));
  ASSERT_TRUE(policy.exempt);
  EXPECT_FALSE(policy.exempt(rider(1).publicKey()));
  EXPECT_TRUE(policy.exempt(rider(2).publicKey()));
}

}  // namespace
}  // namespace tavik
