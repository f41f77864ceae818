#include <gtest/gtest.h>

#include <cmath>

#include "TavikWorld/Route/RouteMap.h"

namespace tavik {
namespace {

std::vector<GroundPoint> line(int n) {
  std::vector<GroundPoint> p;
  for (int i = 0; i < n; ++i) p.push_back({static_cast<float>(i) * 5, 0});
  return p;
}

// Up along z = 0, a sharp turn, and back along z = 6.
std::vector<GroundPoint> uTurn(int leg) {
  std::vector<GroundPoint> p;
  for (int i = 0; i < leg; ++i) p.push_back({static_cast<float>(i) * 5, 0});
  for (int i = leg - 1; i >= 0; --i) p.push_back({static_cast<float>(i) * 5, 6});
  return p;
}

TEST(RouteShaping, RoundCornersLeavesShortAndStraightLinesAlone) {
  auto shortLine = uTurn(8);
  EXPECT_EQ(RouteMap::roundCorners(shortLine, 16, 0, 0), shortLine);
  auto straight = line(40);
  EXPECT_EQ(RouteMap::roundCorners(straight, 16, 3, 3), straight);
}

TEST(RouteShaping, HairpinOpensToTheMinimumRadiusAndPinsHold) {
  auto p = uTurn(30);
  auto out = RouteMap::roundCorners(p, 12, 3, 3);
  ASSERT_EQ(out.size(), p.size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(out[i], p[i]);
    EXPECT_EQ(out[out.size() - 1 - i], p[p.size() - 1 - i]);
  }
  for (auto q : out) EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.z));
}

TEST(RouteShaping, SpreadKeepsEndsAndSpacing) {
  std::vector<GroundPoint> p{{0, 0}, {1, 0}, {10, 0}};
  EXPECT_EQ(RouteMap::spread(p, 1), p);
  EXPECT_EQ(RouteMap::spread({{3, 3}}, 5), (std::vector<GroundPoint>{{3, 3}}));
  EXPECT_EQ(RouteMap::spread(p, 2), (std::vector<GroundPoint>{{0, 0}, {10, 0}}));
  auto even = RouteMap::spread(p, 11);
  ASSERT_EQ(even.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(even[i].x, i, 1e-5);
}

TEST(RouteShaping, LevelledEvensPassagesAlongButLeavesBridges) {
  EXPECT_EQ(RouteMap::levelled(line(2), {1, 2}), (std::vector<float>{1, 2}));
  // Out and back 4 m apart, 10 m different in height.
  auto p = uTurn(60);
  for (auto& q : p) q.z = q.z / 6 * 4;
  std::vector<float> h(p.size());
  for (std::size_t i = 0; i < p.size(); ++i) h[i] = i < 60 ? 0.0f : 10.0f;
  auto out = RouteMap::levelled(p, h);
  EXPECT_NEAR(out[20], out[99], 0.5f);
  EXPECT_NEAR(out[20], 5, 1.0f);

  // Two roads crossing at right angles.
  auto cross = [](float high) {
    std::vector<GroundPoint> q;
    std::vector<float> h;
    for (int i = 0; i < 60; ++i) q.push_back({static_cast<float>(i) * 5 - 150, 0}), h.push_back(0);
    for (int i = 0; i < 60; ++i) q.push_back({400, static_cast<float>(i) * 5 - 150}), h.push_back(0);  // away
    for (int i = 0; i < 60; ++i) q.push_back({0.5f, static_cast<float>(i) * 5 - 148}), h.push_back(high);
    return std::pair{q, h};
  };
  auto [q6, h6] = cross(6);
  EXPECT_EQ(RouteMap::levelled(q6, h6), h6);
  auto [q1, h1] = cross(1);
  auto even = RouteMap::levelled(q1, h1);
  EXPECT_GT(even[30], 0.2f);
}

TEST(RouteShaping, EaseOntoMainStartsOnTheMainLine) {
  RoutePolyline main;
  main.xz = line(200);
  main.h.assign(200, 0);
  main.length = 995;
  std::vector<GroundPoint> branch;
  for (int i = 0; i < 40; ++i) branch.push_back({300 + static_cast<float>(i) * 5, 40});
  auto out = RouteMap::easeOntoMain(branch, main, 300, 500, 195, 16);
  ASSERT_EQ(out.size(), branch.size());
  EXPECT_LT((out.front() - main.position(300)).length(), 0.5f);
  std::vector<GroundPoint> few(branch.begin(), branch.begin() + 8);
  EXPECT_EQ(RouteMap::easeOntoMain(few, main, 300, 500, 35, 16), few);
}

}  // namespace
}  // namespace tavik
