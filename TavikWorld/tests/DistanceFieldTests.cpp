#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "TavikWorld/Index/DistanceField.h"

namespace tavik {
namespace {

GroundPolygon rect(float x0, float z0, float x1, float z1) {
  return GroundPolygon({{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}});
}

TEST(DistanceField, GridSizesAndTheEmptyField) {
  DistanceField empty({}, 90, 5);
  EXPECT_EQ(empty.origin, (GroundPoint{-95, -95}));
  EXPECT_EQ(empty.w, 2 * 95 / 5 + 2);
  EXPECT_EQ(empty.h, empty.w);
  EXPECT_EQ(empty.sample({0, 0}), 90);
  EXPECT_EQ(empty.sample({1e9f, 0}), 90);
  DistanceField f({rect(0, 0, 100, 50)}, 90, 5);
  EXPECT_EQ(f.w, 60);
  EXPECT_EQ(f.h, 50);
  // The last column is never interpolated into.
  GroundPoint last = f.origin + GroundPoint{static_cast<float>(f.w - 1) * 5, 10};
  EXPECT_EQ(f.sample(last), 90);
  EXPECT_EQ(f.sample({std::nanf(""), 0}), 90);
}

TEST(DistanceField, AgreesWithSignedDistanceWithinTheBand) {
  GroundPolygon river({{0, 0}, {400, 30}, {420, 90}, {200, 140}, {-30, 60}});
  DistanceField f({river}, 90, 5);
  std::mt19937 rng(4);
  std::uniform_real_distribution<float> c(-80, 480);
  for (int i = 0; i < 300; ++i) {
    // At grid points the stored value is exact.
    auto gi = static_cast<float>(static_cast<int>(c(rng) + 100) / 5);
    auto gj = static_cast<float>(static_cast<int>(c(rng) / 2 + 100) / 5);
    GroundPoint g = f.origin + GroundPoint{gi * 5, gj * 5};
    if (gi >= static_cast<float>(f.w - 1) || gj >= static_cast<float>(f.h - 1)) continue;
    float want = std::clamp(river.signedDistance(g), -90.0f, 90.0f);
    EXPECT_NEAR(f.sample(g), want, 1e-3) << g.x << "," << g.z;
  }
  // Deep inside a wide polygon: exactly minus the band.
  DistanceField wide({rect(0, 0, 1000, 1000)}, 90, 5);
  EXPECT_EQ(wide.sample({500, 500}), -90);
  EXPECT_EQ(wide.sample({-95, 500}), 90);
  // Two identical polygons cancel: their shared inside reads as outside.
  DistanceField twice({rect(0, 0, 100, 100), rect(0, 0, 100, 100)}, 20, 5);
  EXPECT_GT(twice.sample({50, 50}), 0);
}

TEST(DistanceField, FarPointsDoNotMakeHugeGrids) {
  GroundPolygon far({{0, 0}, {1e30f, 0}, {0, 10}});
  DistanceField f({far}, 90, 5);
  EXPECT_EQ(f.w * f.h, 0);
  EXPECT_EQ(f.sample({0, 0}), 90);
  GroundMask m({{{0, 0}, {1e30f, 0}, {0, 10}}}, 22, 6);
  EXPECT_TRUE(m.bits.empty());
  EXPECT_FALSE(m.contains({1, 1}));
}

TEST(GroundMask, InsideOrNearRings) {
  GroundMask m({{{0, 0}, {30, 0}, {30, 30}, {0, 30}}, {{100, 100}, {200, 100}}}, 22, 6);
  EXPECT_TRUE(m.contains({15, 15}));
  EXPECT_TRUE(m.contains({-15, 15}));    // within reach of the edge
  EXPECT_FALSE(m.contains({-40, 15}));   // beyond it
  EXPECT_FALSE(m.contains({150, 100}));  // a two-point ring adds nothing
  EXPECT_GT(m.w, 30);                    // but widens the bounds
  EXPECT_FALSE(m.contains({std::nanf(""), 1}));
  EXPECT_FALSE(m.contains({-1e9f, 1}));
  // A cell whose centre lies exactly at the reach is not set.
  GroundMask exact({{{0, 0}, {12, 0}, {12, 12}, {0, 12}}}, 3, 1);
  GroundPoint centre = exact.origin + GroundPoint{0.5f, 6.5f};  // x = -3.5: 3.5 from the edge
  EXPECT_FALSE(exact.contains(centre));
  EXPECT_TRUE(exact.contains(centre + GroundPoint{1, 0}));  // 2.5 away
  GroundMask flat({{{5, 0}, {5, 10}, {5, 20}}}, 3, 1);
  EXPECT_EQ(flat.w, 0);
  EXPECT_FALSE(flat.contains({5, 5}));
}

}  // namespace
}  // namespace tavik
