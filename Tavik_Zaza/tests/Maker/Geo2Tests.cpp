#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/Maker/OSMGeo.h"
#include "Tavik_Zaza/Maker/OSMRandom.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"
#include "Tavik_Zaza/Maker/SegmentIndex.h"

namespace tavik {
namespace {

using Points = Geo2::Points;

void expectNear(Point2 a, Point2 b, double tolerance = 1e-9) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST(Geo2Simplify, DropsPointsAtTheToleranceAndKeepsThoseBeyond) {
  EXPECT_EQ(Geo2::simplify({{0, 0}, {1, 0}, {2, 0}}, 0), (Points{{0, 0}, {2, 0}}));
  EXPECT_EQ(Geo2::simplify({{0, 0}, {5, 1}, {10, 0}}, 1), (Points{{0, 0}, {10, 0}}));
  EXPECT_EQ(Geo2::simplify({{0, 0}, {5, 1.000001}, {10, 0}}, 1), (Points{{0, 0}, {5, 1.000001}, {10, 0}}));
  EXPECT_EQ(Geo2::simplify({{0, 0}, {1, 1}}, 5), (Points{{0, 0}, {1, 1}}));
}

TEST(Geo2Simplify, RingsDropTheirClosingRepeatAndKeepTheirStart) {
  Points square{{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  EXPECT_EQ(Geo2::simplifyRing(square, 0.5), (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  Points four{{0, 0}, {10, 0.1}, {10, 10}, {0, 10}, {0, 0}};
  EXPECT_EQ(Geo2::simplifyRing(four, 5), (Points{{0, 0}, {10, 0.1}, {10, 10}, {0, 10}}));
}

TEST(Geo2Rings, AreaAndTurning) {
  Points cw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_EQ(Geo2::signedArea(cw), 1);
  EXPECT_EQ(Geo2::area({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1);
  EXPECT_EQ(Geo2::signedArea({{0, 0}, {1, 1}}), 0);
  EXPECT_EQ(Geo2::anticlockwise(cw), (Points{{0, 1}, {1, 1}, {1, 0}, {0, 0}}));
  Points acw{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  EXPECT_EQ(Geo2::anticlockwise(acw), acw);
  EXPECT_EQ(Geo2::anticlockwise({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}), acw);
}

TEST(Geo2Rings, JoinsPiecesIntoClosedRings) {
  Points upper, lower;
  for (int k = 0; k <= 10; ++k) {
    double a = std::numbers::pi * k / 10;
    upper.push_back({100 * std::cos(a), -100 * std::sin(a)});
    lower.push_back({100 * std::cos(a), 100 * std::sin(a)});  // the other half, in the opposite direction
  }
  auto joined = Geo2::rings({upper, lower});
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].size(), 20u);

  Points gap19{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 19}};
  Points gap21{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 21}};
  EXPECT_EQ(Geo2::rings({gap19}).size(), 1u);
  EXPECT_TRUE(Geo2::rings({gap21}).empty());
  EXPECT_TRUE(Geo2::rings({{{0, 0}, {1, 0}, {0, 0}}}).empty());  // closed with 2 points left
  EXPECT_TRUE(Geo2::rings({{{0, 0}}}).empty());
}

TEST(Geo2Bounds, IgnoresNotANumberAndIsInvertedWhenEmpty) {
  auto b = Geo2::bounds({{1, 5}, {std::nan(""), -2}, {3, std::nan("")}});
  EXPECT_EQ(b.lo, (Point2{1, -2}));
  EXPECT_EQ(b.hi, (Point2{3, 5}));
  auto empty = Geo2::bounds({});
  EXPECT_GT(empty.lo.x, empty.hi.x);
}

TEST(Geo2Clip, CutsLinesIntoPiecesInsideTheBox) {
  Point2 lo{0, 0}, hi{10, 10};
  auto twice = Geo2::clip({{-5, 5}, {5, 5}, {5, 15}, {8, 15}, {8, 5}, {15, 5}}, lo, hi);
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice[0], (Points{{0, 5}, {5, 5}, {5, 10}}));
  EXPECT_EQ(twice[1], (Points{{8, 10}, {8, 5}, {10, 5}}));
  EXPECT_EQ(Geo2::clip({{0, 0}, {10, 0}}, lo, hi), (std::vector<Points>{{{0, 0}, {10, 0}}}));
  EXPECT_EQ(Geo2::clip({{-5, 5}, {5, -5}}, lo, hi), (std::vector<Points>{{{0, 0}, {0, 0}}}));
  EXPECT_TRUE(Geo2::clip({{-5, -5}, {-1, -1}}, lo, hi).empty());
}

TEST(Geo2Clip, CutsRingsToTheBox) {
  Point2 lo{0, 0}, hi{10, 10};
  EXPECT_TRUE(Geo2::clipRing({{20, 20}, {30, 20}, {30, 30}}, lo, hi).empty());
  Points inside{{1, 1}, {9, 1}, {9, 9}};
  EXPECT_EQ(Geo2::clipRing(inside, lo, hi), inside);
  auto cut = Geo2::clipRing({{-10, -10}, {20, -10}, {20, 20}, {-10, 20}}, lo, hi);
  EXPECT_DOUBLE_EQ(Geo2::area(cut), 100);
}

TEST(Geo2Measures, ContainsEdgeDistanceLengthCentroidDensify) {
  Points square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(Geo2::contains(square, {5, 5}));
  EXPECT_FALSE(Geo2::contains(square, {15, 5}));
  EXPECT_FALSE(Geo2::contains({}, {0, 0}));
  EXPECT_DOUBLE_EQ(Geo2::edgeDistance(square, {5, 3}), 3);
  EXPECT_DOUBLE_EQ(Geo2::edgeDistance(square, {-3, -4}), 5);
  EXPECT_EQ(Geo2::edgeDistance({}, {0, 0}), std::numeric_limits<double>::max());
  EXPECT_DOUBLE_EQ(Geo2::length({{0, 0}, {3, 4}, {3, 10}}), 11);
  expectNear(Geo2::centroid(square), {5, 5});
  expectNear(Geo2::centroid({{0, 0}, {2, 0}, {4, 0}}), {2, 0});
  EXPECT_EQ(Geo2::centroid({}), (Point2{0, 0}));
  auto dense = Geo2::densify({{0, 0}, {10, 0}, {10, 0}, {10, 3}}, 4);
  Points expected{{0, 0}, {10.0 / 3, 0}, {20.0 / 3, 0}, {10, 0}, {10, 0}, {10, 3}};
  ASSERT_EQ(dense.size(), expected.size());  // the repeated point stays repeated
  for (std::size_t i = 0; i < dense.size(); ++i) expectNear(dense[i], expected[i]);
  EXPECT_THROW(Geo2::densify(dense, 0), std::invalid_argument);
}

TEST(Geo2Hull, KeepsOnlyTheCorners) {
  Points points{{5, 5}, {10, 10}, {0, 10}, {5, 0}, {0, 0}, {10, 0}, {10, 5}, {0, 5}};
  auto hull = Geo2::convexHull(points);
  EXPECT_EQ(hull, (Points{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_GT(Geo2::signedArea(hull), 0);
  EXPECT_EQ(Geo2::convexHull({{2, 2}, {1, 1}}), (Points{{1, 1}, {2, 2}}));
}

TEST(Geo2Box, LeastAreaRectangleAlongTheLongSide) {
  const double a = std::numbers::pi / 6;
  Point2 u{std::cos(a), std::sin(a)}, v{-u.y, u.x};
  Points rect;
  for (auto [s, t] : {std::pair{-5.0, -2.0}, {5.0, -2.0}, {5.0, 2.0}, {-5.0, 2.0}})
    rect.push_back(Point2{100, 50} + u * s + v * t);
  auto box = Geo2::orientedBox(rect);
  EXPECT_NEAR(box.half.x, 5, 1e-9);
  EXPECT_NEAR(box.half.y, 2, 1e-9);
  EXPECT_NEAR(std::abs(plane::dot(box.axis, u)), 1, 1e-9);
  expectNear(box.centre, {100, 50});
  auto corners = box.corners();
  EXPECT_LE(Geo2::signedArea(corners), 0);
  EXPECT_NEAR(Geo2::area(corners), 40, 1e-9);

  auto single = Geo2::orientedBox({{3, 4}});
  EXPECT_EQ(single, (Geo2::OrientedBox{{3, 4}, {1, 0}, {1, 1}}));
}

TEST(Geo2Offset, MitresCornersAndHairpins) {
  auto corner = Geo2::offset({{0, 0}, {10, 0}, {10, 10}}, 1);
  // Left of travel on the map is y − 1 going east.
  expectNear(corner[0], {0, -1});
  expectNear(corner[1], {11, -1});
  EXPECT_NEAR(plane::distance(corner[1], {10, 0}), std::sqrt(2.0), 1e-12);
  auto hairpin = Geo2::offset({{0, 0}, {10, 0}, {0, 0}}, 1);
  expectNear(hairpin[1], {10, -1});
  EXPECT_EQ(Geo2::offset({{1, 1}}, 5), (Points{{1, 1}}));
}

TEST(Geo2Triangulate, ClipsEarsAndFansWhatIsLeft) {
  Points l{{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};  // an L, notch at (10..20, 10..20)
  auto tris = Geo2::triangulate(l);
  ASSERT_EQ(tris.size(), 12u);
  double total = 0;
  for (std::size_t t = 0; t < tris.size(); t += 3) {
    Points tri{l[tris[t]], l[tris[t + 1]], l[tris[t + 2]]};
    total += Geo2::area(tri);
    Point2 centre = Geo2::centroid(tri);
    EXPECT_FALSE(centre.x > 10 && centre.y > 10) << "covers the notch";
  }
  EXPECT_DOUBLE_EQ(total, 300);
  EXPECT_EQ(Geo2::triangulate({{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
            (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(Geo2::triangulate({{0, 0}, {1, 0}, {0, 1}}), (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_TRUE(Geo2::triangulate({{0, 0}, {1, 0}}).empty());
}

TEST(SegmentIndex, FindsTheNearestLinePointStrictlyWithinTheDistance) {
  SegmentIndex index({{{0, 0}, {100, 0}}, {{0, 50}, {100, 50}}}, 25, false);
  auto near = index.nearest({30, 10}, 40);
  ASSERT_TRUE(near.has_value());
  EXPECT_DOUBLE_EQ(near->distance, 10);
  EXPECT_EQ(near->point, (Point2{30, 0}));
  EXPECT_EQ(near->direction, (Point2{1, 0}));
  EXPECT_FALSE(index.nearest({30, 10}, 10).has_value());  // exactly at the distance
  EXPECT_FALSE(SegmentIndex({}, 25, false).nearest({0, 0}, 100).has_value());

  SegmentIndex closed({{{0, 0}, {100, 0}, {100, 100}}}, 25, true);
  EXPECT_DOUBLE_EQ(closed.nearest({40, 60}, 50)->distance, std::sqrt(200.0));  // the closing segment
}

TEST(SegmentIndex, AFarPointIsAnsweredByTheWholeScan) {
  SegmentIndex index({{{0, 0}, {10, 0}}}, 50, false);
  auto far = index.nearest({10000, 0}, 20000);
  ASSERT_TRUE(far.has_value());
  EXPECT_DOUBLE_EQ(far->distance, 9990);
}

TEST(SegmentIndex, LeavesOutSegmentsBeyondTheGridAndRefusesBadCells) {
  SegmentIndex index({{{0, 0}, {1e300, 0}}, {{std::nan(""), 0}, {1, 1}}, {{5, 5}, {6, 5}}}, 10, false);
  EXPECT_EQ(index.segments.size(), 1u);
  SegmentIndex noCell({{{0, 0}, {10, 0}}}, 0, false);
  EXPECT_FALSE(noCell.nearest({0, 0}, 10).has_value());
  EXPECT_FALSE(index.nearest({std::nan(""), 0}, 10).has_value());
  EXPECT_FALSE(index.nearest({5, 5}, std::nan("")).has_value());
}

TEST(OSMRandom, IsSplitMix64WithUnitAndBoundedDraws) {
  OSMRandom a(42), b(42);
  EXPECT_EQ(a.state, 42 + 0x9E3779B97F4A7C15ULL);
  OSMRandom zero(0);
  EXPECT_EQ(zero.next(), 0x6E789E6AA1B965F4ULL);  // SplitMix64 from state 2 × golden
  double u = a.unit();
  EXPECT_GE(u, 0);
  EXPECT_LT(u, 1);
  EXPECT_EQ(u, static_cast<double>(b.next() >> 11) * 0x1.0p-53);
  std::vector<int> list{1, 2, 3};
  for (int k = 0; k < 50; ++k) EXPECT_TRUE(a.element(list).has_value());
  EXPECT_FALSE(a.element(std::vector<int>{}).has_value());
}

TEST(OSMGeo, ProjectsLikeTheTrackFrame) {
  OSMGeo geo{{46.5, 7.5}};
  auto p = geo.point(46.51, 7.52);
  auto back = geo.latLon(p);
  EXPECT_NEAR(back.lat, 46.51, 1e-12);
  EXPECT_NEAR(back.lon, 7.52, 1e-12);
  EXPECT_NEAR(p.y, -0.01 * 110574, 1e-6);
}

}  // namespace
}  // namespace tavik
