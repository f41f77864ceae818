// Places across the road for a group of riders.
#include <gtest/gtest.h>

#include "TavikCore/Racing/BunchLayout.h"

namespace tavik {
namespace {

using R = BunchLayout::Rider;

R rider(double along, float across, float wants, double speed, bool follows = true, bool fixed = false) {
  return R{along, across, wants, speed, follows, fixed};
}

TEST(BunchLayout, SingleAndFixedRiders) {
  EXPECT_TRUE(BunchLayout::targets({}, 3.6f, 0).empty());
  EXPECT_EQ(BunchLayout::targets({rider(0, 0, 5, 10)}, 3.6f, 0), std::vector<float>{3.6f});
  EXPECT_EQ(BunchLayout::targets({rider(0, 1.5f, -3, 10, true, true)}, 3.6f, 0), std::vector<float>{1.5f});
}

TEST(BunchLayout, FollowersTakeAWheel) {
  const R leader = rider(103, 1, 1, 10, true, true);
  EXPECT_FLOAT_EQ(BunchLayout::targets({leader, rider(100, 0, -2, 10)}, 3.6f, 0)[1], 1.0f);
  EXPECT_FLOAT_EQ(BunchLayout::targets({leader, rider(100, 0, -2, 10)}, 3.6f, -0.5f)[1], 0.5f);
  // 6 m or more behind: no wheel.
  EXPECT_FLOAT_EQ(BunchLayout::targets({rider(106, 1, 1, 10, true, true), rider(100, 0, -2, 10)}, 3.6f, 0)[1],
                  -2.0f);
  // 1.9 m behind: too close to follow, and blocked by the rider ahead.
  EXPECT_FLOAT_EQ(
      BunchLayout::targets({rider(101.9, 1, 1, 10, true, true), rider(100, 0, -2, 10)}, 3.6f, 0)[1], -2.0f);
  EXPECT_FLOAT_EQ(
      BunchLayout::targets({rider(101.9, 1, 1, 10, true, true), rider(100, 0.5f, 1.2f, 10)}, 3.6f, 0)[1],
      1.8f);
}

TEST(BunchLayout, ClosingRidersSwingOut) {
  // Closing at 2 m/s on a rider 5 m ahead: keeps its own wish, and the rider ahead blocks (7 m clear).
  auto t = BunchLayout::targets({rider(105, 0, 0, 8, true, true), rider(100, 0, 0.3f, 10)}, 3.6f, 0);
  EXPECT_FLOAT_EQ(t[1], 0.8f);
  // At 10 m/s closing the clear stretch is 16 m, not 27 m.
  t = BunchLayout::targets({rider(117, 0, 0, 0, true, true), rider(100, 0, 0, 10)}, 3.6f, 0);
  EXPECT_FLOAT_EQ(t[1], 0.0f);
  t = BunchLayout::targets({rider(115, 0, 0, 0, true, true), rider(100, 0.1f, 0, 10)}, 3.6f, 0);
  EXPECT_FLOAT_EQ(t[1], 0.8f);
}

TEST(BunchLayout, LevelRidersSpreadAndKeepInputOrder) {
  // Equal `along`: the first is placed first; the second goes to the side nearer its current place.
  auto t = BunchLayout::targets({rider(100, 0, 0, 10), rider(100, 0.3f, 0, 10)}, 3.6f, 0);
  EXPECT_EQ(t, (std::vector<float>{0.0f, 0.8f}));
  t = BunchLayout::targets({rider(100, 0, 0, 10), rider(100, -0.2f, 0, 10)}, 3.6f, 0);
  EXPECT_EQ(t[1], -0.8f);
  EXPECT_EQ(BunchLayout::nearestFree(0, 0, {0}, 3.6f), -0.8f);  // exact tie
  EXPECT_EQ(BunchLayout::nearestFree(0.2f, 0, {-0.5f, 0.5f}, 1), 0.2f);
  EXPECT_EQ(BunchLayout::nearestFree(5, 0, {-0.5f, 0.5f}, 1), 1.0f);
}

}  // namespace
}  // namespace tavik
