#include "TavikCore/Plans/PlanFitness.h"

#include <algorithm>

namespace tavik {

std::optional<TrainingLoad> RideFitness::load(Date on) const {
  const Date day = calendar_.startOfDay(on);
  std::vector<TrainingRide> past;
  std::copy_if(rides_.begin(), rides_.end(), std::back_inserter(past),
               [&](const TrainingRide& r) { return r.date < day; });
  if (past.empty()) return std::nullopt;
  const auto earliest = std::min_element(past.begin(), past.end(), [](const auto& a, const auto& b) {
                          return a.date < b.date;
                        })->date;
  if (secondsOf(day) - secondsOf(earliest) < 1'209'600) return std::nullopt;
  const Date asOf = calendar_.addingDays(-1, day).value_or(day);
  return TrainingLoad::from(past, asOf, DayCalendar{calendar_.timeZone()});
}

std::optional<double> RideFitness::fitness(Date on) const {
  const auto l = load(on);
  if (!l) return std::nullopt;
  return l->fitness;
}

std::optional<double> RideFitness::form(Date on) const {
  const auto l = load(on);
  if (!l) return std::nullopt;
  return l->fitness - l->fatigue;
}

}  // namespace tavik
