#include <gtest/gtest.h>

#include "TavikCore/Racing/ErgStartGuard.h"

namespace tavik {
namespace {

TEST(ErgStartGuard, EasesAStoppedRiderAndRampsBack) {
  ErgStartGuard guard;
  EXPECT_EQ(guard.watts(250, 90, 240, 0), 250);
  EXPECT_EQ(guard.watts(250, 10, 20, 1), 250);  // looks stopped, not yet for a second
  EXPECT_FALSE(guard.stopped);
  EXPECT_EQ(guard.watts(250, 10, std::nullopt, 2), 40);
  EXPECT_TRUE(guard.stopped);
  EXPECT_EQ(guard.watts(30, 0, 0, 3), 30);  // never above the target
  EXPECT_EQ(guard.watts(250, 80, 100, 10), 40);
  EXPECT_FALSE(guard.stopped);
  EXPECT_EQ(guard.watts(250, 80, 100, 13), 145);  // halfway: 40 + 0.5 × 210
  EXPECT_EQ(guard.watts(250, 80, 100, 16), 250);
}

TEST(ErgStartGuard, PowerAboveTheLineIsNotStopped) {
  ErgStartGuard guard;
  guard.watts(300, 10, 100, 0);
  EXPECT_EQ(guard.watts(300, 10, 100, 5), 300);  // 100 W is above 30 % of 300
  EXPECT_FALSE(guard.stopped);
}

}  // namespace
}  // namespace tavik
