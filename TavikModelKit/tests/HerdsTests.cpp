#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "TavikModelKit/Assets/Herds.h"
#include "TavikModelKit/Assets/ModelAssets.h"

namespace tavik {
namespace {

class HerdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ModelLibrary::useResources(TAVIK_CONTENT);
    ModelLibrary::release();
  }
};

HerdBook::Herd cows(std::int64_t count, float spread, float spacing) {
  HerdBook::Herd h;
  h.model = "cow";
  h.count = count;
  h.spread = spread;
  h.spacing = spacing;
  h.sink = 0.25f;
  return h;
}

TEST_F(HerdsTest, SameSeedSameHerd) {
  auto ground = [](float x, float z) { return 0.1f * x; };
  MeshData a, b, c;
  Herds::place(cows(6, 20, 2), a, ground, 42);
  Herds::place(cows(6, 20, 2), b, ground, 42);
  Herds::place(cows(6, 20, 2), c, ground, 43);
  ASSERT_FALSE(a.isEmpty());
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_EQ(a.colors, b.colors);
  EXPECT_NE(a.positions, c.positions);
  auto one = ModelLibrary::model("base:cow", ModelLibrary::Level::near, true);
  EXPECT_EQ(a.vertexCount(), 6 * one->merged().vertexCount());
}

TEST_F(HerdsTest, CrowdsSinksAndCounts) {
  MeshData crowded;
  Herds::place(
      cows(5, 1, 3), crowded, [](float, float) { return 0.0f; }, 7);
  auto one = ModelLibrary::model("base:cow", ModelLibrary::Level::near, true);
  EXPECT_EQ(crowded.vertexCount(),
            one->merged().vertexCount());  // spacing beyond twice the spread: one animal

  // The lowest point of an animal (its hooves at y 0) stands `sink` below the ground.
  MeshData single;
  Herds::place(
      cows(1, 0, 0), single, [](float, float) { return 2.0f; }, 1);
  float lowest = 1e9f;
  for (const auto& p : single.positions) lowest = std::min(lowest, p.y);
  EXPECT_FLOAT_EQ(lowest, 1.75f);

  for (std::int64_t count : {std::int64_t(0), std::int64_t(-3), std::numeric_limits<std::int64_t>::max()}) {
    MeshData none;
    Herds::place(cows(count, 5, 0), none, nullptr, 1);
    EXPECT_TRUE(none.isEmpty());
  }
  HerdBook::Herd missing = cows(3, 5, 0);
  missing.model = "town:nothing";
  MeshData untouched;
  untouched.vertex({0, 0, 0}, {1, 1, 1}, {0, 0}, 1);
  Herds::place(missing, untouched, nullptr, 1);
  EXPECT_EQ(untouched.vertexCount(), 1u);
}

TEST_F(HerdsTest, FlockRings) {
  FlockBook::Flock f;
  f.model = "bird";
  f.rings = {{1, 1, 1, 0}, {4, 2, 1, 0}};
  f.spread = {1, 1};
  f.height = {5, 5};
  f.size = {2, 2};
  MeshData lone = Flocks::ring(f, 0, 10, 9);
  ASSERT_FALSE(lone.isEmpty());
  // Every vertex of the one bird lies near angle ±0.3 × 2π of +x at radius 10, height 5.
  glm::vec3 centre(0);
  for (const auto& p : lone.positions) centre += glm::vec3(p) / float(lone.vertexCount());
  EXPECT_NEAR(centre.y, 5, 1e-4);
  EXPECT_LE(std::abs(std::atan2(centre.z, centre.x)), 0.3f * 2 * MeshData::pi + 0.05f);
  EXPECT_NEAR(glm::length(glm::vec2(centre.x, centre.z)), 10, 0.35f);

  MeshData four = Flocks::ring(f, 1, 10, 9);
  EXPECT_EQ(four.vertexCount(), 4 * lone.vertexCount());
  EXPECT_TRUE(Flocks::ring(f, 2, 10, 9).isEmpty());
  EXPECT_TRUE(Flocks::ring(f, -1, 10, 9).isEmpty());
  EXPECT_EQ(Flocks::ring(f, 1, 10, 9).positions, four.positions);
  f.size = {2, 1};  // an empty range: no birds
  EXPECT_TRUE(Flocks::ring(f, 0, 10, 9).isEmpty());
  // The flutter codes and the phase ride along in the ring's uvs.
  EXPECT_GE(lone.uvs[0].y, 4);
}

TEST_F(HerdsTest, AssetNamesAndBaseBooks) {
  EXPECT_EQ(ModelAssets::assetName("fish-stall"), "base:fish-stall");
  EXPECT_EQ(ModelAssets::assetName("base:dinghy"), "base:dinghy");
  EXPECT_EQ(Herds::base().herds.count("cows"), 1u);
  EXPECT_EQ(Flocks::base().flocks.count("gulls"), 1u);
}

}  // namespace
}  // namespace tavik
