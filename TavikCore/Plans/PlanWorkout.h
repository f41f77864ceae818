#pragma once
// A workout as a training plan sees it, and the library sessions pick from.
#include <cstdint>
#include <string>
#include <vector>

#include "TavikCore/Workouts/Workout.h"

namespace tavik {

struct PlanWorkout {
  std::string id;
  std::string name;
  std::string kind;  // the focus word, such as "sweet-spot", also a plan kind's word
  std::int64_t minutes = 0;
  double tss = 0;

  PlanWorkout() = default;
  PlanWorkout(std::string id, std::string name, std::string kind, std::int64_t minutes, double tss)
      : id(std::move(id)), name(std::move(name)), kind(std::move(kind)), minutes(minutes), tss(tss) {}
  explicit PlanWorkout(const Workout& workout);

  // The threshold test every library ends with: 25 minutes, stress 25.
  static const PlanWorkout& rampTest();
  // The built-in workouts in their order, then the ramp test.
  static std::vector<PlanWorkout> library();
  static std::vector<PlanWorkout> library(const std::vector<Workout>& builtIns);

  friend bool operator==(const PlanWorkout&, const PlanWorkout&) = default;
};

// The workouts that sessions may use.
class PlanLibrary {
 public:
  virtual ~PlanLibrary() = default;
  virtual std::vector<PlanWorkout> planWorkouts() const = 0;
};

// A plain list of workouts is a library.
class PlanWorkoutList : public PlanLibrary {
 public:
  explicit PlanWorkoutList(std::vector<PlanWorkout> workouts) : workouts_(std::move(workouts)) {}
  std::vector<PlanWorkout> planWorkouts() const override { return workouts_; }

 private:
  std::vector<PlanWorkout> workouts_;
};

}  // namespace tavik
