#include "TavikCore/Courses/RoadProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TavikCore/Courses/LapRoad.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

using Runs = std::vector<RoadProfile::Run>;

TEST(RoadProfile, FlatRoadHasAllZeroHeights) {
  RoadProfile p({{100, 0}}, false);
  EXPECT_EQ(p.length, 100);
  EXPECT_EQ(p.rise, 0);
  ASSERT_EQ(p.heights.size(), 29u);
  for (double h : p.heights) EXPECT_EQ(h, 0);
}

TEST(RoadProfile, SteadyGradeIsNotBentAtTheEnds) {
  RoadProfile p({{100, 5}}, false);
  EXPECT_DOUBLE_EQ(p.rise, 5);
  EXPECT_NEAR(p.elevation(0), 0, 1e-12);
  EXPECT_NEAR(p.elevation(100), 5, 1e-12);
  EXPECT_NEAR(p.elevation(-20), -1, 1e-12);
  EXPECT_NEAR(p.grade(50), 5, 1e-9);
}

TEST(RoadProfile, LoopContinuesSeamlesslyIntoTheNextLap) {
  RoadProfile p({{500, 2}, {500, -2}}, true);
  EXPECT_DOUBLE_EQ(p.rise, 0);
  EXPECT_NEAR(p.elevation(1000), p.elevation(0), 1e-9);
  EXPECT_NEAR(p.elevation(1250), p.elevation(250), 1e-9);
  // The lap's end leads into its start, so the start is smoothed like the middle.
  EXPECT_NEAR(p.elevation(-5), p.elevation(995), 1e-9);
}

TEST(RoadProfile, OpenLoopAddsItsRiseEachLap) {
  RoadProfile p({{200, 1.5}}, true);
  EXPECT_DOUBLE_EQ(p.rise, 3);
  EXPECT_NEAR(p.elevation(200 + 70), p.elevation(70) + 3, 1e-9);
  EXPECT_NEAR(p.elevation(-130), p.elevation(70) - 3, 1e-9);
}

TEST(RoadProfile, DistancesBeyondTheSamplesExtendTheOuterPairs) {
  RoadProfile p({{100, 0}, {100, 6}}, false);
  const auto& h = p.heights;
  const std::size_t n = h.size();
  EXPECT_DOUBLE_EQ(p.elevation(-50), h[0] + (-50.0 / 5 + 4) * (h[1] - h[0]));
  const double beyond = (n - 1 - 4) * 5.0 + 10;
  EXPECT_DOUBLE_EQ(p.elevation(beyond), h[n - 1] + 2 * (h[n - 1] - h[n - 2]));
}

TEST(RoadProfile, NonFiniteDistanceReadsAsTheStart) {
  RoadProfile loop({{300, 4}, {300, -4}}, true);
  RoadProfile open({{300, 4}}, false);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(loop.elevation(bad), loop.elevation(0));
    EXPECT_EQ(open.elevation(bad), open.elevation(0));
  }
}

TEST(RoadProfile, EmptyRunsGiveNineZeroHeights) {
  RoadProfile p({}, false);
  EXPECT_EQ(p.length, 0);
  EXPECT_EQ(p.heights, std::vector<double>(9, 0.0));
}

TEST(RoadProfile, RunsBetweenTwoDistancesWrapAroundTheLoop) {
  Runs loop{{300, 1}, {200, 4}};
  EXPECT_EQ(RoadProfile::runs(loop, 450, 620), (Runs{{50, 4}, {120, 1}}));
  EXPECT_TRUE(RoadProfile::runs(loop, 620, 450).empty());
  EXPECT_TRUE(RoadProfile::runs({}, 0, 100).empty());
  EXPECT_EQ(RoadProfile::runs(loop, -100, 50), (Runs{{100, 4}, {50, 1}}));
  EXPECT_EQ(RoadProfile::runs(loop, 0, 1100).size(), 5u);
  // Ranges that could never be walked end at once rather than spin.
  EXPECT_TRUE(RoadProfile::runs(loop, -std::numeric_limits<double>::infinity(), 10).empty());
  EXPECT_LE(RoadProfile::runs(loop, 1e300, 1e300 + 1e290).size(), 3u);
}

TEST(RoadProfile, BranchMeetsTheMainRoadInHeightAtBothEnds) {
  Runs main{{1000, 0}, {1000, 3}, {1000, -3}};
  RoadProfile profile(main, true);
  // The branch climbs 6 m less than the main road between the junctions.
  Runs alt{{1000, 0}};
  const double start = 500;
  const double rejoin = 1700;
  RoadProfile b = RoadProfile::branch(alt, main, profile, start, rejoin);
  EXPECT_EQ(b.length, 1000);
  EXPECT_FALSE(b.isLoop);
  EXPECT_EQ(b.rise, 0);
  EXPECT_NEAR(b.elevation(0), profile.elevation(start), 1e-9);
  EXPECT_NEAR(b.elevation(1000), profile.elevation(rejoin), 1e-9);
  EXPECT_NEAR(b.elevation(-15), profile.elevation(start - 15), 1e-9);
  EXPECT_NEAR(b.elevation(1015), profile.elevation(rejoin + 15), 1e-9);
  // The mismatch is eased in over the last 150 m only.
  RoadProfile own(alt, false, RoadProfile::runs(main, start - 80, start),
                  RoadProfile::runs(main, rejoin, rejoin + 80));
  EXPECT_NEAR(b.elevation(800) - own.elevation(800), profile.elevation(start), 1e-9);
}

TEST(RoadProfile, BranchEasesASixMetreDropOverTheLastStretch) {
  Runs main{{2000, 0}};
  RoadProfile profile(main, true);
  // On its own the branch would end 6 m below the start.
  Runs alt{{400, 0}, {200, -3}, {400, 0}};
  RoadProfile b = RoadProfile::branch(alt, main, profile, 200, 1200);
  RoadProfile own(alt, false, RoadProfile::runs(main, 120, 200), RoadProfile::runs(main, 1200, 1280));
  EXPECT_NEAR(own.elevation(1000), -6, 1e-9);
  EXPECT_NEAR(b.elevation(1000), 0, 1e-9);
  EXPECT_NEAR(b.elevation(850) - own.elevation(850), 0, 1e-9);
  const double lift900 = b.elevation(900) - own.elevation(900);
  EXPECT_GT(lift900, 0);
  EXPECT_LT(lift900, 6);
}

TEST(LapRoad, LinesFindTheirBranchModuloTheForkCount) {
  LapRoad road;
  road.length = 1000;
  road.main = RoadProfile({{1000, 0}}, true);
  road.branches[0] = RoadProfile({{300, 2}}, false);
  road.branches[1] = RoadProfile({{400, -2}}, false);
  road.forkCount = 2;
  EXPECT_EQ(&road.profile(3), &road.branches.at(1));
  EXPECT_EQ(&road.profile(2), &road.branches.at(0));
  EXPECT_EQ(&road.profile(-1), &road.main);
  road.branches.erase(1);
  EXPECT_EQ(&road.profile(7), &road.main);
  road.forkCount = 0;
  EXPECT_EQ(&road.profile(0), &road.main);
}

TEST(LapRoad, WrittenAndReadBackIsEqual) {
  LapRoad road;
  road.length = 1234.5;
  road.main = RoadProfile({{600, 3}, {634.5, -2.8}}, true);
  road.branches[0] = RoadProfile({{300, 1.25}}, false);
  road.branches[4] = RoadProfile({{120, -1}}, false);
  road.forkCount = 5;
  EXPECT_EQ(LapRoad::fromJSON(JSONValue::parse(road.toJSON().canonicalText())), road);
}

TEST(LapRoad, ReadingFailsOnMissingKeysWrongTypesAndTooFewHeights) {
  const char* bad[] = {
      R"({"length":1,"main":{"length":1,"isLoop":true,"heights":[0,1],"rise":0},"branches":{}})",
      R"({"length":1,"main":{"length":1,"isLoop":1,"heights":[0,1],"rise":0},"branches":{},"forkCount":0})",
      R"({"length":1,"main":{"length":1,"isLoop":true,"heights":[0],"rise":0},"branches":{},"forkCount":0})",
      R"({"length":1,"main":{"length":1,"isLoop":true,"heights":[0,1],"rise":0},"branches":{"x":{}},"forkCount":0})",
  };
  for (const char* text : bad) {
    EXPECT_THROW(LapRoad::fromJSON(JSONValue::parse(text)), MapDecodeError) << text;
  }
}

}  // namespace
}  // namespace tavik
