#pragma once
// Where on a lap a workout starts so that its efforts fall on fitting road:
// climb efforts on climbs, sprints on the flat, recoveries downhill.
#include "TavikCore/Courses/Course.h"
#include "TavikCore/Workouts/Workout.h"

namespace tavik {

struct WorkoutRoute {
  // The most starts tried, and how often a candidate's ride is sampled.
  static constexpr int mostStarts = 120;
  static constexpr double sampleSeconds = 15;
  // A workout is sampled for at most this many samples (over 17 days), so a
  // synced workout of absurd length cannot stall the ride's setup.
  static constexpr int mostSamples = 100'000;

  // The start distance along the lap, from 0 up to below `lapLength`; 0 for a
  // workout without climb or sprint efforts. `mass` is rider and bike in kg.
  static double bestStart(const Workout& workout, const Course& lap, double lapLength, double ftp,
                          double mass);
  // The score of riding the workout from `start`.
  static double score(const Workout& workout, const Course& lap, double lapLength, double start, double ftp,
                      double mass);
  // Metres covered in one sample at `power` watts on `grade` percent.
  static double sampleDistance(double power, double grade, double mass);
};

}  // namespace tavik
