#include <gtest/gtest.h>

#include <cmath>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikWorld/Route/RouteMap.h"

namespace tavik {
namespace {

RoutePolyline straight(int n, float dx = 5) {
  RoutePolyline l;
  for (int i = 0; i < n; ++i) {
    l.xz.push_back({static_cast<float>(i) * dx, 0});
    l.h.push_back(static_cast<float>(i));
  }
  l.length = 5.0 * (n - 1);
  return l;
}

TEST(RoutePolyline, SamplesClampAndInterpolate) {
  RoutePolyline l = straight(4);
  EXPECT_EQ(l.position(-3), (GroundPoint{0, 0}));
  EXPECT_EQ(l.position(99), (GroundPoint{15, 0}));
  EXPECT_EQ(l.position(7.5), (GroundPoint{7.5f, 0}));
  EXPECT_EQ(l.height(7.5), 1.5f);
  EXPECT_EQ(l.height(1e9), 3.0f);
  EXPECT_EQ(l.position(std::nan("")), (GroundPoint{0, 0}));
  RoutePolyline two = straight(2);
  EXPECT_EQ(two.position(2.5), (GroundPoint{2.5f, 0}));
  EXPECT_EQ(two.direction(0), (GroundPoint{1, 0}));
  EXPECT_EQ(two.right(0), (GroundPoint{0, 1}));
  RoutePolyline still = straight(3, 0);
  EXPECT_EQ(still.direction(5), (GroundPoint{0, -1}));
  EXPECT_EQ(still.right(5), (GroundPoint{1, 0}));
  EXPECT_EQ(RoutePolyline{}.position(3), (GroundPoint{0, 0}));
}

TEST(RouteMap, ReliefFlagIsClampedAndStrict) {
  EXPECT_EQ(RouteMap::reliefFrom("5"), 3);
  EXPECT_EQ(RouteMap::reliefFrom("0.5"), 1);
  EXPECT_EQ(RouteMap::reliefFrom("1.7"), 1.7);
  EXPECT_EQ(RouteMap::reliefFrom("abc"), 2);
  EXPECT_EQ(RouteMap::reliefFrom(" 2.5"), 2);
  EXPECT_EQ(RouteMap::reliefFrom("2.5x"), 2);
  EXPECT_EQ(RouteMap::reliefFrom(""), 2);
  EXPECT_EQ(RouteMap::reliefFrom(std::nullopt), 2);
}

TEST(RouteMap, LinesAreLookedUpByIdWithFallbacks) {
  RouteMap m;
  m.main = straight(3);
  m.branches[4] = straight(5);
  m.branches[1] = straight(6);
  m.extras = {straight(7)};
  m.lapForkCount = 2;
  EXPECT_EQ(&m.line(-1), &m.main);
  EXPECT_EQ(&m.line(-7), &m.main);
  EXPECT_EQ(&m.line(5), &m.branches[1]);
  EXPECT_EQ(&m.line(1000), &m.extras[0]);
  EXPECT_EQ(&m.line(1003), &m.main);
  m.lapForkCount = 0;
  EXPECT_EQ(&m.line(4), &m.branches[4]);
  EXPECT_EQ(&m.line(3), &m.main);
  std::vector<std::int64_t> ids;
  for (auto l : m.lines()) ids.push_back(l.id);
  EXPECT_EQ(ids, (std::vector<std::int64_t>{-1, 1, 4, 1000}));
  EXPECT_EQ(m.boundsLo(), m.lo);
  m.lo = {std::nanf(""), -3};
  m.worldLo = GroundPoint{-10, -1};
  EXPECT_EQ(m.boundsLo(), (GroundPoint{-10, -3}));
}

TEST(RouteMap, CrossingMeasures) {
  struct Case {
    float rise;
    bool bridge;
    float deck;
    float reach;
  };
  for (Case c : {Case{3, false, 37.8f, 42}, Case{10, true, 37.8f, 42}, Case{100, true, 144, 160},
                 Case{300, true, 288, 320}}) {
    RouteMap::Crossing x{{}, 0, 0, 1, 1 + c.rise};
    EXPECT_EQ(x.isBridge(), c.bridge) << c.rise;
    EXPECT_NEAR(x.deckHalf(), c.deck, 1e-3) << c.rise;
    EXPECT_NEAR(x.groundReach(), c.reach, 1e-3) << c.rise;
  }
}

TEST(RouteMap, PlacesCourseDistancesOnWrappingLapsAndForks) {
  RouteMap m;
  m.main = straight(201);  // 1000 m
  m.wraps = true;
  CourseFork f;
  f.id = 0;
  f.start = f.baseStart = 300;
  f.mainLength = 100;
  f.altLength = 300;
  f.tookAlt = true;
  Course course("c", "", CourseRequest{}, {}, {}, std::nullopt, UUID{});
  EXPECT_EQ(m.place(1000, course), (Course::Place{-1, 0}));
  EXPECT_EQ(m.place(1250, course), (Course::Place{-1, 250}));
  course.forks = {f};
  // Lap 0 is 200 m longer: 1000 lands 800 m into the main line.
  EXPECT_EQ(m.place(1000, course), (Course::Place{-1, 800}));
  EXPECT_EQ(m.place(450, course), (Course::Place{0, 150}));
  EXPECT_EQ(m.place(1250, course), (Course::Place{-1, 50}));
  // Frames on the main line wrap round its length.
  RouteMap::Frame a = m.frame(-1, -5), b = m.frame(-1, 995);
  EXPECT_EQ(a.pos, b.pos);
  // A map that does not wrap hands back the course's own forks.
  m.wraps = false;
  EXPECT_EQ(m.lapForks(course), course.forks);
}

TEST(RouteMap, FindsTheCrossingOfAFigureOfEight) {
  RoutePolyline l;
  const float pi = 3.14159265f;
  int n = 1200;
  for (int i = 0; i < n; ++i) {
    float t = 2 * pi * static_cast<float>(i) / static_cast<float>(n - 1);
    l.xz.push_back({400 * std::sin(t), 200 * std::sin(2 * t)});
    l.h.push_back(i < n / 2 ? 0.0f : 12.0f);
  }
  // Resample to 5 m spacing so the line keeps its contract.
  std::vector<GroundPoint> even = RouteMap::spread(l.xz, 0);
  float len = 0;
  for (std::size_t i = 1; i < l.xz.size(); ++i) len += (l.xz[i] - l.xz[i - 1]).length();
  auto count = static_cast<std::int64_t>(std::ceil(len / 5)) + 1;
  RoutePolyline line;
  line.xz = RouteMap::spread(l.xz, count);
  line.length = len;
  for (std::int64_t i = 0; i < count; ++i) line.h.push_back(i < count / 2 ? 0.0f : 12.0f);
  auto x = RouteMap::findCrossings(line);
  ASSERT_EQ(x.size(), 1u);
  EXPECT_NEAR(x[0].point.x, 0, 1);
  EXPECT_NEAR(x[0].point.z, 0, 1);
  EXPECT_EQ(x[0].lowHeight, 0);
  EXPECT_EQ(x[0].highHeight, 12);
  EXPECT_TRUE(x[0].isBridge());
  EXPECT_TRUE(RouteMap::findCrossings(straight(50)).empty());
}

class BuiltInRoute : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuiltInPacks::use(std::filesystem::path(TAVIK_CONTENT) / "Zaza"); }
};

TEST_F(BuiltInRoute, ShippedLoopBuildsAnEvenlySampledMap) {
  auto designs = BuiltInPacks::designs();
  ASSERT_FALSE(designs.empty());
  const RouteDesign& design = designs.front();
  auto lap = MapLap::of(design);
  const Course& course = lap->course();
  RouteMap m = RouteMap::build(course, design, 2.0);
  double L = course.totalLength;
  ASSERT_GT(L, 1000);
  EXPECT_EQ(m.main.xz.size(), static_cast<std::size_t>(std::ceil(L / 5)) + 1);
  EXPECT_EQ(m.main.h.size(), m.main.xz.size());
  EXPECT_EQ(m.relief, design.isTrueScale() ? 2.0 : 1.0);
  EXPECT_EQ(m.isLoop, design.isLoop);
  EXPECT_NEAR(m.scale * design.polyline(1600).cum.back(), L, 1e-6 * L);
  // Points stay about 5 m apart after rounding; heights follow the course.
  for (std::size_t i = 1; i + 1 < m.main.xz.size(); ++i) {
    float gap = (m.main.xz[i] - m.main.xz[i - 1]).length();
    EXPECT_NEAR(gap, 5, 1.0) << i;
  }
  EXPECT_EQ(m.main.h[0], 0);
  EXPECT_NEAR(m.main.h[100], (course.elevation(500) - course.elevation(0)) * 2.2, 1e-3);
  // A loop closes on itself; bounds hold every point and the centre is the
  // middle of the scaled design line.
  EXPECT_LT((m.main.position(L) - m.main.position(0)).length(), 10);
  for (GroundPoint p : m.main.xz) {
    EXPECT_GE(p.x, m.lo.x);
    EXPECT_LE(p.z, m.hi.z);
  }
  EXPECT_LT(std::abs(m.lo.x + m.hi.x), 0.5 * (m.hi.x - m.lo.x));
  EXPECT_TRUE(m.crossings.empty());
  EXPECT_TRUE(m.branches.empty());
  // Built twice, a map is the same.
  RouteMap again = RouteMap::build(course, design, 2.0);
  EXPECT_EQ(again.main.xz, m.main.xz);
}

TEST_F(BuiltInRoute, ForksGetBranchesThatLeaveAndRejoinTheMainLine) {
  RouteDesign design = BuiltInPacks::designs().front();
  design.id = "forked@test";
  design.metresPerUnit = 1.0;
  SplitDesign split;
  split.u0 = 0.2;
  split.u1 = 0.4;
  split.alt = {{2300, 1000}, {2350, 1300}};
  design.splits = {split};
  design.river = {{500, 500}, {545, 500}, {600, 560}};
  design.riverWidth = 12;
  auto lap = MapLap::of(design);
  ASSERT_EQ(lap->forks().size(), 1u);
  RouteMap m = RouteMap::build(lap->course(), design, 1.5);
  EXPECT_EQ(m.relief, 1.5);
  EXPECT_TRUE(m.wraps);
  EXPECT_EQ(m.lapForkCount, 1);
  const CourseFork& f = lap->forks()[0];
  ASSERT_EQ(m.branches.count(f.id), 1u);
  const RoutePolyline& b = m.branches.at(f.id);
  EXPECT_EQ(b.length, f.altLength);
  EXPECT_LT((b.position(0) - m.main.position(f.start)).length(), 0.01);
  EXPECT_LT((b.position(f.altLength) - m.main.position(f.start + f.mainLength)).length(), 6);
  if (f.altLength >= 150) EXPECT_NEAR(b.height(0), m.main.height(f.start), 1e-3);
  EXPECT_EQ(m.main.h[0], static_cast<float>(design.startHeight * 1.5));
  EXPECT_EQ(m.riverHalfWidth, 6);
  ASSERT_GE(m.river.size(), 3u);
  for (std::size_t i = 1; i < m.river.size(); ++i)
    EXPECT_LT((m.river[i] - m.river[i - 1]).length(), 40.0f);  // trunc(len / 20) pieces
}

}  // namespace
}  // namespace tavik
