// Drafting, the ERG start guard, W' balance and lane drafting.
#include <gtest/gtest.h>

#include "TavikCore/Racing/Drafting.h"
#include "TavikCore/Racing/ErgStartGuard.h"
#include "TavikCore/Racing/LaneDraft.h"
#include "TavikCore/Racing/WPrimeBalance.h"

namespace tavik {
namespace {

double dragBehind(std::vector<double> gaps, double boost = 1, double reach = 9) {
  std::vector<RiderPosition> riders{{"me", 100, 10}};
  for (std::size_t i = 0; i < gaps.size(); ++i)
    riders.push_back({"r" + std::to_string(i), 100 + gaps[i], 10});
  return Drafting::drag("me", 100, riders, reach, boost);
}

TEST(Drafting, ShelterBehindRiders) {
  EXPECT_EQ(Drafting::drag("me", 0, {}, 9, 1), 1);
  EXPECT_EQ(dragBehind({}), 1);
  EXPECT_EQ(dragBehind({0.3}), 1);
  EXPECT_DOUBLE_EQ(dragBehind({0.31}), 0.68);
  EXPECT_DOUBLE_EQ(dragBehind({5.25}), 0.84);
  EXPECT_EQ(dragBehind({9}), 1);
  EXPECT_EQ(dragBehind({-1}), 1);
  EXPECT_DOUBLE_EQ(dragBehind({1, 6}), 0.68);  // the best shelter, not a product
  EXPECT_DOUBLE_EQ(dragBehind({1}, 2, 15), 0.45);
  EXPECT_EQ(Drafting::drag("me", 0, {{"me", 1, 0}}, 9, 1), 1);
  EXPECT_DOUBLE_EQ(Drafting::factor(1.5, 9), 0.68);
  EXPECT_EQ(Drafting::factor(0.3, 9), 1);
}

TEST(ErgStartGuard, StopsAfterASecondAndRampsBack) {
  ErgStartGuard guard;
  EXPECT_EQ(guard.watts(200, 20, 100.0, 0), 200);  // 100 W is not below 60 W
  EXPECT_EQ(guard.watts(200, 20, 50.0, 1), 200);
  EXPECT_EQ(guard.watts(200, 20, 50.0, 2), 40);

  ErgStartGuard cadenceOnly;
  EXPECT_EQ(cadenceOnly.watts(200, 24, std::nullopt, 0), 200);
  EXPECT_EQ(cadenceOnly.watts(200, 24, std::nullopt, 1), 40);
  ErgStartGuard edge;
  EXPECT_EQ(edge.watts(200, 25, std::nullopt, 0), 200);
  EXPECT_EQ(edge.watts(200, 25, std::nullopt, 5), 200);

  ErgStartGuard low;
  low.watts(30, 0, std::nullopt, 0);
  EXPECT_EQ(low.watts(30, 0, std::nullopt, 2), 30);
  EXPECT_EQ(low.watts(30, 90, std::nullopt, 3), 30);

  ErgStartGuard ramp;
  ramp.watts(250, 0, std::nullopt, 0);
  EXPECT_EQ(ramp.watts(250, 0, std::nullopt, 1), 40);
  EXPECT_EQ(ramp.watts(250, 90, std::nullopt, 10), 40);
  EXPECT_EQ(ramp.watts(250, 90, std::nullopt, 13), 145);
  // A dip shorter than a second leaves the ramp running.
  EXPECT_EQ(ramp.watts(250, 0, std::nullopt, 14), 180);
  EXPECT_EQ(ramp.watts(250, 90, std::nullopt, 14.5), 198);
  EXPECT_EQ(ramp.watts(250, 90, std::nullopt, 16), 250);
  EXPECT_FALSE(ramp.resumedAt);
  EXPECT_EQ(ramp.watts(250, 90, std::nullopt, 17), 250);
}

TEST(WPrimeBalance, SpendsAndRecovers) {
  WPrimeBalance low(30, 20000);
  EXPECT_EQ(low.cp, 50);
  EXPECT_EQ(low.fraction(), 1);

  WPrimeBalance w(250, 20000);
  w.update(450, 10);
  EXPECT_DOUBLE_EQ(w.balance, 18000);
  EXPECT_DOUBLE_EQ(w.fraction(), 0.9);
  w.update(150, 10);
  EXPECT_DOUBLE_EQ(w.balance, 18100);
  w.update(250, 100);
  EXPECT_DOUBLE_EQ(w.balance, 18100);
  w.update(1000, 200);
  EXPECT_EQ(w.balance, 0);
  EXPECT_EQ(w.fraction(), 0);
  w.update(0, 0);
  EXPECT_EQ(w.balance, 0);
  EXPECT_EQ(WPrimeBalance(250, 0).fraction(), 0);
}

TEST(LaneDraft, PocketsAndShelter) {
  EXPECT_EQ(LaneDraft::pocket(0, 5), -1);
  EXPECT_EQ(LaneDraft::pocket(-2, 5), -2);
  EXPECT_EQ(LaneDraft::pocket(2, -4.5), 2);
  EXPECT_EQ(LaneDraft::pocket(0, -4.5), 1);
  EXPECT_EQ(LaneDraft::pocket(1, 4), 1);

  const auto drag = [](double gap, int myLane = 0, int theirLane = 0, double wind = 0) {
    return LaneDraft::drag(100, myLane, {{100 + gap, theirLane}}, wind, std::nullopt);
  };
  EXPECT_DOUBLE_EQ(drag(1), 0.68);
  EXPECT_DOUBLE_EQ(drag(5.25), 0.84);
  for (double gap : {9.0, 12.0, 0.3, -2.0}) EXPECT_EQ(drag(gap), 1) << gap;
  EXPECT_DOUBLE_EQ(drag(1, -1, 0, 5), 0.68);
  EXPECT_EQ(drag(1, 0, 0, 5), 1);
  EXPECT_EQ(drag(1, 1, 0), 1);
  EXPECT_EQ(LaneDraft::drag(0, 0, {}, 0, 1000.0), 1);
  EXPECT_DOUBLE_EQ(LaneDraft::drag(997, 0, {{2.25, 0}}, 0, 1000.0), 0.84);
  EXPECT_EQ(LaneDraft::drag(997, 0, {{2.25, 0}}, 0, std::nullopt), 1);
  EXPECT_DOUBLE_EQ(LaneDraft::drag(2.25, 0, {{997 + 5.25 - 1000 + 1000, 0}}, 0, 0.0), 1);
}

}  // namespace
}  // namespace tavik
