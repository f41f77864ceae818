#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Ride/Physics.h"

namespace tavik {
namespace {

using G = CourseGenerator;
using Kind = Segment::Kind;
constexpr double ftp = 250, mass = 84;

CourseRequest soloRequest(SoloPlan plan, std::uint64_t seed = 7) {
  CourseRequest req;
  req.seed = seed;
  req.solo = plan;
  return req;
}

double lapLength(const CourseRequest& req) {
  return std::max(100.0, MapLap::of(req.design())->length());
}

double lengthOf(const Course& c, Kind kind) {
  double sum = 0;
  for (const auto& s : c.segments) {
    if (s.kind == kind) sum += s.length;
  }
  return sum;
}

TEST(SoloCourse, AJustRideIsOneLongPiece) {
  CourseRequest req = soloRequest(SoloPlan{});
  const Course c = G::make(req, ftp, mass);
  EXPECT_NEAR(c.totalLength, 45 * 60 * 16 + 2000, 1e-6);
  EXPECT_EQ(c.name, req.design().name);
  EXPECT_EQ(c.subtitle.rfind("Just ride \u00b7 45 min \u00b7 laps of ", 0), 0u) << c.subtitle;
  EXPECT_NE(c.subtitle.find(" km"), std::string::npos);
  for (const auto& s : c.segments) {
    EXPECT_GT(s.estDuration, 0);
    EXPECT_EQ(s.targetPct, s.kind == Kind::effort ? 1.0 : G::roadPct(s.grade, s.kind, SoloMode::justRide));
  }
}

TEST(SoloCourse, RacesRollOutRaceAndCoolDown) {
  SoloPlan plan;
  plan.mode = SoloMode::race;
  plan.raceLaps = 1;
  CourseRequest req = soloRequest(plan);
  const double L = lapLength(req);
  const Course one = G::make(req, ftp, mass);
  const double rollOut = std::min(0.1 * L, 800.0);
  EXPECT_NEAR(lengthOf(one, Kind::warmup), rollOut, 1e-6);
  EXPECT_NEAR(lengthOf(one, Kind::cooldown), 1500, 1e-6);
  EXPECT_NEAR(one.totalLength, L + 1500, 1e-6);
  EXPECT_EQ(one.segments.front().label, "Neutral roll-out");
  int labelled = 0;
  for (const auto& s : one.segments) labelled += s.label == std::optional<std::string>("Neutral roll-out");
  EXPECT_EQ(labelled, 1);
  EXPECT_EQ(one.raceStart, rollOut);
  EXPECT_EQ(one.subtitle.rfind("1 lap of ", 0), 0u) << one.subtitle;
  EXPECT_EQ(one.name, "Road race \u00b7 " + req.design().name);
  for (std::int64_t laps : {0, 1}) {
    plan.raceLaps = laps;
    EXPECT_NEAR(G::make(soloRequest(plan), ftp, mass).totalLength, L + 1500, 1e-6);
  }
  plan.raceLaps = 3;
  const Course three = G::make(soloRequest(plan), ftp, mass);
  EXPECT_EQ(three.subtitle.rfind("3 laps of ", 0), 0u) << three.subtitle;
  EXPECT_NEAR(three.totalLength, 3 * L + 1500, 1e-6);
  // Forks are copied onto every lap only inside the race window.
  for (const auto& f : three.forks) {
    EXPECT_GT(f.start, three.raceStart + 1);
    EXPECT_LT(f.start + f.mainLength, three.raceFinish - 1);
    EXPECT_FALSE(f.tookAlt);
  }
}

TEST(SoloCourse, WorkoutRidesHaveNoEffortStretches) {
  SoloPlan plan;
  plan.mode = SoloMode::workout;
  CourseRequest req = soloRequest(plan);
  const Course c = G::make(req, ftp, mass);
  const Workout w = plan.chosenWorkout();
  EXPECT_EQ(c.name, w.name);
  EXPECT_EQ(c.subtitle, "Workout \u00b7 30 min \u00b7 " + req.design().name);
  EXPECT_NEAR(c.totalLength, (w.duration() + 1800) * 16 + 2000 + lapLength(req), 1e-6);
  EXPECT_EQ(lengthOf(c, Kind::effort), 0);
}

TEST(SoloCourse, TheSameRequestGivesTheSameCourse) {
  SoloPlan plan;
  plan.mode = SoloMode::race;
  plan.raceLaps = 2;
  const Course a = G::make(soloRequest(plan, 11), ftp, mass);
  const Course b = G::make(soloRequest(plan, 11), ftp, mass);
  EXPECT_EQ(a.segments, b.segments);
  EXPECT_EQ(a.forks, b.forks);
  EXPECT_EQ(a.name, b.name);
}

TEST(SoloCourse, ATwoLapRaceOnTheMeadowLoopIsPinned) {
  SoloPlan plan;
  plan.mode = SoloMode::race;
  plan.raceLaps = 2;
  const CourseRequest req = soloRequest(plan, 11);
  ASSERT_EQ(req.design().id, "meadow-loop");
  const Course c = G::make(req, ftp, mass);
  ASSERT_EQ(c.segments.size(), 15u);
  EXPECT_NEAR(c.totalLength, 11660, 1e-9);
  const Segment& rollOut = c.segments[0];
  EXPECT_EQ(rollOut.kind, Kind::warmup);
  EXPECT_NEAR(rollOut.length, 508, 1e-9);
  EXPECT_NEAR(rollOut.targetPct, 0.62, 1e-12);
  EXPECT_NEAR(rollOut.estDuration, 59.465940371351181, 1e-6);
  const Segment& climb = c.segments[2];
  EXPECT_EQ(climb.kind, Kind::climb);
  EXPECT_NEAR(climb.length, 711.2, 1e-9);
  EXPECT_NEAR(climb.targetPct, 0.9646, 1e-12);
  EXPECT_NEAR(climb.estDuration, 130.58123619351235, 1e-6);
  EXPECT_EQ(c.segments.back().kind, Kind::cooldown);
  EXPECT_NEAR(c.segments.back().estDuration, 81.824239653844643, 1e-6);
  EXPECT_NEAR(c.estDuration, 1406.1829437904705, 1e-6);
}

TEST(SoloCourse, TimingByAShortRide) {
  Segment flat;
  flat.length = 1000;
  flat.targetPct = 0.7;
  Segment climb = flat;
  climb.grade = 6;
  const Course c("c", "", CourseRequest{}, {flat, climb, flat}, {}, std::nullopt, UUID::random());
  auto timed = G::timed(c, ftp, mass);
  ASSERT_EQ(timed.size(), 3u);
  const double steady = 1000 / Physics::steadySpeed(0.7 * ftp, 0, mass);
  EXPECT_NEAR(timed[0].estDuration, steady, 0.05 * steady);
  EXPECT_GT(timed[1].estDuration, 2 * timed[0].estDuration);
  EXPECT_NEAR(timed[2].estDuration, steady, 0.1 * steady);  // starts slow off the climb
  EXPECT_TRUE(
      G::timed(Course("e", "", CourseRequest{}, {}, {}, std::nullopt, UUID::random()), ftp, mass).empty());
}

}  // namespace
}  // namespace tavik
