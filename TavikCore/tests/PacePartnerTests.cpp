// The shared motion model, scripted traces, pace partners and ride leaders.
#include <gtest/gtest.h>

#include <cmath>

#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/EventSpec.h"
#include "TavikCore/Race/LapRider.h"
#include "TavikCore/Race/PacePartner.h"

namespace tavik {
namespace {

std::shared_ptr<const MapLap> meadow() {
  return MapLap::of(*MapLibrary::find("meadow-loop"));
}

TEST(LapRider, TheForceBalance) {
  const double dt = 1, mass = 84;
  // Standing still with no power: rolls away downhill, stays put on the flat.
  EXPECT_GT(LapRider::nextSpeed(0, 0, mass, -5, dt, 1), 0);
  EXPECT_EQ(LapRider::nextSpeed(0, 0, mass, 0, dt, 1), 0);
  // Coasting at 10 m/s: the extra slowing is whole on the flat, half at -2 %,
  // none from -3 % down.
  const auto loss = [&](double grade) {
    const double theta = std::atan(grade / 100);
    const double resistance = 0.196 * 100 + 0.004 * 9.81 * mass * std::cos(theta);
    const double plain = -resistance - 9.81 * mass * std::sin(theta);
    return (10 - LapRider::nextSpeed(10, 0, mass, grade, dt, 1)) * (mass + 1.5) / -plain;
  };
  EXPECT_NEAR(loss(0), 4, 1e-9);
  EXPECT_NEAR(loss(-2), 2.5, 1e-9);
  EXPECT_NEAR(loss(-3.5), 1, 1e-9);
  EXPECT_EQ(LapRider::nextSpeed(27.9, 5000, mass, -20, dt, 0.1), LapRider::maxSpeed);
  EXPECT_EQ(LapRider::nextSpeed(1, 0, mass, 30, dt, 1), 0);
}

TEST(LapRider, StepsRoundTheLap) {
  const auto lap = meadow();
  LapRider rider{.s = lap->length() - 5, .speed = 10};
  EXPECT_TRUE(rider.step(*lap, 250, 84, 1));
  EXPECT_EQ(rider.lap, 1);
  EXPECT_LT(rider.s, 10);
  EXPECT_NEAR(rider.distance, rider.s + 5, 1e-9);
  EXPECT_NEAR(rider.progress(*lap), lap->length() + rider.s, 1e-9);
  EXPECT_FALSE(rider.step(*lap, 250, 84, 1));
  // A step that ends exactly at the lap's end counts the lap.
  LapRider exact{.s = lap->length() - 10, .speed = 10};
  const double next = LapRider::nextSpeed(10, 0, 84, exact.grade(*lap), 1, 1);
  exact.s = lap->length() - next;
  exact.step(*lap, 0, 84, 1);
  EXPECT_EQ(exact.lap, 1);
  // A line that names no fork is the main line.
  LapRider lost{.line = 42, .s = 100};
  EXPECT_EQ(lost.lapPosition(*lap), 100);
}

TEST(ScriptedTrace, ReadsByHalving) {
  const ScriptedTrace trace{{0, 2, 4, 10}};
  EXPECT_EQ(trace.at(0), (ScriptedTrace::Reading{0, 0}));
  EXPECT_EQ(trace.at(-3), (ScriptedTrace::Reading{0, 0}));
  EXPECT_EQ(trace.at(3), (ScriptedTrace::Reading{15, 5}));
  EXPECT_EQ(trace.at(7), (ScriptedTrace::Reading{25, 10.0 / 6}));
  EXPECT_EQ(trace.at(10), (ScriptedTrace::Reading{30, 0}));
  EXPECT_EQ(trace.at(1e9), (ScriptedTrace::Reading{30, 0}));
  EXPECT_EQ(trace.duration(), 10);
  EXPECT_EQ(trace.distance(), 30);
  EXPECT_EQ(ScriptedTrace{}.at(5), (ScriptedTrace::Reading{0, 0}));
  const auto lap = meadow();
  const auto none = ScriptedTrace::build(*lap, 0, 84, [](double, double, double) { return 200.0; });
  EXPECT_EQ(none.times, std::vector<double>{0});
  const auto built = ScriptedTrace::build(*lap, 1000, 84, [](double, double, double) { return 200.0; });
  ASSERT_EQ(built.times.size(), 101u);
  for (std::size_t i = 1; i < built.times.size(); ++i) EXPECT_GT(built.times[i], built.times[i - 1]);
  EXPECT_EQ(ScriptedTrace::build(*lap, 1000, 84, [](double, double, double) { return 200.0; }), built);
  // No power at all: the builder gives up after six hours.
  const auto stuck = ScriptedTrace::build(*lap, 1e6, 84, [](double, double, double) { return 0.0; });
  EXPECT_LT(stuck.distance(), 1e6);
}

TEST(PacePartner, CrewAndPlaces) {
  const auto design = *MapLibrary::find("meadow-loop");
  const auto crew = PacePartner::all(design);
  ASSERT_EQ(crew.size(), 4u);
  EXPECT_EQ(crew[1].id, "pace-meadow-loop-otto");
  EXPECT_EQ(crew[1].name, "Coach Otto");
  EXPECT_EQ(crew[3].wkg, 3.6);
  const auto lap = meadow();
  const ScriptedTrace trace = crew[2].lapTrace(*lap);
  EXPECT_EQ(trace.times.front(), 0);
  EXPECT_NEAR(trace.distance(), lap->length(), 10);
  EXPECT_EQ(crew[2].lapTrace(*lap), trace);  // from the cache
  const double now = 1'795'269'600;
  const auto here = crew[2].position(*lap, now);
  EXPECT_EQ(crew[2].position(*lap, now), here);
  const auto later = crew[2].position(*lap, now + std::max(trace.duration(), 1.0));
  EXPECT_EQ(later.lap, here.lap + 1);
  EXPECT_NEAR(later.s, here.s, 1e-3);
  EXPECT_LT(here.s, lap->length());
  EXPECT_GT(here.speed, 0);
  // The stronger partner laps faster.
  EXPECT_LT(crew[3].lapTrace(*lap).duration(), crew[0].lapTrace(*lap).duration());
}

TEST(RideLeader, LeadsOnlyRidesThatStayTogether) {
  EventSpec ride;
  ride.mode = RideMode::groupRide;
  ride.mapID = "meadow-loop";
  ride.minutes = 20;
  const auto trace = RideLeader::trace(ride);
  ASSERT_TRUE(trace);
  EXPECT_EQ(trace->distance(), 21600);
  ride.minutes = 45;
  EXPECT_EQ(RideLeader::trace(ride)->distance(), 32400);
  ride.mode = RideMode::scratch;
  EXPECT_FALSE(RideLeader::trace(ride));
  ride.mode = RideMode::groupWorkout;
  ride.mapID = "nowhere";
  EXPECT_FALSE(RideLeader::trace(ride));
}

}  // namespace
}  // namespace tavik
