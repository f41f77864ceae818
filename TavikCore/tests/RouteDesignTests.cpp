#include "TavikCore/Courses/RouteDesign.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavik {
namespace {

const std::vector<Point2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

bool finite(Point2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

TEST(RouteDesign, CatmullRomSampleCounts) {
  struct Case {
    std::vector<Point2> pts;
    bool closed;
    std::int64_t samples;
    std::size_t count;
  };
  const Case cases[] = {
      {{}, false, 10, 0},     {{{3, 4}}, true, 10, 1}, {{{0, 0}, {1, 0}}, false, 10, 11},
      {square, true, 8, 16},   // below five a span gives four
      {square, true, 16, 16},  // four a span stays four
      {square, true, 20, 20}, {square, false, 30, 31}, {square, true, -3, 16},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(RouteDesign::catmullRom(k.pts, k.closed, k.samples).size(), k.count) << k.samples;
  }
  auto open = RouteDesign::catmullRom({{0, 0}, {1, 0}}, false, 10);
  EXPECT_EQ(open.back(), (Point2{1, 0}));
  EXPECT_EQ(open.front(), (Point2{0, 0}));
  EXPECT_NEAR(open[5].x, 0.5, 1e-12);
}

TEST(RouteDesign, CurvePassesThroughItsControlPoints) {
  auto curve = RouteDesign::catmullRom(square, true, 40);
  ASSERT_EQ(curve.size(), 40u);
  for (std::size_t i = 0; i < square.size(); ++i) {
    EXPECT_NEAR(curve[i * 10].x, square[i].x, 1e-12);
    EXPECT_NEAR(curve[i * 10].y, square[i].y, 1e-12);
  }
}

// Samples of the centripetal curve worked out separately for a lopsided
// quadrilateral, where uniform or chordal knots would give other points.
TEST(RouteDesign, CentripetalSamplesOfALopsidedLoop) {
  auto curve = RouteDesign::catmullRom({{0, 0}, {4, 0}, {4, 1}, {0, 3}}, true, 16);
  ASSERT_EQ(curve.size(), 16u);
  struct Case {
    std::size_t index;
    Point2 point;
  };
  for (const Case& k :
       {Case{1, {0.8235571585149869, -0.32355715851498695}},
        Case{2, {2.0653841409022107, -0.39871747423554393}},
        Case{6, {4.1592418234285145, 0.4605108163246464}}, Case{10, {2.0646022612857395, 2.398875481022778}},
        Case{13, {-0.2827982858318852, 2.4784072381927116}}}) {
    EXPECT_NEAR(curve[k.index].x, k.point.x, 1e-12) << k.index;
    EXPECT_NEAR(curve[k.index].y, k.point.y, 1e-12) << k.index;
  }
}

TEST(RouteDesign, RepeatedControlPointsGiveFinitePoints) {
  std::vector<Point2> pts{{0, 0}, {0, 0}, {1, 1}, {1, 1}, {2, 0}};
  auto curve = RouteDesign::catmullRom(pts, true, 50);
  for (Point2 p : curve) EXPECT_TRUE(finite(p));
  EXPECT_EQ(curve[0], (Point2{0, 0}));  // the first sample of a span between equal points is that point
  auto coincide = RouteDesign::catmullRom({{2, 2}, {2, 2}, {2, 2}}, false, 12);
  for (Point2 p : coincide) EXPECT_EQ(p, (Point2{2, 2}));
}

TEST(RouteDesign, LoopPolylineStartsAtItsStartAndClosesOnIt) {
  RouteDesign d;
  d.points = square;
  d.startAt = 0.25;
  auto curve = RouteDesign::catmullRom(square, true, 400);
  Polyline line = d.polyline(400);
  ASSERT_EQ(line.pts.size(), 401u);
  EXPECT_EQ(line.pts.front(), curve[100]);
  EXPECT_EQ(line.pts.back(), curve[100]);
  ASSERT_EQ(line.cum.size(), 401u);
  EXPECT_EQ(line.cum[0], 0);
  EXPECT_NEAR(line.cum.back(), 4, 0.5);
  d.isLoop = false;
  EXPECT_EQ(d.polyline(400).pts.size(), 3 * 133u + 1);
}

TEST(RouteDesign, PointClampsTheFraction) {
  RouteDesign d;
  d.points = {{0, 0}, {10, 0}};
  d.isLoop = false;
  Polyline line = d.polyline(10);
  EXPECT_EQ(RouteDesign::point(line, -1), (Point2{0, 0}));
  EXPECT_EQ(RouteDesign::point(line, 2), (Point2{10, 0}));
  EXPECT_NEAR(RouteDesign::point(line, 0.25).x, 2.5, 1e-9);
  EXPECT_EQ(RouteDesign::point(Polyline{{{4, 5}}, {0}}, 0.7), (Point2{4, 5}));
  EXPECT_EQ(RouteDesign::point(Polyline{}, 0.5), (Point2{0, 0}));
}

TEST(RouteDesign, BranchRunsFromJunctionToJunction) {
  RouteDesign d;
  d.points = square;
  Polyline line = d.polyline(400);
  SplitDesign split{0.1, 0.4, {{0.5, 0.5}}, {}, std::nullopt, {}};
  auto branch = d.branch(split, line);
  ASSERT_EQ(branch.size(), 2 * 250u + 1);
  EXPECT_EQ(branch.front(), RouteDesign::point(line, 0.1));
  EXPECT_EQ(branch.back(), RouteDesign::point(line, 0.4));
  EXPECT_EQ(RouteDesign::catmullRomOpen({{0, 0}, {1, 0}, {2, 0}}).size(), 2 * 36u + 1);
}

TEST(RouteDesign, RoadNameWrapsAroundTheLap) {
  RouteDesign d;
  EXPECT_FALSE(d.roadName(0.5));
  d.streets = {{0.1, "A"}, {0.6, "B"}};
  struct Case {
    double fraction;
    const char* name;
  };
  for (const Case& k : {Case{0.05, "B"}, Case{0.1, "A"}, Case{0.7, "B"}, Case{1.05, "B"}, Case{-0.5, "A"}}) {
    EXPECT_EQ(d.roadName(k.fraction), k.name) << k.fraction;
  }
}

TEST(RouteDesign, DerivedValues) {
  EXPECT_EQ(Leg::down(500, 4).grade, -4);
  EXPECT_EQ(Leg::down(500, -4).grade, -4);
  EXPECT_EQ(Leg::sprint(200, "Line").kind, Leg::Kind::sprint);

  RouteDesign d;
  EXPECT_TRUE(d.allowedTimes().empty());
  EXPECT_FALSE(d.keepsTime());
  d.theme = MapTheme{};
  d.theme->timesOfDay = {TimeOfDay::night};
  d.theme->weathers = {Weather::rain};
  EXPECT_EQ(d.allowedTimes(), std::vector<TimeOfDay>{TimeOfDay::night});
  EXPECT_EQ(d.allowedWeather(), std::vector<Weather>{Weather::rain});
  d.routeTimes = {TimeOfDay::day};
  EXPECT_EQ(d.allowedTimes(), std::vector<TimeOfDay>{TimeOfDay::day});
  EXPECT_TRUE(d.keepsTime());

  EXPECT_TRUE(d.allows(Biome::mars));
  d.lockedTo = {Biome::coast};
  EXPECT_FALSE(d.allows(Biome::mars));
  EXPECT_FALSE(d.notForRacing().racing);
  EXPECT_TRUE(d.racing);

  d.dataLo = {100, 200};
  d.dataSize = 50;
  EXPECT_EQ(d.unit({150, 300}), (Point2{1, 2}));
}

TEST(RouteDesign, SceneryTitleJoinsTheLockedBiomes) {
  RouteDesign d;
  EXPECT_FALSE(d.sceneryTitle());
  d.lockedTo = {Biome::coast};
  EXPECT_EQ(d.sceneryTitle(), "Coast");
  d.lockedTo = {Biome::coast, Biome::forest};
  EXPECT_EQ(d.sceneryTitle(), "Coast and Forest");
  d.lockedTo = {Biome::coast, Biome::forest, Biome::mars};
  EXPECT_EQ(d.sceneryTitle(), "Coast, Forest and Mars");
}

}  // namespace
}  // namespace tavik
