// bench-links: TavikCore
// Setting up a long solo workout ride: timing a course by its half-second
// ride (`timed`) and finding a workout's best start on a lap (`bestStart`),
// for a 3-hour workout on a 100 km lap.
#include <benchmark/benchmark.h>

#include <cmath>

#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/SoloRides/WorkoutRoute.h"

namespace {

using namespace tavik;

constexpr double ftp = 250, mass = 84;

// `laps` passes over a 100 km lap of 500 m stretches rolling between -6 % and 8 %.
Course lapCourse(int laps) {
  std::vector<Segment> segments;
  for (int lap = 0; lap < laps; ++lap) {
    for (int i = 0; i < 200; ++i) {
      Segment s;
      s.length = 500;
      s.grade = std::round(7 * std::sin(i * 0.37) + 1);
      s.kind = s.grade > 1.5    ? Segment::Kind::climb
               : s.grade < -1.5 ? Segment::Kind::descent
                                : Segment::Kind::flat;
      s.targetPct = CourseGenerator::pctForGrade(s.grade);
      segments.push_back(s);
    }
  }
  return Course("bench", "", CourseRequest{}, std::move(segments), {}, std::nullopt, UUID::random());
}

// Three hours: a warm-up, twelve 8-minute climbs with 6-minute rests, steady riding and a cool-down.
Workout threeHours() {
  auto step = [](WorkoutStep::Role role, double seconds, double level, WorkoutStep::Cue cue) {
    WorkoutStep s;
    s.role = role;
    s.seconds = seconds;
    s.from = s.to = level;
    s.cue = cue;
    s.label = "S";
    return s;
  };
  using R = WorkoutStep::Role;
  using C = WorkoutStep::Cue;
  std::vector<WorkoutStep> steps{step(R::warmup, 900, 0.6, C::steady)};
  for (int i = 0; i < 12; ++i) {
    steps.push_back(step(R::work, 480, 0.95, C::climb));
    steps.push_back(step(R::rest, 360, 0.5, C::steady));
  }
  steps.push_back(step(R::steady, 10800 - 900 - 12 * 840 - 600, 0.7, C::steady));
  steps.push_back(step(R::cooldown, 600, 0.5, C::steady));
  return Workout("bench", "Bench", Workout::Focus::climbing, "", Workout::numbered(steps),
                 Workout::Origin::built);
}

void Timed(benchmark::State& state) {
  const Course course = lapCourse(2);  // a 3-hour ride and its margins cover about 200 km
  for (auto _ : state) benchmark::DoNotOptimize(CourseGenerator::timed(course, ftp, mass));
}
BENCHMARK(Timed)->Unit(benchmark::kMillisecond);

void BestStart(benchmark::State& state) {
  const Course lap = lapCourse(1);
  const Workout workout = threeHours();
  for (auto _ : state)
    benchmark::DoNotOptimize(WorkoutRoute::bestStart(workout, lap, lap.totalLength, ftp, mass));
}
BENCHMARK(BestStart)->Unit(benchmark::kMillisecond);

}  // namespace
