#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TavikWorld/Model/FieldGrid.h"

namespace tavik {
namespace {

Course course() {
  Segment s;
  s.length = 1000;
  s.targetPct = 0.7;
  return Course("T", "", CourseRequest{}, {s}, {}, std::nullopt, UUID{});
}

WorldPlan forest() {
  WorldPlan p;
  p.zones = {BiomeZone{0, Biome::forest}};
  return p;
}

// A square loop of 400 m sides at height 10, sampled every 5 m.
RouteMap squareLoop() {
  RouteMap m;
  std::vector<GroundPoint> corners{{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}};
  for (std::size_t c = 0; c + 1 < corners.size(); ++c)
    for (int i = 0; i < 80; ++i)
      m.main.xz.push_back(corners[c] + (corners[c + 1] - corners[c]) * (static_cast<float>(i) / 80));
  m.main.xz.push_back({0, 0});
  m.main.h.assign(m.main.xz.size(), 10);
  m.main.length = 1600;
  m.isLoop = true;
  m.lo = {0, 0};
  m.hi = {400, 400};
  return m;
}

TEST(FieldGrid, NoRoadsGiveCoastAndTheOutsideMask) {
  RouteMap empty;
  empty.isLoop = true;
  FieldGrid g = FieldGrid::build(empty, WorldPlan{}, course(), std::nullopt);
  EXPECT_EQ(g.origin, (GroundPoint{-3000, -3000}));
  EXPECT_EQ(g.w, 6000 / 40 + 2);
  FieldGrid::Value v = g.sample({0, 0});
  EXPECT_EQ(v.base, 0);
  EXPECT_EQ(v.weights[0], 1);
  EXPECT_EQ(v.roadDist, 1500);
  EXPECT_EQ(v.sea, 1);  // outside an outline of one point
  EXPECT_EQ(v.riverDist, std::numeric_limits<float>::max());
  EXPECT_EQ(v.shore, 0);
  EXPECT_EQ(v.seaBed, -10);
}

TEST(FieldGrid, RoadsSetHeightWeightsAndDistances) {
  RouteMap m = squareLoop();
  m.river = {{-100, -500}, {500, -500}};
  FieldGrid g = FieldGrid::build(m, forest(), course(), std::nullopt);
  auto forestLane = static_cast<std::size_t>(Biome::forest);
  FieldGrid::Value inside = g.sample({200, 200});
  EXPECT_NEAR(inside.base, 10, 1e-4);
  EXPECT_NEAR(inside.weights[forestLane], 1, 1e-5);
  EXPECT_EQ(inside.sea, 0);  // coast weight 0 anyway
  EXPECT_NEAR(inside.roadDist, 200, 1);
  EXPECT_NEAR(inside.riverDist, 700, 1e-3);
  // Far from every road: the mean height and the dominant biome, roadDist 1500.
  FieldGrid::Value far = g.sample({-2800, -2800});
  EXPECT_NEAR(far.base, 10, 1e-4);
  EXPECT_EQ(far.roadDist, 1500);
  // Beyond the grid the border answers; on the last node it is 0.999 along.
  FieldGrid::Value beyond = g.sample({1e6f, 1e6f});
  FieldGrid::Value edge =
      g.sample(g.origin + GroundPoint{static_cast<float>(g.w - 1) * 40, static_cast<float>(g.h - 1) * 40});
  EXPECT_EQ(beyond.roadDist, edge.roadDist);
}

TEST(FieldGrid, OutsideMaskOfLoopsAndOpenRoutes) {
  RouteMap loop = squareLoop();
  GroundPoint origin{-200, -200};
  auto mask = FieldGrid::outsideMask(loop, origin, 40, 21, 21);
  auto at = [&](const std::vector<float>& m, float x, float z) {
    auto i = static_cast<std::size_t>((x - origin.x) / 40);
    auto j = static_cast<std::size_t>((z - origin.z) / 40);
    return m[j * 21 + i];
  };
  EXPECT_EQ(at(mask, 200, 200), 0);
  EXPECT_EQ(at(mask, -160, 200), 1);
  EXPECT_EQ(at(mask, 600, 600), 1);
  // An open line along +x: its right-hand side (+z with z drawn south) is inside.
  RouteMap open;
  for (int i = 0; i <= 80; ++i) open.main.xz.push_back({5.0f * i, 0});
  open.main.h.assign(open.main.xz.size(), 0);
  open.main.length = 400;
  open.isLoop = false;
  mask = FieldGrid::outsideMask(open, origin, 40, 21, 21);
  EXPECT_EQ(at(mask, 200, -120), 0);
  EXPECT_EQ(at(mask, 200, 120), 1);
}

TEST(FieldGrid, TerrainSetsShoreSeaBedAndDropsSpanSamples) {
  RouteMap m = squareLoop();
  for (std::size_t i = 0; i < 80; ++i) m.main.h[i] = 100;  // the first side rides a bridge deck
  TerrainWorld land;
  land.k = 1;
  land.bridges = {{{0, 0}, {400, 0}}};
  land.bridgeBounds = {{{-20, -20}, {420, 20}}};
  land.coasts = {GroundPolygon({{-1000, -1000}, {1400, -1000}, {1400, 1400}, {-1000, 1400}}, "coast")};
  land.coastIndex = CoastIndex(land.coasts, 200);
  FieldGrid g = FieldGrid::build(m, forest(), course(), land);
  EXPECT_NEAR(g.sample({200, 200}).base, 10, 1e-3);  // the deck does not pull the ground up
  EXPECT_EQ(g.sample({200, 200}).shore, 900);
  EXPECT_EQ(g.sample({200, 200}).seaBed, -2.6f);
  FieldGrid::Value sea = g.sample({-2000, 200});
  EXPECT_NEAR(sea.shore, -900, 1e-3);
  EXPECT_EQ(sea.seaBed, -10);              // no height grid
  EXPECT_EQ(sea.sea, 1);                   // out at sea
  EXPECT_EQ(g.sample({200, 200}).sea, 0);  // inland
}

}  // namespace
}  // namespace tavik
