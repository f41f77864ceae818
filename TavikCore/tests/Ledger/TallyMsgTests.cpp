#include <gtest/gtest.h>

#include "LedgerTestSupport.h"
#include "TavikCore/Ledger/TallyBook.h"
#include "TavikCore/Ledger/TallyMsg.h"

namespace tavik {
namespace {

using namespace ledgertest;

const std::string root64(64, 'c');

std::vector<TallyMsg> everyKind() {
  MapTally map("harbour", 100);
  map.courses = 2;
  map.riders = 1.05;
  map.ratings = RatingFigures{4, 3.25, 1, 1, {0, 0, 0, 1, 0}, 3};
  return {
      {CourseTally{
          "harbour", "loop", "0123456789abcdef", 0.15, 3, 4, 5, 6000, 0.1, {{20000, 1}, {19998, 0.05}}, 100}},
      {map},
      {RiderTally{"00112233aabbccdd", 3, 1, 2, 100}},
      {DayTally{20000, std::nullopt, root64, 12, root64, 5, 100}},
      {DayTally{20000, "0011223344556677", root64, 12, root64, 5, 100}},
      {AttestTally{20000, "00112233aabbccdd", "0011223344556677", true, root64, 12, root64, 100}},
  };
}

TEST(TallyMsg, EveryKindRoundTripsThroughItsWireForm) {
  for (const TallyMsg& msg : everyKind()) {
    const Bytes body = JSONWire::encode(msg);
    ASSERT_FALSE(body.empty());
    const auto back = TallyMsg::from(body);
    ASSERT_TRUE(back) << asText(body);
    EXPECT_EQ(*back, msg) << asText(body);
    EXPECT_EQ(JSONWire::encode(*back), body);
    EXPECT_EQ(TallySubject::parse(msg.subject().description()), msg.subject());
  }
  EXPECT_EQ(asText(JSONWire::encode(everyKind()[2])),
            R"({"issued":100,"podiums":2,"races":3,"subject":"rider:00112233aabbccdd","wins":1})");
}

TEST(TallyMsg, SubjectsAndFieldsOutsideTheirRangesAreRefused) {
  EXPECT_EQ(everyKind()[0].subject().description(), "course:harbour:loop:0123456789abcdef");
  EXPECT_EQ(everyKind()[5].subject().description(), "attest:2024-10-04:00112233aabbccdd");
  for (const char* bad :
       {"course:a:b", "map:", "rider:0011", "day:2024-02-30", "attest:2024-10-04:xyz", "lap:x", ""})
    EXPECT_FALSE(TallySubject::parse(bad)) << bad;
  const std::vector<std::string> bodies{
      R"({"subject":"rider:00112233aabbccdd","races":-1,"wins":0,"podiums":0,"issued":1})",
      R"({"subject":"rider:00112233aabbccdd","races":10000000001,"wins":0,"podiums":0,"issued":1})",
      R"({"subject":"rider:00112233aabbccdd","wins":0,"podiums":0,"issued":1})",
      R"({"subject":3,"races":1,"wins":0,"podiums":0,"issued":1})",
      R"({"subject":"day:2024-10-04","root":"abc","records":1,"totals":"abc","tallies":1,"issued":1})",
  };
  for (const std::string& body : bodies) EXPECT_FALSE(TallyMsg::from(toBytes(body))) << body;
  std::string padded = R"({"subject":"rider:00112233aabbccdd","races":1,"wins":0,"podiums":0,"issued":1})";
  padded.resize(1025, ' ');
  EXPECT_FALSE(TallyMsg::from(toBytes(padded)));
  padded.pop_back();
  EXPECT_TRUE(TallyMsg::from(toBytes(padded)));
}

TEST(TallyBook, KeepsTheNewestOfEachSlotWithinItsLimit) {
  TallyBook book;
  book.maxRecords = 2;
  const Bytes a = rider(1).publicKey(), b = rider(2).publicKey();
  auto rec = [](const Bytes& writer, std::uint64_t time, std::string rider) {
    TallyMsg msg{RiderTally{std::move(rider), 1, 0, 0, 1}};
    return TallyRecord{writer, time, msg, toBytes(std::to_string(time))};
  };
  EXPECT_TRUE(book.take(rec(a, 10, "00112233aabbccdd")));
  EXPECT_FALSE(book.take(rec(a, 9, "00112233aabbccdd")));
  EXPECT_TRUE(book.take(rec(a, 11, "00112233aabbccdd")));
  EXPECT_TRUE(book.take(rec(b, 5, "00112233aabbccdd")));
  EXPECT_TRUE(book.take(rec(a, 20, "ffff2233aabbccdd")));  // the earliest record goes
  ASSERT_EQ(book.count(), 2u);
  const auto held = book.records();
  EXPECT_EQ(held[0].time, 11u);
  EXPECT_EQ(held[1].time, 20u);
  EXPECT_FALSE(book.take(rec(b, 1, "0000000000000000")));

  const TallyTrust trust({hex(a), "00ff"}, {hex(b).substr(2)});
  EXPECT_EQ(trust.keys, std::vector<Bytes>{a});
}

}  // namespace
}  // namespace tavik
