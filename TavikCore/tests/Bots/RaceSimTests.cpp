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

}  // namespace
}  // namespace tavik
