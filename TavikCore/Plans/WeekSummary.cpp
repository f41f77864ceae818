#include "TavikCore/Plans/WeekSummary.h"

#include <set>

namespace tavik {

Date WeekSummary::weekStart(Date date, const Calendar& calendar) {
  return calendar.startOfWeek(date);
}

WeekSummary WeekSummary::week(Date of, const FitnessModel& model, std::optional<Date> through) {
  const Calendar& calendar = model.calendar();
  WeekSummary w;
  w.start = weekStart(of, calendar);
  w.end = calendar.addingDays(7, w.start).value_or(w.start + std::chrono::seconds(604'800));
  const Date cutOff =
      through ? calendar.addingDays(1, calendar.startOfDay(*through)).value_or(*through) : w.end;
  const Date stop = std::min(cutOff, w.end);
  std::set<Date> days;
  for (const auto& ride : model.rides()) {
    if (ride.date < w.start || ride.date >= stop || ride.date > model.now()) continue;
    ++w.rides;
    w.races += ride.isRace ? 1 : 0;
    w.minutes += ride.minutes;
    w.tss += ride.tss;
    w.distance += ride.distance;
    days.insert(calendar.startOfDay(ride.date));
  }
  w.daysRidden = static_cast<std::int64_t>(days.size());
  w.isCurrent = model.now() >= w.start && model.now() < w.end;
  Date last = w.isCurrent ? model.now() : calendar.addingDays(-1, w.end).value_or(w.end);
  if (through && *through < last) last = *through;
  w.fitnessBefore = model.morning(w.start).fitness;
  const FitnessDay after = model.day(last);
  w.fitnessAfter = after.fitness;
  w.fatigueAfter = after.fatigue;
  return w;
}

std::vector<WeekSummary> WeekSummary::recent(std::int64_t count, const FitnessModel& model) {
  std::vector<WeekSummary> out;
  const Date start = weekStart(model.now(), model.calendar());
  for (std::int64_t i = 0; i < count && i < 1000; ++i)
    if (const auto date = model.calendar().addingDays(-7 * i, start))
      out.push_back(week(*date, model, std::nullopt));
  return out;
}

}  // namespace tavik
