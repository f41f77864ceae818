#include "TavikCore/Plans/PlanWorkout.h"

#include <cmath>

#include "TavikCore/Plans/TrainingPlan.h"

namespace tavik {

PlanWorkout::PlanWorkout(const Workout& workout)
    : id(workout.id),
      name(workout.name),
      // The focuses and the plan kinds share their words, case by case.
      kind(rawValue(static_cast<PlanKind>(static_cast<int>(workout.focus)))),
      minutes(static_cast<std::int64_t>(std::round(workout.duration() / 60))),
      tss(workout.tss()) {}

const PlanWorkout& PlanWorkout::rampTest() {
  static const PlanWorkout test = [] {
    const Workout& ramp = Workout::rampTest();
    return PlanWorkout(ramp.id, ramp.name, "test", 25, 25);
  }();
  return test;
}

std::vector<PlanWorkout> PlanWorkout::library(const std::vector<Workout>& builtIns) {
  std::vector<PlanWorkout> out;
  for (const auto& workout : builtIns) out.emplace_back(workout);
  out.push_back(rampTest());
  return out;
}

std::vector<PlanWorkout> PlanWorkout::library() {
  return library(Workout::library());
}

}  // namespace tavik
