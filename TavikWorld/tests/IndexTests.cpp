#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "TavikWorld/Index/CoastIndex.h"
#include "TavikWorld/Index/PolygonIndex.h"
#include "TavikWorld/Index/StreetIndex.h"

namespace tavik {
namespace {

GroundPolygon square(float x0, float z0, float side, std::string name = "", std::int64_t tag = 0) {
  return GroundPolygon({{x0, z0}, {x0 + side, z0}, {x0 + side, z0 + side}, {x0, z0 + side}}, std::move(name),
                       tag);
}

TEST(StreetIndex, EmptyAndSingleSegmentQueries) {
  StreetIndex empty({{{{1, 1}}, 3}});
  EXPECT_EQ(empty.w, 1);
  EXPECT_EQ(empty.cellStart, (std::vector<std::int32_t>{0, 0}));
  EXPECT_FALSE(empty.nearest({1, 1}, 100));
  EXPECT_TRUE(empty.segments({1, 1}, 100).empty());

  StreetIndex one({{{{0, 0}, {10, 0}}, 2}});
  auto n = one.nearest({5, 3}, 5);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->dist, 3);
  EXPECT_EQ(one.nearestPoint({5, 3}, 5)->point, (GroundPoint{5, 0}));
  auto segs = one.segments({5, 3}, 5);
  ASSERT_EQ(segs.size(), 1u);
  EXPECT_EQ(segs[0].dir, (GroundPoint{1, 0}));
  EXPECT_FALSE(one.nearest({5, 3}, 3));
  EXPECT_FALSE(one.nearestPoint({5, 3}, 3));
  EXPECT_TRUE(one.segments({5, 3}, 3).empty());
  EXPECT_FALSE(one.nearest({5, 0}, 0));
}

TEST(StreetIndex, WiderStreetWinsNearTiesInVisitOrder) {
  // p at (0, 0); streets along x at z = 1.0 (half width 3) and z = 1.05 (half width 5).
  StreetIndex narrowFirst({{{{-5, 1}, {5, 1}}, 3}, {{{-5, 1.05f}, {5, 1.05f}}, 5}});
  EXPECT_NEAR(narrowFirst.nearest({0, 0}, 10)->dist, 1.05f, 1e-5);
  EXPECT_EQ(narrowFirst.nearest({0, 0}, 10)->halfWidth, 5);
  StreetIndex wideFirst({{{{-5, 1.05f}, {5, 1.05f}}, 5}, {{{-5, 1}, {5, 1}}, 3}});
  EXPECT_NEAR(wideFirst.nearest({0, 0}, 10)->dist, 1.0f, 1e-5);
  EXPECT_EQ(narrowFirst.nearestPoint({0, 0}, 10)->halfWidth, 3);
  EXPECT_EQ(wideFirst.nearestPoint({0, 0}, 10)->halfWidth, 3);
  // A bend whose vertex is closest to both segments is listed once.
  StreetIndex bend({{{{0, 0}, {10, 10}, {20, 0}}, 2}});
  EXPECT_EQ(bend.segments({10, 20}, 15).size(), 1u);
}

TEST(GroundPolygon, UnitSquareAndEmptyRing) {
  GroundPolygon q = square(0, 0, 1);
  EXPECT_EQ(q.area(), 1);
  EXPECT_EQ(GroundPolygon({{0, 1}, {1, 1}, {1, 0}, {0, 0}}).area(), -1);
  EXPECT_EQ(q.centre(), (GroundPoint{0.5f, 0.5f}));
  EXPECT_TRUE(q.contains({0.5f, 0.5f}));
  EXPECT_TRUE(q.contains({0, 0.5f}));
  EXPECT_FALSE(q.contains({1, 0.5f}));
  EXPECT_FALSE(q.contains({0.5f, 1}));
  EXPECT_EQ(q.edgeDistance({0.5f, 0.5f}), 0.5f);
  EXPECT_EQ(q.signedDistance({0.5f, 0.5f}), -0.5f);
  EXPECT_EQ(q.signedDistance({2, 0.5f}), 1);
  GroundPolygon none;
  EXPECT_EQ(none.area(), 0);
  EXPECT_FALSE(none.contains({0, 0}));
  EXPECT_NEAR(none.edgeDistance({0, 0}), 1.8446743e19f, 1e13f);
}

TEST(PolygonIndex, OverlapsBandsAndRepeats) {
  PolygonIndex empty({}, 10);
  EXPECT_TRUE(empty.candidates({0, 0}, 5).empty());
  EXPECT_FALSE(empty.first({0, 0}));
  EXPECT_EQ(empty.signedDistance({0, 0}, 7), 7);

  PolygonIndex idx({square(0, 0, 10), square(2, 2, 10), square(100, 100, 5)}, 4);
  EXPECT_EQ(idx.first({5, 5}), 0);
  EXPECT_EQ(idx.first({11, 11}), 1);
  EXPECT_FALSE(idx.first({50, 50}));
  // Inside both: minus the larger edge distance (4 in square 1 versus 5 in square 0... at (6, 6)).
  EXPECT_EQ(idx.signedDistance({6, 6}, 20), -4);
  EXPECT_EQ(idx.signedDistance({50, 50}, 5), 5);
  EXPECT_EQ(idx.signedDistance({107, 102}, 5), 2);
  int calls = 0;
  idx.forEachCandidate({5, 5}, 20, [&](std::int32_t i) { calls += i == 0; });
  EXPECT_GT(calls, 1);
  auto c = idx.candidates({5, 5}, 20);
  EXPECT_EQ(std::count(c.begin(), c.end(), 0), 1);
}

// Brute force over every ring and edge, for checking the grid.
std::optional<std::int64_t> slowContaining(const std::vector<GroundPolygon>& rings, GroundPoint p) {
  for (std::size_t i = 0; i < rings.size(); ++i)
    if (rings[i].contains(p)) return static_cast<std::int64_t>(i);
  return std::nullopt;
}

std::optional<float> slowNearest(const std::vector<GroundPolygon>& rings, GroundPoint p, float r,
                                 std::optional<std::int64_t> only) {
  float best = r * r;
  bool found = false;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (only && *only != static_cast<std::int64_t>(i)) continue;
    const auto& pts = rings[i].pts;
    for (std::size_t e = 0; e < pts.size(); ++e) {
      float d = closestOnSegment(p, pts[e], pts[(e + 1) % pts.size()]).distSq;
      if (d < best) best = d, found = true;
    }
  }
  return found ? std::optional<float>(std::sqrt(best)) : std::nullopt;
}

TEST(CoastIndex, AgreesWithBruteForceOnRandomRings) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> unit(0, 1);
  for (int trial = 0; trial < 6; ++trial) {
    std::vector<GroundPolygon> rings;
    int count = 1 + trial % 4;
    for (int r = 0; r < count; ++r) {
      // A star-shaped ring with a wobbly radius, so some cells are mixed and
      // some rings overlap.
      GroundPoint c{unit(rng) * 3000 - 1500, unit(rng) * 3000 - 1500};
      float base = 200 + unit(rng) * 900;
      int n = 8 + static_cast<int>(unit(rng) * 120);
      std::vector<GroundPoint> pts;
      for (int k = 0; k < n; ++k) {
        float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
        float rad = base * (0.55f + 0.45f * unit(rng));
        pts.push_back({c.x + rad * std::cos(a), c.z + rad * std::sin(a)});
      }
      rings.emplace_back(std::move(pts));
    }
    float cell = 40 + unit(rng) * 200;
    CoastIndex idx(rings, cell);
    for (int q = 0; q < 3000; ++q) {
      GroundPoint p{unit(rng) * 6000 - 3000, unit(rng) * 6000 - 3000};
      ASSERT_EQ(idx.containing(p), slowContaining(rings, p)) << trial << " " << p.x << "," << p.z;
      float radius = unit(rng) * 500;
      std::optional<std::int64_t> only;
      if (q % 3 == 0) only = q % count;
      auto fast = idx.nearest(p, radius, only);
      auto slow = slowNearest(rings, p, radius, only);
      ASSERT_EQ(fast.has_value(), slow.has_value()) << trial << " " << p.x << "," << p.z << " r " << radius;
      if (fast) ASSERT_EQ(*fast, *slow);
    }
  }
}

TEST(CoastIndex, EmptyCoastAndEdgeCases) {
  CoastIndex none({}, 100);
  EXPECT_EQ(none.w, 7);
  EXPECT_EQ(none.h, 7);
  EXPECT_EQ(none.origin, (GroundPoint{-300, -300}));
  for (auto hold : none.holder) EXPECT_EQ(hold, CoastIndex::outside);
  EXPECT_FALSE(none.containing({0, 0}));
  EXPECT_FALSE(none.nearest({0, 0}, 1000));

  CoastIndex idx({square(0, 0, 100), square(300, 0, 100)}, 0.5f);
  EXPECT_EQ(idx.cell, 1);
  EXPECT_EQ(idx.containing({50, 50}), 0);
  EXPECT_FALSE(idx.containing({-1e6f, 0}));
  EXPECT_FALSE(idx.containing({std::nanf(""), 0}));
  // Exactly at the radius is not within it.
  EXPECT_FALSE(idx.nearest({50, -10}, 10));
  EXPECT_EQ(idx.nearest({50, -10}, 10.5f), 10);
  // Outside the grid but reaching into it.
  EXPECT_EQ(idx.nearest({-5, 50}, 6), 5);
  // Only ring 1 asked for: ring 0's nearer edge is ignored.
  EXPECT_EQ(idx.nearest({150, 50}, 200, 1), 150);
  EXPECT_EQ(idx.nearest({150, 50}, 200), 50);
  EXPECT_FALSE(idx.nearest({std::nanf(""), 0}, 10));
}

}  // namespace
}  // namespace tavik
