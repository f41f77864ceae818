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

namespace tavik {
namespace {

using namespace ledgertest;

const std::string h64(64, 'e');

std::string riderBody(const std::string& counts) {
  return R"({"subject":"rider:00112233aabbccdd","issued":1,)" + counts + "}";
}
std::string courseBody(const std::string& extra) {
  return R"({"subject":"course:harbour:loop:0123456789abcdef","issued":1,"riders":1,"keys":1,"rides":1,"laps":1,"metres":1,"riders30":1)" +
         extra + "}";
}
std::string with(std::string body, const std::string& from, const std::string& to) {
  return body.replace(body.find(from), from.size(), to);
}
std::string mapBody(const std::string& extra) {
  return R"({"subject":"map:harbour","issued":1,"courses":1,"riders":1,"keys":1,"rides":1,"laps":1,"metres":1,"riders30":1)" +
         extra + "}";
}
std::string ratings(const std::string& stars, const std::string& mean, const std::string& score) {
  return R"(,"ratings":{"count":1,"mean":)" + mean + R"(,"rides":1,"score":)" + score + R"(,"stars":)" +
         stars + R"(,"weight":1})";
}
std::string dayBody(const std::string& extra) {
  return R"({"subject":"day:2024-10-04","issued":1,"root":")" + h64 + R"(","records":1,"totals":")" + h64 +
         R"(","tallies":1)" + extra + "}";
}
std::string attestBody(const std::string& extra) {
  return R"({"subject":"attest:2024-10-04:00112233aabbccdd","issued":1,"of":"0011223344556677","root":")" +
         h64 + R"(","records":1,"totals":")" + h64 + R"(")" + extra + "}";
}

TEST(TallyMsg, ReaderBoundsTable) {
  struct Case {
    std::string body;
    bool read;
  };
  const std::vector<Case> cases{
      {riderBody(R"("races":0,"wins":0,"podiums":0)"), true},
      {riderBody(R"("races":3,"wins":2,"podiums":1)"), false},
      {riderBody(R"("races":4,"wins":0,"podiums":5)"), false},
      {R"({"subject":"rider:00112233aabbccdd","issued":100000000000,"races":0,"wins":0,"podiums":0})", true},
      {R"({"subject":"rider:00112233aabbccdd","issued":100000000001,"races":0,"wins":0,"podiums":0})", false},
      {R"({"subject":"rider:00112233aabbccdd","issued":-1,"races":0,"wins":0,"podiums":0})", false},
      {R"({"subject":"rider:00112233aabbccdd","issued":null,"races":0,"wins":0,"podiums":0})", false},
      {R"({"subject":"rider:00112233aabbccdd","issued":"1","races":0,"wins":0,"podiums":0})", false},
      {courseBody(R"(,"days":[])"), true},
      {courseBody(""), false},
      {courseBody(R"(,"days":[[1000000,0.5,"more"]])"), true},
      {courseBody(R"(,"days":[[1000001,0.5]])"), false},
      {courseBody(R"(,"days":[[-1,0.5]])"), false},
      {courseBody(R"(,"days":[{"day":1,"riders":1}])"), false},
      {with(courseBody(R"(,"days":[])"), R"("keys":1)", R"("keys":10000000000)"), true},
      {with(courseBody(R"(,"days":[])"), R"("keys":1)", R"("keys":10000000001)"), false},
      {with(courseBody(R"(,"days":[])"), R"("riders":1)", R"("riders":10000000000)"), false},
      {with(courseBody(R"(,"days":[])"), R"("riders":1)", R"("riders":9999999999.5)"), true},
      {courseBody(R"(,"days":[],"wins":-5)"), true},
      {courseBody(R"(,"days":[],"wins":"x")"), false},
      {courseBody(R"(,"days":[],"unknown":{"x":[1]})"), true},
      {mapBody(""), true},
      {mapBody(ratings("[0,0,0,0,0]", "0", "0")), true},
      {mapBody(ratings("[1,0,0,0,0]", "5", "5")), true},
      {mapBody(ratings("[0,0,0,0]", "1", "1")), false},
      {mapBody(ratings("[0,0,0,0,0,0]", "1", "1")), false},
      {mapBody(ratings("[0,0,-1,0,0]", "1", "1")), false},
      {mapBody(ratings("[0,0,0,0,0]", "5.01", "1")), false},
      {mapBody(ratings("[0,0,0,0,0]", "1", "-0.01")), false},
      {mapBody(R"(,"ratings":{"count":1,"mean":1,"rides":1,"score":1,"stars":[0,0,0,0,0]})"), false},
      {courseBody(R"(,"days":[],"courses":1)").replace(12, 36, "map:harbour"), true},
      {courseBody(R"(,"days":[])").replace(12, 36, "map:harbour"), false},
      {dayBody(""), true},
      {dayBody(R"(,"prev":"0011223344556677")"), true},
      {dayBody(R"(,"prev":"001122334455667")"), false},
      {dayBody(R"(,"prev":"00112233445566778")"), false},
      {dayBody("").replace(dayBody("").find("eeee"), 1, "E"), false},
      {attestBody(R"(,"agrees":false)"), true},
      {attestBody(""), false},
      {attestBody(R"(,"agrees":1)"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(TallyMsg::from(toBytes(c.body)).has_value(), c.read) << c.body;

  const auto dropped = TallyMsg::from(toBytes(courseBody(R"(,"days":[],"wins":-5)")));
  ASSERT_TRUE(dropped);
  EXPECT_EQ(asText(dropped->encoded()).find("wins"), std::string::npos);
}

TEST(TallyMsg, GoldenBytesOfEveryKind) {
  MapTally map("harbour", 100);
  map.courses = 2;
  map.riders = 1.05;
  map.ratings = RatingFigures{4, 3.25, 1, 1, {0, 0, 0, 1, 0}, 3};
  const std::vector<std::pair<TallyMsg, std::string>> golden{
      {{CourseTally{"harbour",
                    "loop",
                    "0123456789abcdef",
                    0.15,
                    3,
                    4,
                    5,
                    6000,
                    0.1,
                    {{20000, 1}, {19998, 0.05}},
                    100}},
       R"({"days":[[20000,1],[19998,0.05]],"issued":100,"keys":3,"laps":5,"metres":6000,"riders":0.15,"riders30":0.1,"rides":4,"subject":"course:harbour:loop:0123456789abcdef"})"},
      {{map},
       R"({"courses":2,"issued":100,"keys":0,"laps":0,"metres":0,"ratings":{"count":1,"mean":4,"rides":3,"score":3.25,"stars":[0,0,0,1,0],"weight":1},"riders":1.05,"riders30":0,"rides":0,"subject":"map:harbour"})"},
      {{DayTally{20000, "0011223344556677", h64, 12, h64, 5, 100}},
       R"({"issued":100,"prev":"0011223344556677","records":12,"root":")" + h64 +
           R"(","subject":"day:2024-10-04","tallies":5,"totals":")" + h64 + R"("})"},
      {{AttestTally{20000, "00112233aabbccdd", "0011223344556677", false, h64, 12, h64, 100}},
       R"({"agrees":false,"issued":100,"of":"0011223344556677","records":12,"root":")" + h64 +
           R"(","subject":"attest:2024-10-04:00112233aabbccdd","totals":")" + h64 + R"("})"},
  };
  for (const auto& [msg, text] : golden) {
    EXPECT_EQ(asText(msg.encoded()), text);
    EXPECT_EQ(TallyMsg::from(toBytes(text)), msg);
  }
  // Without ratings a map tally is another message; NaN riders never compare equal.
  MapTally bare = map;
  bare.ratings.reset();
  EXPECT_NE(TallyMsg{bare}, TallyMsg{map});
  CourseTally nan{"harbour", "loop", "0123456789abcdef", std::nan(""), 0, 0, 0, 0, 0, {}, 0};
  EXPECT_NE(TallyMsg{nan}, TallyMsg{nan});
  EXPECT_TRUE(TallyMsg{nan}.encoded().empty());
}

TEST(RatingFigures, RoundsMeanScoreAndWeight) {
  struct Case {
    double weight, starWeight, mean, score;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0, 3}, {2, 9, 4.5, 3.6}, {3, 10, 3.33, 3.17}}) {
    RatingTally::Figures f;
    f.weight = c.weight;
    f.starWeight = c.starWeight;
    f.count = 2;
    f.rides = 4;
    const RatingFigures r = RatingFigures::of(f);
    EXPECT_DOUBLE_EQ(r.mean, c.mean);
    EXPECT_DOUBLE_EQ(r.score, c.score);
    EXPECT_DOUBLE_EQ(r.weight, c.weight);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.rides, 4);
    EXPECT_EQ(r.stars, f.stars);
  }
}

}  // namespace
}  // namespace tavik
