#include "TavikCore/Courses/RegionField.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavik {
namespace {

std::size_t lane(Biome b) {
  return static_cast<std::size_t>(b);
}

TEST(RegionField, WithoutRegionsEverythingIsCountryside) {
  RegionField field;
  EXPECT_EQ(field.biome({5, 5})[lane(Biome::village)], 1.0f);
  RouteDesign d;
  d.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_EQ(field.zones(d, 5000, 700), (std::vector<RegionField::Zone>{{0, Biome::village}}));
}

TEST(RegionField, WeightsNormaliseAndTiesGoToTheFirstBiome) {
  RegionField lone{{{"Bay", Biome::coast, {0, 0}, 100}}, {}, 1};
  auto w = lone.biome({100, 0});
  EXPECT_EQ(w[lane(Biome::coast)], 1.0f);
  EXPECT_EQ(w[lane(Biome::village)], 0.0f);

  RegionField pair{{{"Wood", Biome::forest, {-50, 0}, 100},
                    {"Sand", Biome::desert, {50, 0}, 100},
                    {"Far", Biome::coast, {1e6, 0}, 1}},
                   {},
                   1};
  auto even = pair.biome({0, 0});
  EXPECT_EQ(even[lane(Biome::forest)], even[lane(Biome::desert)]);
  EXPECT_EQ(pair.dominantBiome({0, 0}), Biome::forest);
  EXPECT_EQ(pair.dominantBiome({40, 0}), Biome::desert);

  RegionField far{{{"Red", Biome::mars, {1e5, 1e5}, 10}}, {}, 1};
  EXPECT_EQ(far.biome({0, 0})[lane(Biome::village)], 1.0f);
  EXPECT_EQ(far.dominantBiome({0, 0}), Biome::village);
}

// A straight out-and-back design along x so that sample u lies at x = u (before it turns).
class ZoneLine : public ::testing::Test {
 protected:
  RouteDesign design() const {
    RouteDesign d;
    d.points = {{0, 0}, {1, 0}};
    d.isLoop = false;
    return d;
  }
};

TEST_F(ZoneLine, ShortZonesMergeIntoTheirNeighbours) {
  // Samples at u = 0, 0.125, ...: coast, coast, forest ×3, coast ×3 along the open line.
  RegionField field{{{"Sea", Biome::coast, {0.05, 0}, 0.2},
                     {"Wood", Biome::forest, {0.4, 0}, 0.2},
                     {"Bay", Biome::coast, {0.8, 0}, 0.3}},
                    {},
                    1};
  using Z = RegionField::Zone;
  const std::vector<Z> sampled{{0, Biome::coast}, {0.25, Biome::forest}, {0.625, Biome::coast}};
  EXPECT_EQ(field.zones(design(), 1200, 300), sampled);
  EXPECT_EQ(field.zones(design(), 1200, 400), (std::vector<Z>{{0, Biome::forest}, {0.625, Biome::coast}}));
  // The forest goes first, then the first zone takes on the coast after it.
  EXPECT_EQ(field.zones(design(), 1200, 5000), (std::vector<Z>{{0, Biome::coast}}));
}

TEST(RegionField, BranchBiomeIsTakenAtTheMiddleControlPoint) {
  RegionField field{{{"Alps", Biome::alpine, {100, 100}, 5}}, {0, 0}, 100};
  SplitDesign split;
  EXPECT_FALSE(field.branchBiome(split));
  split.alt = {{0, 0}, {1, 1}};
  EXPECT_EQ(field.branchBiome(split), Biome::alpine);
  RegionField::Weights w = field.biome({100, 100});
  for (std::size_t i = 9; i < 16; ++i) EXPECT_EQ(w[i], 0.0f);
}

}  // namespace
}  // namespace tavik
