#pragma once
// The coach's records: one call with its style, and the timetable of calls a
// workout is coached by.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/Workouts/Workout.h"

namespace tavik {

struct WorkoutCoach {
  // A workout's finish call and its steps' own lines are stored as calls too,
  // so the record stands on its own and is named here.
  using Call = CoachCall;

  // One call placed on the workout clock.
  struct Cue {
    enum class Source { script, checkIn };
    double at = 0;
    Call call;
    std::int64_t step = 0;
    Source source = Source::script;
    friend bool operator==(const Cue&, const Cue&) = default;
  };

  // The least time between two kept script cues, and the longest stretch
  // without a call before check-ins are added.
  static constexpr double minGap = 12;
  static constexpr double maxQuiet = 150;

  // The coach of a workout with its timetable planned.
  explicit WorkoutCoach(Workout workout);
  WorkoutCoach(Workout workout, std::vector<Cue> cues) : workout(std::move(workout)), cues(std::move(cues)) {}

  Workout workout;
  std::vector<Cue> cues;

  static std::vector<Cue> plan(const Workout& workout);
  // The cues kept when the less important of two too close gives way, by time.
  static std::vector<Cue> spaced(std::vector<Cue> cues);
  // The cues with check-ins added to every stretch quiet for too long.
  static std::vector<Cue> checkIns(std::vector<Cue> cues, const Workout& workout);
  // The calls of the cues after `from` up to and including `to`.
  std::vector<Call> calls(double from, double to) const;

  // "5 min · Threshold · 95% · 90 rpm": length, label, target, cadence.
  static std::string describe(const WorkoutStep& step);
};

}  // namespace tavik
