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

  Workout workout;
  std::vector<Cue> cues;

  // "5 min · Threshold · 95% · 90 rpm": length, label, target, cadence.
  static std::string describe(const WorkoutStep& step);
};

}  // namespace tavik
