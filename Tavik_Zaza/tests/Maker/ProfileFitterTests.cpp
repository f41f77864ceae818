#include <gtest/gtest.h>

#include <cmath>

#include "Tavik_Zaza/Maker/ProfileFitter.h"

namespace tavik {
namespace {

using PF = ProfileFitter;
using Leg = PF::Leg;

Leg leg(double length, double grade) {
  return {length, grade, std::nullopt, false};
}

double netRise(const std::vector<Leg>& legs) {
  double rise = 0;
  for (const auto& l : legs) rise += l.rise();
  return rise;
}

TEST(ProfileFitterSmooth, LeavesShortListsAndBoundsItsRadius) {
  std::vector<double> three{0, 10, 0};
  EXPECT_EQ(PF::smooth(three, 5, false), three);
  std::vector<double> five{0, 0, 10, 0, 0};
  EXPECT_EQ(PF::smooth(five, 0.3, false), five);
  // Sigma 10 over 5 values: radius 4, the weights almost flat, so every value near the mean.
  for (double v : PF::smooth(five, 10, false)) EXPECT_NEAR(v, 2, 0.1);
  auto circular = PF::smooth({0, 0, 0, 0, 0, 0, 0, 10}, 1, true);
  EXPECT_NEAR(circular.front(), circular[6], 1e-12);  // both neighbours of the peak
}

TEST(ProfileFitterSlopes, SweepLimitsNeighboursAlsoAcrossTheClosingStep) {
  auto swept = PF::sweepSlopes({0, 0, 5, 0}, 5, 10);
  for (std::size_t i = 0; i < swept.size(); ++i)
    EXPECT_LE(std::abs(swept[(i + 1) % swept.size()] - swept[i]), 0.5 + 1e-12) << i;
  auto wrap = PF::sweepSlopes({0, 0, 0, 0, 0, 2}, 5, 10);
  EXPECT_EQ(wrap, (std::vector<double>{0, 0, 0, 0, 0, 0.5}));

  std::vector<double> gentle{0, 0.2, 0.4, 0.2};
  EXPECT_EQ(PF::limitSlopes(gentle, 5, 10), gentle);
  auto limited = PF::limitSlopes({0, 0, 3, 0, 0, 0}, 5, 10);
  for (std::size_t i = 0; i < limited.size(); ++i)
    EXPECT_LE(std::abs(limited[(i + 1) % limited.size()] - limited[i]), 0.5 + 1e-9);
  EXPECT_DOUBLE_EQ(limited[2], 0.5);  // the forward pass lowers a lone peak
}

TEST(ProfileFitterFollow, PlacesPointsAlongAClosedPath) {
  std::vector<Point2> square{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  auto at = PF::follow({{50, 1}, {100, 50}, {10, 100}, {0, 50}}, square);
  ASSERT_EQ(at.size(), 4u);
  EXPECT_DOUBLE_EQ(at[0], 0.5);
  EXPECT_DOUBLE_EQ(at[1], 1.5);
  EXPECT_DOUBLE_EQ(at[2], 2.9);
  EXPECT_DOUBLE_EQ(at[3], 3.5);
  EXPECT_EQ(PF::follow({{1, 1}}, {{0, 0}}), (std::vector<double>{0}));
}

TEST(ProfileFitterDP, KeepsTheEndsAndTheDeviations) {
  EXPECT_EQ(PF::dp({5}, 1), (std::vector<std::size_t>{0}));
  EXPECT_EQ(PF::dp({0, 1, 2, 3, 4}, 0.1), (std::vector<std::size_t>{0, 4}));
  EXPECT_EQ(PF::dp({0, 1, 2, 1, 0}, 0.1), (std::vector<std::size_t>{0, 2, 4}));
}

TEST(ProfileFitterFit, GivesLegsOfTheWholeLap) {
  auto flat = PF::fit(std::vector<double>(10, 50), 5, 1, 5, 100, true);
  ASSERT_EQ(flat.size(), 1u);
  EXPECT_EQ(flat[0], leg(50, 0));  // the closing step included
  EXPECT_EQ(PF::fit({7}, 5, 1, 5, 10, true), (std::vector<Leg>{leg(5, 0)}));

  std::vector<double> hill;
  for (int i = 0; i <= 100; ++i) hill.push_back(i <= 50 ? i * 0.25 : (100 - i) * 0.25);
  auto legs = PF::fit(hill, 5, 0.5, 5, 100, false);  // minLeg equal to the step: nothing too short
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_DOUBLE_EQ(legs[0].grade, 5);
  EXPECT_DOUBLE_EQ(legs[1].grade, -5);
  EXPECT_DOUBLE_EQ(legs[0].length + legs[1].length, 500);
}

TEST(ProfileFitterFit, GrowsTheToleranceToMeetTheLegLimitAndMergesShortLegs) {
  std::vector<double> saw;
  for (int i = 0; i < 400; ++i) saw.push_back((i % 20) < 10 ? (i % 10) * 1.0 : (10 - i % 10) * 1.0);
  EXPECT_LE(PF::fit(saw, 5, 0.5, 5, 3, false).size(), 3u);
  for (const auto& l : PF::fit(saw, 5, 0.5, 200, 1000, false)) EXPECT_GE(l.length, 200);
}

TEST(ProfileFitterFit, RefusesParametersThatCouldNeverBeMet) {
  std::vector<double> bumpy{0, 3, 0, 3, 0};
  EXPECT_THROW(PF::fit(bumpy, 5, 0, 5, 1, false), PF::BadParameter);
  EXPECT_THROW(PF::fit(bumpy, 5, -1, 5, 1, false), PF::BadParameter);
  EXPECT_THROW(PF::fit(bumpy, 5, 1, 5, 0, false), PF::BadParameter);
  EXPECT_THROW(PF::fit(bumpy, 0, 1, 5, 5, false), PF::BadParameter);
  EXPECT_EQ(PF::fit({0, std::numeric_limits<double>::infinity(), 0, 1}, 5, 1, 5, 1, false).size(), 1u);
}

TEST(ProfileFitterJoin, JoinsClimbsAcrossAShortFlatDip) {
  std::vector<Leg> legs{leg(1000, 6), leg(300, 0), leg(1000, 6)};
  auto joined = PF::joinClimbs(legs);
  EXPECT_DOUBLE_EQ(joined[1].grade, 1.6);
  EXPECT_DOUBLE_EQ(joined[0].grade, 6 - 4.8 / 2000 * 100);
  EXPECT_DOUBLE_EQ(joined[2].grade, joined[0].grade);
  EXPECT_NEAR(netRise(joined), netRise(legs), 1e-9);

  EXPECT_EQ(PF::joinClimbs({leg(1000, 6), leg(500, 0), leg(1000, 6)}),
            (std::vector<Leg>{leg(1000, 6), leg(500, 0), leg(1000, 6)}));
  std::vector<Leg> losing{leg(1000, 6), leg(200, -5), leg(1000, 6)};  // loses 10 m
  EXPECT_EQ(PF::joinClimbs(losing), losing);
  std::vector<Leg> sprintAfter{leg(1000, 6), leg(100, 0), {200, 6, "Sprint", true}};
  EXPECT_EQ(PF::joinClimbs(sprintAfter), sprintAfter);
}

TEST(ProfileFitterJoin, FallsBackToEverySteepLegWhenTheNeighboursAreGentle) {
  std::vector<Leg> legs{leg(1000, 8), leg(50, 2.2), leg(300, 0), leg(50, 2.2), leg(1000, 8)};
  auto joined = PF::joinClimbs(legs);
  EXPECT_DOUBLE_EQ(joined[2].grade, 1.6);
  EXPECT_DOUBLE_EQ(joined[1].grade, 2.2);
  EXPECT_DOUBLE_EQ(joined[0].grade, 8 - 4.8 / 2000 * 100);
  EXPECT_NEAR(netRise(joined), netRise(legs), 1e-9);
}

TEST(ProfileFitterJoin, BothWaysJoinsDescentsToo) {
  std::vector<Leg> legs{leg(1000, -6), {300, 0, "Flat", true}, leg(1000, -6)};
  legs[1].sprint = false;
  auto joined = PF::joinBothWays(legs);
  EXPECT_DOUBLE_EQ(joined[1].grade, -1.6);
  EXPECT_FALSE(joined[1].name.has_value());
}

TEST(ProfileFitterLegs, MirrorRotateAndHeights) {
  EXPECT_EQ(PF::mirrored({leg(100, 5), leg(200, 0)}),
            (std::vector<Leg>{leg(100, 5), leg(200, 0), leg(200, -0.0), leg(100, -5)}));

  std::vector<Leg> legs{leg(100, 5), {200, 0, "Sprint", true}, leg(300, -2)};
  auto turned = PF::rotated(legs, 150);
  ASSERT_EQ(turned.size(), 4u);
  EXPECT_EQ(turned[0], leg(150, 0));
  EXPECT_EQ(turned[1], leg(300, -2));
  EXPECT_EQ(turned[2], leg(100, 5));
  EXPECT_EQ(turned[3], leg(50, 0));
  EXPECT_EQ(PF::rotated(legs, 0.03), legs);
  EXPECT_EQ(PF::rotated(legs, 600), legs);
  EXPECT_EQ(PF::rotated(legs, 100), (std::vector<Leg>{legs[1], legs[2], legs[0]}));

  EXPECT_DOUBLE_EQ(PF::height(legs, 50), 2.5);
  EXPECT_DOUBLE_EQ(PF::height(legs, 450), 5 - 3);
  EXPECT_DOUBLE_EQ(PF::height(legs, 10000), 5 - 6);
  auto b = PF::heights(legs);
  EXPECT_EQ(b.s, (std::vector<double>{0, 100, 300, 600}));
  EXPECT_EQ(b.h, (std::vector<double>{0, 5, 5, -1}));
}

TEST(ProfileFitterFinish, ScalesToTheTargetCapsGradesAndCloses) {
  std::vector<Leg> legs{leg(1000, 14), leg(2990, 3), leg(3000, 0.5), leg(3000, -9.3)};
  auto done = PF::finish(legs, 10000);
  EXPECT_NEAR(PF::totalLength(done), 10000, 1e-6);
  for (const auto& l : done) {
    EXPECT_LE(std::abs(l.grade), 11.5 + 1e-9);
    EXPECT_DOUBLE_EQ(l.grade, std::round(l.grade * 100) / 100);
  }
  EXPECT_DOUBLE_EQ(done[0].grade, 11.5);
  EXPECT_GT(done[1].grade, 3);  // took some of the rise the cap removed
  EXPECT_NEAR(netRise(done), 0, 0.005 * 3000 / 100 + 1e-9);
  EXPECT_EQ(PF::finish({}, 100), std::vector<Leg>{});
}

}  // namespace
}  // namespace tavik
