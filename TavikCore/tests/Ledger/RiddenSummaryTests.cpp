#include <gtest/gtest.h>

#include "LedgerTestSupport.h"
#include "TavikCore/Ledger/LedgerSurvey.h"
#include "TavikCore/Ledger/RiddenSummary.h"

namespace tavik {
namespace {

using namespace ledgertest;

const TallyTrust trust1({rider(1).publicKey()});

Bytes courseRecord(std::string map, std::string course, std::string version, double riders,
                   std::int64_t rides) {
  return record(rider(1), GameTopic::tally,
                TallyMsg{CourseTally{std::move(map),
                                     std::move(course),
                                     std::move(version),
                                     riders,
                                     1,
                                     rides,
                                     rides,
                                     rides * 1000,
                                     riders / 2,
                                     {},
                                     10}},
                5);
}

TEST(RiddenSummary, MapsAndCoursesFromTheTrustedTallies) {
  MapTally dunes("dunes", 10);
  dunes.riders = 2;
  dunes.rides = 7;
  const LedgerSurvey survey({courseRecord("harbour", "loop", "0123456789abcdef", 3, 2),
                             courseRecord("harbour", "loop", "1123456789abcdef", 4, 5),
                             courseRecord("harbour", "bay", "0123456789abcdef", 4, 1),
                             record(rider(1), GameTopic::tally, TallyMsg{dunes}, 5)},
                            trust1, true);
  const RiddenSummary s(
      survey,
      [](const std::string& m) { return m == "dunes" ? std::optional<std::string>("Dunes") : std::nullopt; },
      {});
  EXPECT_FALSE(s.day);
  EXPECT_FALSE(s.issued);
  EXPECT_FALSE(s.signer);
  EXPECT_FALSE(s.attested);
  ASSERT_EQ(s.zaza.size(), 2u);
  const RiddenSummary::Map& harbour = s.zaza[0];
  EXPECT_EQ(harbour.id, "harbour");
  EXPECT_EQ(harbour.name, "harbour");  // no pack and no closure: its id
  EXPECT_EQ(harbour.riders, 4);
  EXPECT_EQ(harbour.rides, 8);
  ASSERT_EQ(harbour.courses.size(), 2u);
  EXPECT_EQ(harbour.courses[0].id, "bay");  // equal riders: by name
  const RiddenSummary::Course& loop = harbour.courses[1];
  EXPECT_EQ(loop.versions, 2);
  EXPECT_EQ(loop.riders, 4);
  EXPECT_EQ(loop.rides, 7);
  EXPECT_EQ(loop.metres, 7000);
  EXPECT_EQ(s.zaza[1].name, "Dunes");
  EXPECT_TRUE(s.zaza[1].courses.empty());
  EXPECT_EQ(s.zaza[1].rides, 7);

  const auto back = JSONWire::decode<RiddenSummary>(s.encoded());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, s);
}

TEST(RiddenSummary, TheLatestTrustedDaySealsTheDocument) {
  const std::string h64(64, 'e');
  const Bytes day = record(rider(1), GameTopic::tally,
                           TallyMsg{DayTally{day0, std::nullopt, h64, 0, h64, 0, 77}}, noonOf(day0 + 1));
  const RiddenSummary s(LedgerSurvey({day}, trust1, true), {}, {});
  EXPECT_EQ(s.day, "2024-10-04");
  EXPECT_EQ(s.issued, 77);
  EXPECT_EQ(s.signer, Identity::shortID(rider(1).publicKey()));
  EXPECT_FALSE(s.attested);

  const std::string empty(asText(RiddenSummary(LedgerSurvey({}, trust1, true), {}, {}).encoded()));
  EXPECT_NE(empty.find("\"zaza\""), std::string::npos);
  EXPECT_EQ(empty.find("\"day\""), std::string::npos);
  EXPECT_EQ(empty.find("\"signer\""), std::string::npos);
  EXPECT_NE(empty.find("tavik-ridden"), std::string::npos);
  EXPECT_FALSE(JSONWire::decode<RiddenSummary>(toBytes(R"({"format":"x","version":1,"zaza":[]})")));
  EXPECT_TRUE(
      JSONWire::decode<RiddenSummary>(toBytes(R"({"format":"x","version":7,"attested":false,"zaza":[]})")));
}

}  // namespace
}  // namespace tavik
