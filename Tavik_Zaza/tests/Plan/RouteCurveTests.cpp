#include <gtest/gtest.h>

#include <cmath>

#include "Tavik_Zaza/Plan/RouteCurve.h"

namespace tavik {
namespace {

// A square lap ridden clockwise on the screen: east, south, west, north.
const std::vector<Point2> square{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};

TEST(RouteCurve, DegenerateCurves) {
  RouteCurve none({}, 0);
  EXPECT_EQ(none.point(0.3), (Point2{0, 0}));
  EXPECT_EQ(none.heading(0.3), 0);
  EXPECT_EQ(none.tangent(0.3), (Point2{0, -1}));
  EXPECT_FALSE(none.nearest({1, 1}));
  EXPECT_TRUE(none.stretch(0, 1).empty());
  EXPECT_TRUE(none.beside(0, 1, 5).empty());
  EXPECT_EQ(none.branch(0, 1, {{3, 3}}), (std::vector<Point2>{{3, 3}}));
  EXPECT_EQ(none.segment(5), 0u);

  RouteCurve one({{5, 6}}, 0);
  EXPECT_EQ(one.cum, std::vector<double>{0});
  EXPECT_EQ(one.point(0.7), (Point2{5, 6}));
  EXPECT_FALSE(one.nearest({5, 6}));

  RouteCurve two({{0, 0}, {100, 0}}, 0);
  EXPECT_EQ(two.per, 800);
  EXPECT_EQ(two.pts.size(), 1601u);
}

TEST(RouteCurve, TurnsToTheStartLine) {
  RouteCurve c(square, 0.25);
  EXPECT_EQ(c.per, 400);
  EXPECT_EQ(c.rotation, 400);
  EXPECT_EQ(c.pts.size(), 1601u);
  EXPECT_EQ(c.pts[0], square[1]);
  EXPECT_EQ(c.pts.back(), c.pts.front());
  EXPECT_EQ(c.segment(0), 1u);
  EXPECT_EQ(RouteCurve(square, 1.25).pts, c.pts);
  EXPECT_EQ(RouteCurve(square, -0.25).rotation, 0);
  EXPECT_EQ(RouteCurve(square, NAN).rotation, 0);
  EXPECT_EQ(RouteCurve(square, 1e300).rotation, 0);

  std::vector<Point2> many;
  for (int i = 0; i < 321; ++i)
    many.push_back({1000 * std::cos(i * 2 * M_PI / 321), 1000 * std::sin(i * 2 * M_PI / 321)});
  RouteCurve big(many, 0);
  EXPECT_EQ(big.per, 4);
  EXPECT_EQ(big.pts.size(), 1285u);
}

TEST(RouteCurve, AnswersPositionsAndDirections) {
  RouteCurve c(square, 0);
  EXPECT_EQ(c.point(1), c.point(0));
  Point2 a = c.point(-0.25), b = c.point(0.75);
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  struct Case {
    double u;
    double heading;
  } cases[] = {{0.125, 90}, {0.375, 180}, {0.625, 270}, {0.875, 0}};
  for (const auto& k : cases) {
    double h = c.heading(k.u);
    EXPECT_NEAR(std::min(std::fabs(h - k.heading), 360 - std::fabs(h - k.heading)), 0, 2) << k.u;
  }
  // The right of a clockwise lap is its inside.
  Point2 right = c.beside(0.12, 0.13, 7).front();
  Point2 on = c.stretch(0.12, 0.13).front();
  EXPECT_NEAR(right.y - on.y, 7, 0.5);
  EXPECT_NEAR(c.beside(0.12, 0.13, -7).front().y - on.y, -7, 0.5);

  auto nearest = c.nearest(c.pts[0]);
  ASSERT_TRUE(nearest);
  EXPECT_EQ(nearest->u, 0);
  EXPECT_EQ(nearest->sample, 0u);
}

TEST(RouteCurve, TakesStretchesOverTheStartLine) {
  RouteCurve c(square, 0);
  auto over = c.stretch(0.9, 0.1);
  ASSERT_GT(over.size(), 2u);
  EXPECT_EQ(over.front(), c.point(0.9));
  EXPECT_EQ(over.back(), c.point(0.1));
  EXPECT_EQ(c.stretch(0.5, 0.5), (std::vector<Point2>{c.point(0.5)}));
  auto whole = c.stretch(-1, 2);
  EXPECT_EQ(whole.size(), c.pts.size());
  auto branch = c.branch(0.1, 0.3, {{800, 300}});
  EXPECT_EQ(branch.front(), c.point(0.1));
  EXPECT_EQ(branch.back(), c.point(0.3));
}

}  // namespace
}  // namespace tavik
