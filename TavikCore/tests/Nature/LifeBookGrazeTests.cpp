#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "TavikCore/Nature/LifeBook.h"

namespace tavik {
namespace {

using Graze = LifeBook::Graze;

constexpr double pi = std::numbers::pi;

const Graze even{5, 0.5, {4, 4}, 40};      // no slack: steps start exactly every T
const Graze jittery{1, 1, {0, 3600}, 40};  // wide pauses: starts jitter

TEST(LifeBookGraze, SpotsFollowTheSeededStreams) {
  // Worked out by hand from the mixing steps, seed 12345.
  const Graze g{5, 1, {0, 0}, 40};
  const Graze::Spot s = g.spot(12345, -3);
  EXPECT_NEAR(s.x, -3.0314778939286398, 1e-12);
  EXPECT_NEAR(s.z, -1.7738657587573816, 1e-12);
  for (std::int64_t k = -50; k < 50; ++k) EXPECT_LE(std::hypot(g.spot(9, k).x, g.spot(9, k).z), 5) << k;
}

TEST(LifeBookGraze, StepsStartEveryStepLengthPlusSlack) {
  EXPECT_DOUBLE_EQ(even.longestWalk(), 20 + pi / 2);
  const double T = 4 + even.longestWalk();
  for (std::int64_t k : {-7, -1, 0, 1, 1000})
    EXPECT_DOUBLE_EQ(even.start(77, k), T * static_cast<double>(k)) << k;

  const double S = (3600 - 2 - pi / 2) / 2;
  const double T2 = jittery.longestWalk() + S;
  EXPECT_NEAR(jittery.start(12345, 7), 0.316089475756659 * S + 7 * T2, 1e-9);
  for (std::int64_t k = -20; k < 20; ++k) {
    const double begin = jittery.start(3, k);
    EXPECT_GE(begin, T2 * static_cast<double>(k));
    EXPECT_LT(begin, T2 * static_cast<double>(k) + S);
  }
}

// Samples one step of `g` and checks the walk's phases in order.
void expectStepShape(const Graze& g, std::uint64_t seed, std::int64_t k) {
  SCOPED_TRACE(k);
  const double begin = g.start(seed, k), end = g.start(seed, k + 1);
  const Graze::Spot from = g.spot(seed, k - 1), to = g.spot(seed, k);
  const Graze::Pose first = g.pose(begin, seed);
  EXPECT_EQ(first.x, from.x);
  EXPECT_EQ(first.z, from.z);
  EXPECT_EQ(first.dip, 0);
  EXPECT_TRUE(first.walking);
  bool grazed = false;
  double arrived = 0;
  for (double t = begin; t < end; t += 0.05) {
    const Graze::Pose p = g.pose(t, seed);
    EXPECT_LE(p.dip, g.dip * pi / 180 + 1e-12);
    if (p.walking) {
      EXPECT_FALSE(grazed) << "walks again after grazing at " << t;
      EXPECT_EQ(p.dip, 0);
      continue;
    }
    if (!grazed) arrived = t;
    grazed = true;
    EXPECT_EQ(p.x, to.x);
    EXPECT_EQ(p.z, to.z);
    // Samples fall up to 0.05 s after the arrival itself.
    if (t - arrived < 0.25) EXPECT_EQ(p.dip, 0) << "head down too soon at " << t;
  }
  EXPECT_TRUE(grazed);
  // A second before leaving, the head is all the way down (any head lift
  // ends earlier in a pause).
  EXPECT_DOUBLE_EQ(g.pose(end - 1, seed).dip, g.dip * pi / 180);
}

TEST(LifeBookGraze, TurnsWalksThenGrazes) {
  for (std::int64_t k : {-3, 0, 1, 2, 40}) expectStepShape(even, 5, k);
  for (std::int64_t k : {-1, 0, 3}) expectStepShape(jittery, 99, k);
}

TEST(LifeBookGraze, FacesTheWayItWalks) {
  const std::uint64_t seed = 21;
  const double begin = even.start(seed, 3), end = even.start(seed, 4);
  const Graze::Spot from = even.spot(seed, 2), to = even.spot(seed, 3);
  // A heading h faces (−sin h, −cos h).
  const double along = std::atan2(-(to.x - from.x), -(to.z - from.z));
  for (double t = begin; t < end; t += 0.1) {
    const Graze::Pose p = even.pose(t, seed);
    if (!p.walking) {
      EXPECT_NEAR(p.yaw, along, 1e-12);
      return;
    }
  }
  ADD_FAILURE() << "never arrived";
}

TEST(LifeBookGraze, IsAPureFunctionOfTimeAndSeed) {
  for (double t : {-12345.6, 0.0, 0.5, 33.3, 1e6}) {
    EXPECT_EQ(even.pose(t, 1), even.pose(t, 1));
    EXPECT_EQ(jittery.pose(t, 1), jittery.pose(t, 1));
  }
  int differ = 0;
  for (double t = 0; t < 300; t += 7) differ += even.pose(t, 1) != even.pose(t, 2);
  EXPECT_GT(differ, 30);
}

TEST(LifeBookGraze, TimesWhoseStepCannotBeNumberedGiveTheRestPose) {
  const Graze::Pose rest{};
  for (double t : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity(), 1e300, -1e300, 0x1p63 * 30, -0x1p63 * 30})
    EXPECT_EQ(even.pose(t, 4), rest) << t;
  // Just inside the range still walks or grazes somewhere in the circle.
  const Graze::Pose far = even.pose(0x1p62 * (4 + even.longestWalk()), 4);
  EXPECT_LE(std::hypot(far.x, far.z), 5 + 1e-9);
  const Graze stopped{5, 0, {4, 4}, 40};  // no reader makes one: pace is at least 0.05
  EXPECT_EQ(stopped.pose(10, 4), rest);
}

}  // namespace
}  // namespace tavik
