// Offline races of network bots and scripted people.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "TavikCore/Bots/RaceSim.h"
#include "TavikCore/Library/MapLibrary.h"

namespace tavik {
namespace {

std::string map() {
  return MapLibrary::multiplayer().front().id;
}

RaceSim::Person person(std::string name, double wkg) {
  RaceSim::Person p;
  p.name = std::move(name);
  p.wkg = wkg;
  return p;
}

TEST(RaceSim, StepsThatDoNotMoveTheClockAreRefused) {
  for (const double dt : {0.0, -1.0, std::nan("")}) {
    EXPECT_THROW(RaceSim::run(map(), RideMode::scratch, 5, RiderCategory::c, 1, 0, {}, dt), RaceSim::BadStep);
  }
  EXPECT_THROW(
      RaceSim::run(map(), RideMode::scratch, 5, RiderCategory::c, 1, 0, {}, 61, [](const std::string&) {}),
      RaceSim::BadStep);
}

TEST(RaceSim, AnEmptyRaceEndsAtTheStart) {
  const RaceSim::Report report = RaceSim::run(map(), RideMode::scratch, 5, RiderCategory::c, 3, 0, {}, 0.3);
  EXPECT_TRUE(report.finishers.empty());
  EXPECT_TRUE(report.tactics.empty());
  EXPECT_EQ(report.finishGroups, 0);
  EXPECT_FALSE(report.wonAlone);
  EXPECT_TRUE(report.strongestWon);
  EXPECT_GE(report.seconds, 0);
  EXPECT_LT(report.seconds, 0.3);
}

TEST(RaceSim, PeopleOnlyRaceAndTheStrongestBotCannotWin) {
  const RaceSim::Report report = RaceSim::run(map(), RideMode::scratch, 3, RiderCategory::c, 4, 0,
                                              {person("Ana", 3.5), person("Bo", 2.5)}, 0.5);
  ASSERT_EQ(report.finishers.size(), 2u);
  EXPECT_EQ(report.finishers[0].name, "Ana");
  EXPECT_TRUE(report.finishers[0].isPerson);
  EXPECT_EQ(report.finishers[0].wkg, 3.5);
  EXPECT_TRUE(report.finishers[0].time);
  EXPECT_FALSE(report.finishers[0].archetype);
  EXPECT_FALSE(report.strongestWon);
  EXPECT_EQ(report.aloneSeconds.size(), 2u);
  EXPECT_GT(report.aloneSeconds.at("Bo"), 0);
  EXPECT_EQ(report.finishGroups, 2);
  EXPECT_TRUE(report.wonAlone);
}

TEST(RaceSim, ASeedGivesTheSameRaceAndTheTraceFollowsItsWindow) {
  const std::vector<RaceSim::Person> people{person("Ana", 3.2)};
  ::setenv("TAVIK_SIM_DETAIL", "-60-120", 1);
  std::vector<std::string> lines;
  const RaceSim::Report one = RaceSim::run(map(), RideMode::scratch, 4, RiderCategory::c, 9, 4, people, 0.5,
                                           [&](const std::string& line) { lines.push_back(line); });
  ::unsetenv("TAVIK_SIM_DETAIL");
  const RaceSim::Report two = RaceSim::run(map(), RideMode::scratch, 4, RiderCategory::c, 9, 4, people, 0.5);
  EXPECT_EQ(one, two);
  EXPECT_EQ(one.summary(), two.summary());
  ASSERT_EQ(one.finishers.size(), 5u);
  EXPECT_GT(one.seconds, 0);
  std::int64_t bots = 0;
  for (const auto& f : one.finishers) bots += f.isPerson ? 0 : 1;
  EXPECT_EQ(bots, 4);
  EXPECT_FALSE(one.tactics.empty());

  std::vector<std::string> details;
  std::vector<std::string> minutes;
  for (const std::string& line : lines) (line.starts_with("t") ? details : minutes).push_back(line);
  // Every 20 steps of 0.5 s strictly inside 60...120 s: 70, 80, 90, 100, 110.
  ASSERT_EQ(details.size(), 5u);
  EXPECT_TRUE(details.front().starts_with("t70 "));
  EXPECT_TRUE(details.back().starts_with("t110 "));
  ASSERT_FALSE(minutes.empty());
  EXPECT_TRUE(minutes.front().starts_with("1 min, "));
  EXPECT_NE(minutes.front().find(" m: groups "), std::string::npos);
}

// The whole race of a seed, as the console shows it: a change to how bots or
// people ride shows up here first.
TEST(RaceSim, GoldenSummary) {
  const RaceSim::Report report = RaceSim::run(map(), RideMode::points, 6, RiderCategory::b, 2027, 6,
                                              {person("Ana", 3.6), person("Bo", 3.1)}, 0.25);
  EXPECT_EQ(report.summary(),
            "   1. Hans Bot     3.87 W/kg  8:36  Workhorse\n"
            "   2. Ana          3.60 W/kg  8:38  \u2190 person\n"
            "   3. Kai Bot      3.76 W/kg  8:40  Opportunist\n"
            "   4. Bo           3.10 W/kg  8:38  \u2190 person\n"
            "   5. Emil Bot     3.49 W/kg  8:40  Metronome\n"
            "   6. Greta Bot    3.32 W/kg  9:04  Workhorse\n"
            "   7. Ida Bot      3.93 W/kg  9:05  Workhorse\n"
            "   8. Bea Bot      3.59 W/kg  9:29  Workhorse\n"
            "  tactics: pull 17, sitIn 15, swingOff 14, chase 6, sprint 6, bridge 4, tempo 2\n"
            "  groups at the finish: 4 \u00B7 won alone: false \u00B7 strongest bot won: false\n"
            "  Ana rode alone for 0 s\n"
            "  Bo rode alone for 0 s");
}

}  // namespace
}  // namespace tavik
