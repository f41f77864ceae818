#include "TavikCore/Plans/PlanMatching.h"

#include <algorithm>

namespace tavik {

bool PlanMatching::matches(const std::vector<TrainingRide>& rides, const PlanSession& session,
                           std::int64_t day) const {
  const auto rode = [&](const std::string& id) {
    return std::any_of(rides.begin(), rides.end(), [&](const TrainingRide& r) { return r.workoutID == id; });
  };
  if (session.kind == PlanKind::test) {
    if (setN == day) return true;
    if (rode(PlanWorkout::rampTest().id)) return true;
    return std::any_of(library.begin(), library.end(),
                       [&](const PlanWorkout& w) { return w.kind == "test" && rode(w.id); });
  }
  if (rides.empty()) return false;
  if (session.workout && rode(session.workout->id)) return true;
  if (session.raceable &&
      std::any_of(rides.begin(), rides.end(), [](const TrainingRide& r) { return r.isRace; }))
    return true;
  double stress = 0;
  std::int64_t minutes = 0;
  for (const auto& r : rides) {
    stress += r.tss;
    minutes += r.minutes;
  }
  if (stress >= 0.6 * session.tss) return true;
  if (static_cast<double>(minutes) >= 0.75 * static_cast<double>(session.minutes))
    return stress >= 0.4 * session.tss;
  return false;
}

}  // namespace tavik
