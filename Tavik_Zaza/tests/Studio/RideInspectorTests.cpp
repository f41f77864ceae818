#include "Tavik_Zaza/Studio/RideInspector.h"

#include <gtest/gtest.h>

#include "FakeRide.h"

namespace tavik {
namespace {

using Tone = RideInspector::Tone;

TEST(RideInspector, FrameRateColoursAndTexts) {
  for (const auto& [fps, tone] : std::vector<std::pair<int, Tone>>{{0, Tone::red},
                                                                   {29, Tone::red},
                                                                   {30, Tone::orange},
                                                                   {54, Tone::orange},
                                                                   {55, Tone::green},
                                                                   {120, Tone::green}})
    EXPECT_EQ(RideInspector::fpsTone(fps), tone) << fps;
  EXPECT_EQ(RideInspector::worstTone(50), Tone::secondary);
  EXPECT_EQ(RideInspector::worstTone(50.1), Tone::orange);
  EXPECT_EQ(RideInspector::meanText(16.66), "16.7 ms a frame");
  EXPECT_EQ(RideInspector::worstText(50.4), "50 ms longest");

  RideInspector::FrameStats stats{3, 179, 52, 80};
  EXPECT_EQ(RideInspector::averageFPS(stats), 60);
  EXPECT_EQ(RideInspector::soFar(stats), "60 fps on average, 52 at worst");
  EXPECT_FALSE(RideInspector::soFar({}));
  EXPECT_EQ(RideInspector::averageFPS({}), 0);
}

TEST(RideInspector, RideNumbers) {
  struct Case {
    std::string shown, expected;
  };
  for (const auto& c : std::vector<Case>{{RideInspector::clock(3599.9), "59:59"},
                                         {RideInspector::clock(3600), "1:00:00"},
                                         {RideInspector::clock(61), "1:01"},
                                         {RideInspector::clock(0), "0:00"},
                                         {RideInspector::clock(36000 + 62), "10:01:02"},
                                         {RideInspector::speedText(10), "36.0 km/h"},
                                         {RideInspector::distanceText(1500), "1.50 km"},
                                         {RideInspector::gradeText(0), "+0.0%"},
                                         {RideInspector::gradeText(4), "+4.0%"},
                                         {RideInspector::gradeText(-2.5), "-2.5%"},
                                         {RideInspector::powerText(249.6), "250 W"},
                                         {RideInspector::lapText(3, 2), "2 of 2"},
                                         {RideInspector::lapText(1, 2), "1 of 2"},
                                         {RideInspector::lapText(4, std::nullopt), "4"},
                                         {RideInspector::placeText(3, 12), "3 of 12"},
                                         {RideInspector::speedLabel(4), "4\u00D7"}})
    EXPECT_EQ(c.shown, c.expected);
}

TEST(RideInspector, SteadyPowerStepsStayWithinTheirLimits) {
  for (const auto& [watts, delta, result] : std::vector<std::tuple<int, int, int>>{
           {800, 10, 800}, {50, -10, 50}, {795, 10, 800}, {200, -10, 190}, {20, 10, 50}}) {
    FakeRide ride;
    ride.opts.watts = watts;
    RideInspector::step(ride, delta);
    EXPECT_EQ(ride.opts.watts, result) << watts << " " << delta;
  }
}

TEST(RideInspector, EndingOnlyWhileRidingWithAnApp) {
  FakeRide ride;
  ride.hasApp = false;
  RideInspector::end(ride);
  EXPECT_TRUE(ride.calls.empty());
  ride.hasApp = true;
  RideInspector::end(ride);
  EXPECT_EQ(ride.calls, (std::vector<std::string>{"close without saving", "finished"}));
  RideInspector::end(ride);  // no longer riding
  EXPECT_EQ(ride.calls.size(), 2u);
}

}  // namespace
}  // namespace tavik
