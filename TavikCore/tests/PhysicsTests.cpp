#include "TavikCore/Ride/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tavik {
namespace {

TEST(Physics, StandstillDrivesAsIfAtOneMetrePerSecond) {
  // 200 W × 0.97 at 1 m/s is 194 N; rolling is 80 × 9.81 × 0.004.
  double next = Physics::step(0, 200, 0, 80, 0.1, 1);
  double expected = 0.1 * (194 - 80 * 9.81 * 0.004) / 81.5;
  EXPECT_NEAR(next, expected, 1e-12);
  EXPECT_GT(next, 0);
}

TEST(Physics, CoastingOnTheFlatSlowsFourTimesTheBareRate) {
  double v = 10, mass = 80, dt = 0.1;
  double bare = Physics::resistance(v, 0, mass, 1);
  double next = Physics::step(v, 0, 0, mass, dt, 1);
  EXPECT_NEAR(v - next, 4 * dt * bare / (mass + 1.5), 1e-12);
}

TEST(Physics, CoastingDownhillFollowsTheBareForcesToTerminalSpeed) {
  double v = 5, mass = 80;
  double next = Physics::step(v, 0, -5, mass, 0.1, 1);
  EXPECT_NEAR(next, v - 0.1 * Physics::resistance(v, -5, mass, 1) / (mass + 1.5), 1e-12);
  for (int i = 0; i < 20000; ++i) v = Physics::step(v, 0, -5, mass, 0.1, 1);
  EXPECT_NEAR(v, 13.6, 0.1);
  EXPECT_NEAR(Physics::steadySpeed(0, -5, mass), v, 1e-6);
}

TEST(Physics, StepStaysWithinZeroAndMaxSpeed) {
  struct Case {
    double v, power, grade, dt;
    double expected;
  };
  for (const auto& c :
       std::vector<Case>{{1, 0, 20, 5, 0}, {0, 0, 0, 1, 0}, {27, 5000, -30, 2, 28}, {28, 0, -60, 10, 28}}) {
    EXPECT_EQ(Physics::step(c.v, c.power, c.grade, 80, c.dt, 1), c.expected) << c.v << " " << c.grade;
  }
}

TEST(Physics, SteadySpeedLimits) {
  EXPECT_EQ(Physics::steadySpeed(0, 0, 80), 0.5);
  EXPECT_EQ(Physics::steadySpeed(1e6, 0, 80), 28);
  EXPECT_EQ(Physics::steadySpeed(0, -40, 80), 28);
  double v = Physics::steadySpeed(250, 0, 89);
  double need = (0.196 * v * v + 89 * 9.81 * 0.004) * v;
  EXPECT_NEAR(need, 250 * 0.97, 1e-6);
}

TEST(Physics, SameBitsEverywhere) {
  // Every device must time courses and move riders alike: these are the bits
  // of the written-out formulas, with no fused operations.
  EXPECT_EQ(Physics::steadySpeed(250, 5, 89), 0x1.2db0e55704eccp+2);
  EXPECT_EQ(Physics::steadySpeed(180, -2, 75), 0x1.75a5df89cb62cp+3);
  EXPECT_EQ(Physics::step(8.5, 230, 3.2, 82, 0.1, 0.7), 0x1.0f84495fd75d7p+3);
  EXPECT_EQ(Physics::step(12, 0, -2, 82, 0.1, 1), 0x1.7e875e28ebc98p+3);
}

TEST(Physics, EasingShareRampsBetweenMinusThreeAndMinusOne) {
  EXPECT_EQ(Physics::easingShare(0), 1);
  EXPECT_EQ(Physics::easingShare(-1), 1);
  EXPECT_EQ(Physics::easingShare(-2), 0.5);
  EXPECT_EQ(Physics::easingShare(-3), 0);
  EXPECT_EQ(Physics::easingShare(-8), 0);
}

TEST(Interpolation, LooksUpPiecewiseLinearly) {
  std::vector<std::pair<double, double>> pairs{{0, 10}, {10, 20}, {20, 0}};
  EXPECT_EQ(interpolate(5, std::vector<std::pair<double, double>>{}), 0);
  EXPECT_EQ(interpolate(-5, pairs), 10);
  EXPECT_EQ(interpolate(25, pairs), 0);
  EXPECT_EQ(interpolate(10, pairs), 20);
  EXPECT_EQ(interpolate(15, pairs), 10);
  EXPECT_EQ(interpolate(std::nan(""), pairs), 0);
}

TEST(Interpolation, LerpAndClamped) {
  EXPECT_EQ(lerp(2, 4, 0.5), 3);
  EXPECT_EQ(lerp(2, 4, 2), 6);
  EXPECT_EQ(clamped(3, 5, 1), 1);  // crossed bounds give the upper bound
  EXPECT_EQ(clamped(3.0, 5.0, 1.0), 1.0);
  EXPECT_EQ(clamped(-2, 0, 10), 0);
  EXPECT_EQ(clamped(12, 0, 10), 10);
}

}  // namespace
}  // namespace tavik
