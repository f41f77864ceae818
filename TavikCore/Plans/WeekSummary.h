#pragma once
// One calendar week of training, Monday to Monday: rides, races, time, stress,
// distance, days ridden and how fitness and fatigue moved.
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikCore/Plans/FitnessModel.h"

namespace tavik {

struct WeekSummary {
  Date start;
  Date end;
  std::int64_t rides = 0;
  std::int64_t races = 0;
  std::int64_t minutes = 0;
  double tss = 0;
  double distance = 0;
  double fitnessBefore = 0;
  double fitnessAfter = 0;
  double fatigueAfter = 0;
  std::int64_t daysRidden = 0;
  bool isCurrent = false;

  double formAfter() const { return fitnessAfter - fatigueAfter; }
  double fitnessChange() const { return fitnessAfter - fitnessBefore; }
  double hours() const { return static_cast<double>(minutes) / 60; }

  static Date weekStart(Date date, const Calendar& calendar);
  // Rides up to the end of the cut-off's day when one is given.
  static WeekSummary week(Date of, const FitnessModel& model, std::optional<Date> through);
  // The current week first.
  static std::vector<WeekSummary> recent(std::int64_t count, const FitnessModel& model);

  friend bool operator==(const WeekSummary&, const WeekSummary&) = default;
};

}  // namespace tavik
