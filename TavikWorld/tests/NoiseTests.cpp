#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TavikWorld/Shared/Noise.h"

namespace tavik {
namespace {

TEST(Noise, GradientIsZeroAtLatticePointsAndSmoothAcrossCells) {
  for (int x = -3; x <= 3; ++x)
    for (int y = -3; y <= 3; ++y)
      EXPECT_EQ(Noise::gradient(static_cast<float>(x), static_cast<float>(y), 7), 0.0f);
  // Values on either side of a cell border agree closely.
  for (float y : {0.25f, 0.5f, 0.8f}) {
    float a = Noise::gradient(2.0f - 1e-4f, y, 11), b = Noise::gradient(2.0f + 1e-4f, y, 11);
    EXPECT_NEAR(a, b, 1e-3f);
  }
}

TEST(Noise, NonFiniteOrHugeCoordinatesGiveZero) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float bad : {inf, -inf, nan, 3e9f, -3e9f, 2147483648.0f}) {
    EXPECT_EQ(Noise::gradient(bad, 0.5f, 1), 0.0f) << bad;
    EXPECT_EQ(Noise::gradient(0.5f, bad, 1), 0.0f) << bad;
    EXPECT_TRUE(std::isfinite(Noise::fbm(bad, bad, 1, 3)));
  }
  // The last floor with room for its neighbour still works.
  EXPECT_TRUE(std::isfinite(Noise::gradient(2147483520.0f, -2147483648.0f, 1)));
}

TEST(Noise, HashMatchesItsDefinition) {
  // h = x*A ^ y*B ^ s*C, then the two xor-shifts around one multiply.
  std::uint32_t h = (1u * 0x8DA6B343u) ^ (2u * 0xD8163841u) ^ (3u * 0xCB1AB31Fu);
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  EXPECT_EQ(Noise::hash(1, 2, 3), h);
  EXPECT_EQ(Noise::hash(-1, 0, 0),
            (0xFFFFFFFFu * 0x8DA6B343u ^ ((0xFFFFFFFFu * 0x8DA6B343u) >> 13)) * 0x5BD1E995u ^
                (((0xFFFFFFFFu * 0x8DA6B343u ^ ((0xFFFFFFFFu * 0x8DA6B343u) >> 13)) * 0x5BD1E995u) >> 15));
}

TEST(Noise, CellStaysBelowOneAndFbmOfOneOctaveIsGradient) {
  for (int i = -200; i < 200; ++i) {
    float c = Noise::cell(i, i * 7, 5);
    EXPECT_GE(c, 0.0f);
    EXPECT_LT(c, 1.0f);
    float x = static_cast<float>(i) * 0.37f, y = static_cast<float>(i) * -0.11f;
    EXPECT_EQ(Noise::fbm(x, y, 9, 1), Noise::gradient(x, y, 9));
    EXPECT_LE(std::abs(Noise::fbm(x, y, 9, 4)), 1.5f);
  }
  EXPECT_EQ(Noise::fbm(0.3f, 0.4f, 1, 0), 0.0f);
}

TEST(Noise, SmoothStepAndMix) {
  EXPECT_EQ(sstep(1, 3, 0), 0.0f);
  EXPECT_EQ(sstep(1, 3, 1), 0.0f);
  EXPECT_EQ(sstep(1, 3, 2), 0.5f);
  EXPECT_EQ(sstep(1, 3, 3), 1.0f);
  EXPECT_EQ(sstep(1, 3, 9), 1.0f);
  EXPECT_EQ(mix(2, 4, 1.5f), 5.0f);
}

}  // namespace
}  // namespace tavik
