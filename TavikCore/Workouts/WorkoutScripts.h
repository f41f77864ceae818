#pragma once
// What the coach says during a workout and when: each step's own lines, or
// built-in lines chosen from its role, cue, length, targets and place in the
// workout, and the check-in calls for long silences.
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikCore/Workouts/WorkoutCoach.h"

namespace tavik {

// A workout step seen in the context of its workout.
struct ScriptStep {
  WorkoutStep step;
  std::int64_t nth = 1;               // among the steps of its kind
  std::int64_t of = 1;                // steps of its kind in the workout
  std::int64_t effort = 0;            // work steps up to and including this one
  std::int64_t efforts = 0;           // work steps in the workout
  std::optional<WorkoutStep> before;  // the latest work step before a step that is not one

  std::int64_t rep() const { return step.rep.value_or(1); }
  std::int64_t reps() const { return step.repCount.value_or(1); }
  std::int64_t set() const { return step.set.value_or(1); }
  std::int64_t sets() const { return step.setCount.value_or(1); }
  std::int64_t pct() const;
  bool isLast() const { return step.role == WorkoutStep::Role::work && effort == efforts; }
  bool isLastSet() const { return set() == sets(); }
  bool isLastRep() const { return rep() == reps(); }
  bool isAfterWork() const {
    return step.role != WorkoutStep::Role::work && efforts > 0 && effort == efforts;
  }
  bool nextIsLast() const { return step.role != WorkoutStep::Role::work && effort + 1 == efforts; }
};

struct WorkoutScripts {
  // The script cues of a workout, by time, with the closing call last.
  static std::vector<WorkoutCoach::Cue> lines(const Workout& workout);
  static std::vector<ScriptStep> context(const Workout& workout);
  // The check-in for a step of `role` after `count` earlier check-ins.
  static CoachCall checkIn(WorkoutStep::Role role, std::int64_t count);
  // A step's built-in lines.
  static std::vector<ScriptLine> fallback(const Workout& workout, std::size_t index, const ScriptStep& step);

  // No step gets more lines than this from one rule, however long it is.
  static constexpr std::int64_t mostLines = 1000;
};

}  // namespace tavik
