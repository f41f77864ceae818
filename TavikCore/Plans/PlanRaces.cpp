#include "TavikCore/Plans/PlanRaces.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Race/EventCalendar.h"

namespace tavik {

std::vector<PlanRace> CalendarRaces::races(Date on, const Calendar& calendar) const {
  std::vector<PlanRace> out;
  const Date start = calendar.startOfDay(on);
  const auto end = calendar.addingDays(1, start);
  if (!end) return out;
  const auto first = static_cast<std::int64_t>(std::ceil(secondsOf(start) / EventCalendar::slot));
  const auto stop = static_cast<std::int64_t>(std::ceil(secondsOf(*end) / EventCalendar::slot));
  for (std::int64_t s = first; s < stop && s < first + 60; ++s) {
    const EventSpec event = EventCalendar::event(s);
    if (RideModes::isRace(event.mode) && !event.isPrivate) out.push_back({event, minutes(event)});
  }
  return out;
}

std::int64_t CalendarRaces::minutes(const EventSpec& event) {
  if (const auto km = event.distanceKm()) {
    const double speed = event.mode == RideMode::hillClimb ? 18 : 36;
    return std::max<std::int64_t>(10, static_cast<std::int64_t>(std::round(*km / speed * 60)));
  }
  return std::max<std::int64_t>(event.minutes, 30);
}

}  // namespace tavik
