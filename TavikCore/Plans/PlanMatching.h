#pragma once
// Whether the rides of one day count as having done that day's session: the
// session's own workout, a race in a raceable session, a test workout for a
// test (or the threshold set that day), else enough stress and time.
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikCore/Plans/PlanScheduleWeek.h"

namespace tavik {

struct PlanMatching {
  std::vector<PlanWorkout> library;
  std::optional<std::int64_t> setN;  // day number on which the threshold was last set

  // Only the rides of the day in question are passed.
  bool matches(const std::vector<TrainingRide>& rides, const PlanSession& session, std::int64_t day) const;
};

}  // namespace tavik
