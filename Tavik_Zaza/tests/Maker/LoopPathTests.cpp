#include <gtest/gtest.h>

#include <cmath>

#include "Tavik_Zaza/Maker/LoopPath.h"
#include "Tavik_Zaza/Maker/MapMakerError.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"
#include "TrackFixtures.h"

namespace tavik {
namespace {

TrackAnalysis analysed(const std::vector<Point2>& points,
                       const std::vector<std::optional<double>>& ele = {}) {
  return TrackAnalysis(fixtures::track(points, ele), fixtures::frame);
}

std::string failure(const TrackAnalysis& a, WayBack way, std::optional<std::vector<Point2>> roads = {}) {
  try {
    LoopPath lap(a, way, roads);
  } catch (const MapMakerError& e) {
    return e.description();
  }
  return "";
}

TEST(WayBack, ReadsAndWritesItsRawStrings) {
  EXPECT_EQ(WayBackText::wayBack("same"), WayBack::sameWay);
  EXPECT_EQ(WayBackText::wayBack("loop"), WayBack::asRecorded);
  EXPECT_EQ(WayBackText::wayBack("roads"), WayBack::byRoads);
  EXPECT_EQ(WayBackText::wayBack("straight"), WayBack::straight);
  EXPECT_FALSE(WayBackText::wayBack("Same").has_value());
  for (auto way : WayBackText::allCases) EXPECT_EQ(WayBackText::wayBack(WayBackText::rawValue(way)), way);
}

TEST(LoopPath, SameWayGoesOutToTheEndAndBack) {
  auto points = fixtures::line(500, 10);
  std::vector<std::optional<double>> ele(points.size(), 100.0);
  auto a = analysed(points, ele);
  const std::size_t count = a.path.size();
  LoopPath lap(a, WayBack::sameWay);
  ASSERT_EQ(lap.path.size(), 2 * count - 2);
  EXPECT_EQ(lap.turn, count - 1);
  EXPECT_TRUE(lap.retraced);
  for (std::size_t i = 0; i < lap.path.size(); ++i) EXPECT_EQ(lap.recorded[i], i < count) << i;
  EXPECT_EQ(lap.path[count], a.path[count - 2]);
  EXPECT_EQ(lap.path.back(), a.path[1]);
  EXPECT_EQ(lap.ele.back(), a.ele[1]);  // the return repeats the heights of the points it repeats
}

TEST(LoopPath, SameWayOnAnOutAndBackTurnsAtTheTurn) {
  auto a = analysed(fixtures::outAndBack(2000, 10));
  ASSERT_EQ(a.shape, TrackAnalysis::Shape::outAndBack);
  LoopPath lap(a, WayBack::sameWay);
  EXPECT_EQ(lap.turn, a.turn);
  EXPECT_EQ(lap.path.size(), 2 * *a.turn);
}

TEST(LoopPath, ByRoadsNeedsARouteAndJoinsItWithoutHeights) {
  auto points = fixtures::line(1000, 10);
  std::vector<std::optional<double>> ele(points.size(), 50.0);
  auto a = analysed(points, ele);
  EXPECT_EQ(failure(a, WayBack::byRoads), "No way back by the roads was found.");
  EXPECT_EQ(failure(a, WayBack::byRoads, std::vector<Point2>{{0, 0}}), "No way back by the roads was found.");

  LoopPath lap(a, WayBack::byRoads, std::vector<Point2>{{1000, 300}, {0, 300}});
  const std::size_t count = a.path.size();
  ASSERT_EQ(lap.path.size(),
            count + 60 + 200 + 60 - 1);  // 1.6 km in 5 m steps, its first point the lap's last
  for (std::size_t i = count; i < lap.path.size(); ++i) {
    EXPECT_FALSE(lap.recorded[i]);
    EXPECT_FALSE(lap.ele[i].has_value());
  }
  EXPECT_FALSE(lap.turn.has_value());
  // The join ends short of the start: no point doubles it.
  for (std::size_t i = count; i < lap.path.size(); ++i)
    EXPECT_GT(plane::distance(lap.path[i], lap.path[0]), 2.5);
  EXPECT_LT(plane::distance(lap.path.back(), lap.path[0]), 5.01);
}

TEST(LoopPath, StraightJoinCutsIntoFiveMetreSteps) {
  auto a = analysed(fixtures::circle(1000, 10, 0.9));
  LoopPath lap(a, WayBack::straight);
  const std::size_t count = a.path.size();
  double gap = plane::distance(a.path.back(), a.path.front());
  auto steps = static_cast<std::size_t>(std::round(gap / 5));
  EXPECT_EQ(lap.path.size(), count + steps - 1);
  EXPECT_FALSE(lap.retraced);
  EXPECT_EQ(lap.startIndex(), 0u);
}

TEST(LoopPath, TooShortLapsFail) {
  auto a = analysed(fixtures::line(40, 5));
  a.path.resize(4);  // out and back gives 6 points
  a.ele.resize(4);
  EXPECT_EQ(failure(a, WayBack::sameWay), "The track is too short to make a lap.");
}

TEST(LoopPath, RetraceTestNeedsEightyPercentAlongTheOther) {
  auto b = fixtures::line(1000, 5);
  EXPECT_TRUE(LoopPath::retraces(fixtures::line(500, 50, {0, 15}), b));
  EXPECT_FALSE(LoopPath::retraces(fixtures::line(500, 50, {0, 25}), b));
  EXPECT_FALSE(LoopPath::retraces(fixtures::line(80, 10), b));  // 8 dense points only
  auto half = fixtures::line(1000, 10, {500, 0});               // half of it beside b
  EXPECT_FALSE(LoopPath::retraces(half, b));
}

// A lap that rides y = 0 eastwards, swings south and back, then rides 5 m
// beside part of its first stretch for 50 points.
std::vector<Point2> secondPassLap() {
  auto lap = fixtures::line(495, 5);                               // 0 … 99
  for (double y = 5; y <= 300; y += 5) lap.push_back({500, y});    // south
  for (double x = 495; x >= 0; x -= 5) lap.push_back({x, 305});    // west
  for (double y = 300; y >= 100; y -= 5) lap.push_back({-5, y});   // north
  for (double x = 0; x < 100; x += 5) lap.push_back({x, 100});     // east
  for (double y = 95; y >= 10; y -= 5) lap.push_back({100, y});    // north towards the first stretch
  for (int k = 0; k < 50; ++k) lap.push_back({100 + 5.0 * k, 5});  // the second pass
  for (double y = 10; y <= 200; y += 5) lap.push_back({350, y});   // away south
  return lap;
}

TEST(LoopPath, SnapPullsASecondPassOntoTheFirst) {
  std::vector<Point2> hundred = fixtures::line(495, 5);
  hundred.push_back({0, 5});
  auto unchanged = hundred;
  EXPECT_EQ(hundred.size(), 101u);
  hundred.pop_back();
  EXPECT_FALSE(LoopPath::snapRetraced(hundred));
  EXPECT_EQ(hundred.size(), 100u);

  auto lap = secondPassLap();
  const auto before = lap;
  ASSERT_TRUE(LoopPath::snapRetraced(lap));
  std::size_t first = 0;
  while (!(before[first] == Point2{105, 5})) ++first;
  // Arriving square to it, the pass's first point runs another way; from the
  // next it eases in over four points, then lies on the first stretch.
  EXPECT_EQ(lap[first - 1], before[first - 1]);
  EXPECT_NEAR(lap[first].y, 3.75, 1e-9);
  EXPECT_NEAR(lap[first + 1].y, 2.5, 1e-9);
  EXPECT_NEAR(lap[first + 2].y, 1.25, 1e-9);
  EXPECT_NEAR(lap[first + 25].y, 0, 1e-9);
  EXPECT_NEAR(lap[first + 48].y, 3.75, 1e-9);
  EXPECT_EQ(lap[150], before[150]);  // far from both passes
}

TEST(LoopPath, StartsFourPercentInOnARetracedLap) {
  auto a = analysed(fixtures::line(5000, 10));
  LoopPath lap(a, WayBack::sameWay);
  EXPECT_EQ(lap.startIndex(), 50u);  // 250 m in on a 10 km lap
  auto shortLap = LoopPath(analysed(fixtures::line(500, 10)), WayBack::sameWay);
  EXPECT_EQ(shortLap.startIndex(), 8u);  // 4 % of 1 km is 40 m
}

TEST(LoopPath, DouglasPeuckerKeepsCornersOnly) {
  std::vector<Point2> l{{0, 0}, {5, 0.1}, {10, 0}, {10, 10}, {10, 20}};
  EXPECT_EQ(LoopPath::douglasPeucker(l, 0.5), (std::vector<std::size_t>{0, 2, 4}));
  EXPECT_EQ(LoopPath::douglasPeucker(l, 0.05), (std::vector<std::size_t>{0, 1, 2, 4}));
  EXPECT_EQ(LoopPath::douglasPeucker({{0, 0}, {1, 1}}, 1), (std::vector<std::size_t>{0, 1}));
}

TEST(LoopPath, ControlPointsFillLongStraights) {
  LoopPath lap(analysed(fixtures::line(1000, 10)), WayBack::sameWay);
  auto points = lap.controlPoints(0, 2, 15000);
  ASSERT_GT(points.size(), 5u);
  EXPECT_EQ(points.front(), lap.path.front());
  for (std::size_t i = 0; i < points.size(); ++i)
    EXPECT_LE(plane::distance(points[i], points[(i + 1) % points.size()]), 200.0 + 1e-6);
  // A limit below what the tolerance keeps relaxes the tolerance until met.
  LoopPath wiggly(analysed(fixtures::circle(3000, 10)), WayBack::asRecorded);
  EXPECT_LE(wiggly.controlPoints(0, 0.01, 20).size(), 20u + 20u * 2);
}

TEST(LoopPath, ControlPointsRefuseParametersThatNeverEnd) {
  LoopPath lap(analysed(fixtures::circle(1000, 10)), WayBack::asRecorded);
  EXPECT_THROW(lap.controlPoints(0, 0, 10), LoopPath::BadParameter);
  EXPECT_THROW(lap.controlPoints(0, -1, 10), LoopPath::BadParameter);
  EXPECT_THROW(lap.controlPoints(0, 2, 0), LoopPath::BadParameter);
  EXPECT_NO_THROW(lap.controlPoints(0, 2, 1));
}

TEST(LoopPath, TightestBendIsTheSmallestCircumradiusClamped) {
  LoopPath lap(analysed(fixtures::line(500, 10)), WayBack::sameWay);
  auto ring = [](double radius) {
    std::vector<Point2> out;
    for (int k = 0; k < 20; ++k) {
      double a = k * 2 * std::numbers::pi / 20;
      out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
  };
  struct Case {
    double radius;
    double bend;
  };
  for (auto c : {Case{10, 10}, Case{5, 8}, Case{40, 16}}) {
    lap.path = ring(c.radius);
    EXPECT_EQ(lap.tightestBend(), c.bend) << c.radius;
  }
  lap.path.resize(10);
  EXPECT_EQ(lap.tightestBend(), 16);
}

}  // namespace
}  // namespace tavik
