#include <gtest/gtest.h>

#include <cmath>

#include "TavikWorld/Terrain/TerrainWorld.h"

namespace tavik {
namespace {

constexpr std::size_t coastLane = static_cast<std::size_t>(Biome::coast);
constexpr std::size_t villageLane = static_cast<std::size_t>(Biome::village);
constexpr std::size_t forestLane = static_cast<std::size_t>(Biome::forest);
constexpr std::size_t desertLane = static_cast<std::size_t>(Biome::desert);

float sum(const TerrainWorld::BiomeWeights& w) {
  float s = 0;
  for (float x : w) s += x;
  return s;
}

// Flat ground at height 0 over ±500 m, k = 1, with land west of x = 50.
TerrainWorld flatShore() {
  TerrainWorld t;
  HeightGrid g;
  g.width = g.height = 101;
  g.cell = 10;
  g.low = 0;
  g.high = 655.35;
  g.samples.assign(101 * 101, 0);
  t.grid = g;
  t.gScale = 0.1f;
  t.gOffset = {50, 50};
  t.coasts = {GroundPolygon({{-1000, -1000}, {50, -1000}, {50, 1000}, {-1000, 1000}}, "coast")};
  t.coastIndex = CoastIndex(t.coasts, 200);
  return t;
}

TEST(BiomeWeights, DefaultsAndSingleRegions) {
  TerrainWorld t;
  auto w = t.biome({123, -45});
  EXPECT_EQ(w[villageLane], 1);
  EXPECT_EQ(sum(w), 1);
  t.regions = {{"Dunes", Biome::desert, {0, 0}, 2000, std::nullopt}};
  w = t.biome({10, 10});
  EXPECT_FLOAT_EQ(w[desertLane], 1);
  // Far beyond every region nothing is left to share: village again.
  w = t.biome({1e6f, 0});
  EXPECT_EQ(w[villageLane], 1);
  // A region of radius 0 on its own centre gives no number: village, not NaN.
  t.regions = {{"Dot", Biome::forest, {0, 0}, 0, std::nullopt}};
  w = t.biome({0, 0});
  EXPECT_EQ(w[villageLane], 1);
}

TEST(BiomeWeights, GroundMovesWeightAmongTheFollowingBiomes) {
  TerrainWorld t = flatShore();
  t.regions = {{"Sea", Biome::coast, {0, 0}, 5000, std::nullopt},
               {"Wood", Biome::forest, {0, 0}, 5000, std::nullopt}};
  // Without following the ground two regions at the same distance share alike.
  auto w = t.biome({0, 0});
  EXPECT_FLOAT_EQ(w[coastLane], 0.5f);
  EXPECT_FLOAT_EQ(w[forestLane], 0.5f);
  // On flat ground at the shore coast suits 2.15 and forest 0.65.
  t.followGround = true;
  w = t.biome({0, 0});
  EXPECT_NEAR(w[coastLane], 2.15f / 2.8f, 1e-5);
  EXPECT_NEAR(w[forestLane], 0.65f / 2.8f, 1e-5);
  EXPECT_NEAR(sum(w), 1, 1e-6);
  // A desert region keeps its unfitted share beside them.
  t.regions.push_back({"Sand", Biome::desert, {0, 0}, 5000, std::nullopt});
  w = t.biome({0, 0});
  EXPECT_NEAR(w[desertLane], 1.0f / 3, 1e-5);
  EXPECT_NEAR(w[coastLane], 2.0f / 3 * 2.15f / 2.8f, 1e-5);
}

TEST(Reef, OnlyOffshoreWithinTheBandOverASeaFloor) {
  TerrainWorld t = flatShore();
  float best = 0;
  for (int i = 0; i < 40; ++i) {
    GroundPoint p{60 + 7.0f * i, -300 + 15.0f * i};
    EXPECT_EQ(t.reef(p, 0), 0);
    EXPECT_EQ(t.reef(p, -10), 0);
    EXPECT_EQ(t.reef(p, 85), 0);   // below half the narrowest band (170)
    EXPECT_EQ(t.reef(p, 900), 0);  // beyond one and a half of the widest (600)
    for (float o = 90; o < 900; o += 10) {
      float r = t.reef(p, o);
      EXPECT_GE(r, 0);
      EXPECT_LE(r, 1);
      best = std::max(best, r);
    }
  }
  EXPECT_GT(best, 0.5f);
  TerrainWorld noGrid = flatShore();
  noGrid.grid.reset();
  EXPECT_EQ(noGrid.reef({100, 0}, 300), 0);
  TerrainWorld noCoast = flatShore();
  noCoast.coasts.clear();
  EXPECT_EQ(noCoast.reef({100, 0}, 300), 0);
}

TEST(SeaColour, ShallowDeepAndReefTints) {
  Vec3f shallow = seaColour(0, 0);
  EXPECT_FLOAT_EQ(shallow.x, 0.5f);
  EXPECT_FLOAT_EQ(shallow.y, 0.68f);
  EXPECT_FLOAT_EQ(shallow.z, 0.58f);
  for (float reef : {0.0f, 1.0f}) {
    Vec3f deep = seaColour(40, reef);
    EXPECT_FLOAT_EQ(deep.x, 0.012f);
    EXPECT_FLOAT_EQ(deep.y, 0.085f);
    EXPECT_FLOAT_EQ(deep.z, 0.25f);
  }
  // At 6.5 m the shallow tint has turned; a full reef pulls 3/4 of the way
  // (less what fading from 5 m has taken) towards its own colour.
  Vec3f mid = seaColour(6.5f, 0);
  EXPECT_NEAR(mid.x, 0.07f, 0.01f);
  Vec3f reef = seaColour(3, 1);
  EXPECT_LT(std::abs(reef.y - 0.2f), std::abs(seaColour(3, 0).y - 0.2f));
}

}  // namespace
}  // namespace tavik
