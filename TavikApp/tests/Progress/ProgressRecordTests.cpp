#include <gtest/gtest.h>

#include <cmath>

#include "TavikApp/Progress/Progress.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

TEST(ProgressRecord, AnEmptyObjectReadsAsTheDefaults) {
  auto p = Progress::read(JSONValue::parse("{}"));
  EXPECT_EQ(p, Progress());
  EXPECT_EQ(p.weeklyGoalKm, 50);
  EXPECT_THROW(Progress::read(JSONValue::parse("[]")), MapDecodeError);
}

TEST(ProgressRecord, ADamagedFieldFallsBackAloneAndTheRestReads) {
  auto p = Progress::read(JSONValue::parse(R"({
    "xp": "lots", "rideCount": 4, "biomesRidden": ["coast", "mars"], "streakDays": 2, "lastRideDay": "2025-3-7",
    "powerRecords": {"60": {"watts": 400, "date": 10}, "300": {"watts": 300, "date": 20}},
    "headToHead": {"bot:ann": {"wins": 2, "losses": 1}}, "weeklyGoalKm": 80
  })"));
  EXPECT_EQ(p.xp, 0);
  EXPECT_EQ(p.rideCount, 4);
  EXPECT_EQ(p.biomesRidden, (std::vector<std::string>{"coast", "mars"}));
  EXPECT_EQ(p.lastRideDay, "2025-3-7");
  ASSERT_EQ(p.powerRecords.count(60), 1u);
  EXPECT_EQ(p.powerRecords.at(60).watts, 400);
  EXPECT_EQ(p.headToHead.at("bot:ann").wins, 2);
  EXPECT_EQ(p.weeklyGoalKm, 80);

  for (const char* bad : {R"({"sixty": {"watts": 1, "date": 1}, "5": {"watts": 1, "date": 1}})",
                          R"({"5": {"watts": 1}, "30": {"watts": 1, "date": 1}})", R"({"5": 3})"}) {
    auto q =
        Progress::read(JSONValue::parse(std::string(R"({"rideCount": 2, "powerRecords": )") + bad + "}"));
    EXPECT_TRUE(q.powerRecords.empty()) << bad;
    EXPECT_EQ(q.rideCount, 2) << bad;
  }
}

TEST(ProgressRecord, RoundTripsAndLeavesAbsentDaysOut) {
  Progress p;
  p.xp = 7000;
  p.badges["first_win"] = dateFromStored(100.5);
  p.powerRecords[300] = {310, dateFromStored(200)};
  p.segmentBests["kom:1"] = {95.5, dateFromStored(300)};
  p.form["bot:ann"] = 0.012;
  p.challengeDoneOn = "2025-3-7";
  auto json = p.json();
  EXPECT_FALSE(json.asObject()->contains("lastRideDay"));
  EXPECT_EQ(json.asObject()->find("powerRecords")->asObject()->members()[0].key, "300");
  auto back = Progress::read(JSONValue::parse(json.canonicalData()));
  EXPECT_EQ(back, p);
  EXPECT_FALSE(back.lastRideDay.has_value());
}

TEST(ProgressRecord, ANumberJSONCannotHoldFailsTheWholeEncoding) {
  Progress p;
  p.totalDistance = std::nan("");
  EXPECT_THROW(p.json(), JSONValue::NonFiniteNumber);
  EXPECT_NE(p, p);  // a NaN is unequal to itself
}

TEST(ProgressRecord, JerseyFactsComeFromTheRecord) {
  Progress p;
  p.xp = 6750;
  p.rideCount = 12;
  p.totalAscent = 900;
  p.badges["first_win"] = {};
  p.seriesWins["s1"] = {};
  p.seriesWins["s2"] = {};
  auto facts = p.jerseyFacts();
  EXPECT_EQ(facts.level, 10);
  EXPECT_EQ(facts.rides, 12);
  EXPECT_EQ(facts.climbed, 900);
  EXPECT_EQ(facts.raceWins, 1);
  EXPECT_EQ(facts.seriesWins, 2);
}

}  // namespace
}  // namespace tavik
