#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "TavikWorld/Index/RoadIndex.h"

namespace tavik {
namespace {

RoutePolyline polyline(std::vector<GroundPoint> xz, std::vector<float> h = {}) {
  RoutePolyline l;
  if (h.empty()) h.assign(xz.size(), 0);
  l.xz = std::move(xz);
  l.h = std::move(h);
  l.length = 5.0 * static_cast<double>(l.xz.size() - 1);
  return l;
}

void fitBounds(RouteMap& m) {
  m.lo = {1e9f, 1e9f};
  m.hi = {-1e9f, -1e9f};
  for (auto l : m.lines())
    for (auto p : l.line->xz) {
      m.lo = {std::min(m.lo.x, p.x), std::min(m.lo.z, p.z)};
      m.hi = {std::max(m.hi.x, p.x), std::max(m.hi.z, p.z)};
    }
}

// A wandering line of 5 m steps with heights, plus a branch and extras.
RouteMap wandering(std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> turn(-0.4f, 0.4f);
  auto walk = [&](GroundPoint at, int n) {
    std::vector<GroundPoint> pts{at};
    std::vector<float> h{0};
    float heading = turn(rng) * 8;
    for (int i = 1; i < n; ++i) {
      heading += turn(rng);
      at = at + GroundPoint{std::cos(heading), std::sin(heading)} * 5;
      pts.push_back(at);
      h.push_back(h.back() + turn(rng) * 2);
    }
    return polyline(pts, h);
  };
  RouteMap m;
  m.main = walk({0, 0}, 400);
  m.branches[3] = walk({40, 40}, 80);
  for (int i = 0; i < 3; ++i) m.extras.push_back(walk({-100.0f * i, 60.0f * i}, 60));
  fitBounds(m);
  return m;
}

TEST(RoadIndex, NearestAndHeightsAgreeWithBruteForce) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    RouteMap m = wandering(seed);
    RoadIndex index(m, 100);
    std::mt19937 rng(seed * 17);
    std::uniform_real_distribution<float> coord(-1200, 1200);
    std::uniform_real_distribution<float> radius(0, 150);
    for (int q = 0; q < 400; ++q) {
      GroundPoint p{coord(rng), coord(rng)};
      float r = radius(rng);
      float best = r * r;
      std::optional<std::size_t> want;
      std::optional<float> low;
      std::size_t within = 0;
      for (std::size_t i = 0; i < index.a.size(); ++i) {
        SegmentHit s = closestOnSegment(p, index.a[i], index.b[i]);
        if (s.distSq < best) best = s.distSq, want = i;
        if (s.distSq < r * r) {
          ++within;
          float height = index.ha[i] + s.t * (index.hb[i] - index.ha[i]);
          low = low ? std::min(*low, height) : height;
        }
      }
      auto hit = index.nearest(p, r);
      ASSERT_EQ(hit.has_value(), want.has_value()) << seed << " " << q;
      if (hit) {
        EXPECT_FLOAT_EQ(hit->dist, std::sqrt(best));
      }
      EXPECT_EQ(index.lowestHeight(p, r), low);
      EXPECT_EQ(index.pieces(p, r).size(), within);
      EXPECT_EQ(index.blendedHeight(p, r).has_value(), within > 0);
    }
  }
}

TEST(RoadIndex, HitFieldsAndStrictRadius) {
  RouteMap m;
  m.main = polyline({{0, 0}, {5, 0}, {10, 0}}, {0, 10, 20});
  m.extras = {polyline({{0, 50}, {0, 50}})};  // coincident points
  fitBounds(m);
  RoadIndex index(m, 10);
  EXPECT_EQ(index.line, (std::vector<std::int32_t>{-1, -1, 1000}));
  auto hit = index.nearest({7, 3}, 10);
  ASSERT_TRUE(hit);
  EXPECT_FLOAT_EQ(hit->dist, 3);
  EXPECT_FLOAT_EQ(hit->height, 14);
  EXPECT_EQ(hit->line, -1);
  EXPECT_FLOAT_EQ(hit->s, 7);
  EXPECT_EQ(hit->direction, (GroundPoint{1, 0}));
  EXPECT_EQ(hit->foot, (GroundPoint{7, 0}));
  EXPECT_FLOAT_EQ(hit->side, 3);
  EXPECT_FALSE(index.nearest({7, 3}, 3));  // exactly r is not within
  EXPECT_FALSE(index.lowestHeight({7, 3}, 3));
  EXPECT_TRUE(index.pieces({7, 3}, 3).empty());
  auto dot = index.nearest({1, 51}, 5);
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->direction, (GroundPoint{0, -1}));
  EXPECT_EQ(dot->foot, (GroundPoint{0, 50}));
  EXPECT_FALSE(index.nearest({std::nanf(""), 0}, 50));
  // Far off the grid the walk still reaches roads binned into border cells.
  EXPECT_TRUE(index.nearest({-25, 0}, 30));
  EXPECT_FALSE(RoadIndex().nearest({0, 0}, 100));
}

TEST(RoadIndex, LowestPassAndOtherRoads) {
  // A hairpin: out along z = 0 at height 0, back along z = 10 at height 8.
  std::vector<GroundPoint> pts;
  std::vector<float> h;
  for (int i = 0; i <= 20; ++i) pts.push_back({5.0f * i, 0}), h.push_back(0);
  for (int i = 20; i >= 0; --i) pts.push_back({5.0f * i, 10}), h.push_back(8);
  RouteMap m;
  m.main = polyline(pts, h);
  fitBounds(m);
  RoadIndex index(m, 50);
  EXPECT_FLOAT_EQ(*index.lowestPass({50, 7}, 12), 0);  // the lower leg, far along the line
  EXPECT_FLOAT_EQ(*index.lowestPass({50, 7}, 5), 8);   // only the upper leg is near
  // At the bend every leg within reach is within 20 m along the line: the
  // nearest one's height counts.
  EXPECT_FLOAT_EQ(*index.lowestPass({102, 6}, 6.5f), 4.8f);
  // Other road: from the lower leg at s = 50, the upper leg is the other road.
  auto other = index.otherRoadHit({50, 0}, 15, -1, 50, 30, std::nullopt);
  ASSERT_TRUE(other);
  EXPECT_FLOAT_EQ(other->dist, 10);
  EXPECT_EQ(index.otherRoad({50, 0}, 15, -1, 50, 30, std::nullopt), 10);
  EXPECT_FALSE(index.otherRoadHit({50, 0}, 15, -1, 50, 1000, std::nullopt));
  // With a period the gap is measured the shorter way round the loop: the
  // upper leg is 100 m on, but only 60 m back round a 160 m loop.
  EXPECT_TRUE(index.otherRoadHit({50, 0}, 15, -1, 50, 80, std::nullopt));
  EXPECT_FALSE(index.otherRoadHit({50, 0}, 15, -1, 50, 80, 160.0f));
}

}  // namespace
}  // namespace tavik
