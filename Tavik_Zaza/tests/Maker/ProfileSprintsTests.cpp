#include <gtest/gtest.h>

#include <cmath>

#include "Tavik_Zaza/Maker/ProfileFitter.h"

namespace tavik {
namespace {

using PF = ProfileFitter;
using Leg = PF::Leg;
using Span = PF::Span;

Leg leg(double length, double grade) {
  return {length, grade, std::nullopt, false};
}

// A 2000 m × 500 m rectangle ridden clockwise on the map from its north-west corner, a point every 5 m.
std::vector<Point2> rectangle() {
  std::vector<Point2> out;
  for (double s = 0; s < 5000; s += 5) {
    if (s < 2000)
      out.push_back({s, 0});
    else if (s < 2500)
      out.push_back({2000, s - 2000});
    else if (s < 4500)
      out.push_back({2000 - (s - 2500), 500});
    else
      out.push_back({0, 500 - (s - 4500)});
  }
  return out;
}

TEST(ProfileFitterClimbs, NeedLengthAndAverageGrade) {
  struct Case {
    const char* name;
    std::vector<Leg> legs;
    std::size_t climbs;
  };
  std::vector<Case> cases{
      {"600 m at 3 %", {leg(200, 0), leg(600, 3), leg(200, 0)}, 1},
      {"450 m at 5 %", {leg(450, 5)}, 0},
      {"800 m at 2 %", {leg(800, 2)}, 0},
      {"two legs as one climb", {leg(300, 3), leg(300, 2.6), leg(100, -1)}, 1},
      {"split by a sprint", {leg(600, 3), {200, 3, "S", true}, leg(600, 3)}, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(PF::climbs(c.legs).size(), c.climbs) << c.name;
  auto found = PF::climbs({leg(200, 0), leg(600, 3), leg(200, 0)});
  EXPECT_EQ(found[0], (PF::Climb{1, 200, 800, 18}));
}

TEST(ProfileFitterSprints, FlatStraightFinishComesFirstAndSpansKeepTheirSpacing) {
  auto spans = PF::sprintSpans({leg(5000, 0)}, rectangle(), 5, 3, 200);
  EXPECT_EQ(spans, (std::vector<Span>{{400, 600}, {1650, 1850}, {4800, 5000}}));
  EXPECT_EQ(PF::sprintSpans({leg(5000, 0)}, rectangle(), 5, 1, 200), (std::vector<Span>{{4800, 5000}}));
}

TEST(ProfileFitterSprints, ShortLapsAndThinDrawingsGetNone) {
  EXPECT_TRUE(PF::sprintSpans({leg(600, 0)}, rectangle(), 5, 1, 200).empty());
  EXPECT_TRUE(PF::sprintSpans({leg(5000, 0)}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 5, 1, 200).empty());
  EXPECT_TRUE(PF::sprintSpans({leg(5000, 0)}, rectangle(), 5, 0, 200).empty());
}

TEST(ProfileFitterSprints, ASlopedFinishPassesOnlyTheRelaxedTest) {
  std::vector<Leg> legs;
  for (int k = 0; k < 24; ++k) legs.push_back(leg(100, 4)), legs.push_back(leg(100, -4));
  legs.push_back(leg(200, 3));
  EXPECT_EQ(PF::sprintSpans(legs, rectangle(), 5, 3, 200), (std::vector<Span>{{4800, 5000}}));
  // Near a climb nothing qualifies.
  std::vector<Leg> climbing{leg(4400, 0), leg(600, 4)};
  for (const auto& s : PF::sprintSpans(climbing, rectangle(), 5, 3, 200)) EXPECT_LT(s.upper, 4400 - 150);
}

TEST(ProfileFitterSprints, InsertingCutsLegsAndKeepsHeights) {
  std::vector<Leg> legs{leg(100, 2), leg(150, 4), leg(150, -3)};
  auto with = PF::insertSprints(legs, {{50, 300}}, {"Town sign"});
  ASSERT_EQ(with.size(), 3u);
  EXPECT_EQ(with[0], leg(50, 2));
  EXPECT_EQ(with[1].length, 250);
  EXPECT_TRUE(with[1].sprint);
  EXPECT_EQ(with[1].name, "Town sign");
  EXPECT_DOUBLE_EQ(with[1].grade, std::round((1 + 6 - 1.5) / 250 * 100 * 100) / 100);
  EXPECT_EQ(with[2], leg(100, -3));
  EXPECT_NEAR(PF::height(with, 300), PF::height(legs, 300), 0.01);
  EXPECT_NEAR(PF::totalLength(with), PF::totalLength(legs), 1e-9);

  auto two = PF::insertSprints({leg(5000, 0)}, {{400, 600}, {4800, 5000}}, {"First"});
  ASSERT_EQ(two.size(), 4u);
  EXPECT_EQ(two[1].name, "First");
  EXPECT_TRUE(two[3].sprint);
  EXPECT_FALSE(two[3].name.has_value());
  EXPECT_NEAR(PF::totalLength(two), 5000, 1e-9);
}

}  // namespace
}  // namespace tavik
