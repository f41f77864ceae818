#include "TavikCore/SoloRides/WorkoutRoute.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

using Role = WorkoutStep::Role;

Segment road(double length, double grade) {
  Segment s;
  s.length = length;
  s.grade = grade;
  s.targetPct = 0.7;
  return s;
}

Course lapOf(std::vector<Segment> segments) {
  return Course("lap", "", CourseRequest{}, std::move(segments), {}, std::nullopt, UUID::random());
}

Workout effortsOf(WorkoutStep::Cue cue, double seconds, int count) {
  std::vector<WorkoutStep> steps;
  for (int i = 0; i < count; ++i) {
    WorkoutStep w;
    w.role = Role::work;
    w.seconds = seconds;
    w.from = w.to = 1.0;
    w.cue = cue;
    w.label = "E";
    steps.push_back(w);
  }
  return Workout("w", "W", Workout::Focus::climbing, "", std::move(steps), Workout::Origin::built);
}

TEST(WorkoutRoute, OnlyClimbsAndSprintsLookForAStart) {
  Course hills = lapOf({road(3000, 0), road(3000, 8)});
  EXPECT_EQ(WorkoutRoute::bestStart(effortsOf(WorkoutStep::Cue::climb, 600, 2), hills, 200, 250, 84), 0);
  EXPECT_EQ(WorkoutRoute::bestStart(effortsOf(WorkoutStep::Cue::effort, 600, 2), hills, 6000, 250, 84), 0);
  EXPECT_EQ(WorkoutRoute::bestStart(Workout("e", "E", Workout::Focus::mixed, "", {}, Workout::Origin::built),
                                    hills, 6000, 250, 84),
            0);
  // On a flat lap every start scores the same and the lap's start wins.
  EXPECT_EQ(WorkoutRoute::bestStart(effortsOf(WorkoutStep::Cue::climb, 600, 2), lapOf({road(6000, 0)}), 6000,
                                    250, 84),
            0);
}

TEST(WorkoutRoute, ClimbEffortsStartOnTheClimb) {
  Course hills = lapOf({road(3000, 0), road(3000, 8)});
  double start = WorkoutRoute::bestStart(effortsOf(WorkoutStep::Cue::climb, 300, 1), hills, 6000, 250, 84);
  EXPECT_GE(start, 2900);
  EXPECT_LT(start, 6000);
  // A sprint wants the flat: the lap's start already is.
  EXPECT_EQ(WorkoutRoute::bestStart(effortsOf(WorkoutStep::Cue::sprint, 20, 1), hills, 6000, 250, 84), 0);
}

TEST(WorkoutRoute, SampleDistances) {
  EXPECT_EQ(WorkoutRoute::sampleDistance(10, 20, 90), 7.5);  // cannot move the rider
  EXPECT_EQ(WorkoutRoute::sampleDistance(100000, 0, 80), 420);
  double flat = WorkoutRoute::sampleDistance(242.5, 0, 84) / 15;
  EXPECT_NEAR((0.196 * flat * flat + 0.004 * 84 * 9.81) * flat, 242.5, 1e-6);
}

}  // namespace
}  // namespace tavik
