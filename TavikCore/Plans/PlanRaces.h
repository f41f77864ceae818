#pragma once
// Where a plan schedule finds races to offer in place of sessions.
#include <cstdint>
#include <vector>

#include "TavikCore/Plans/Calendar.h"
#include "TavikCore/Race/EventSpec.h"

namespace tavik {

struct PlanRace {
  EventSpec event;
  std::int64_t minutes = 0;  // the riding time the plan counts for it

  Date start() const { return dateAt(event.start); }
  friend bool operator==(const PlanRace&, const PlanRace&) = default;
};

class PlanRaces {
 public:
  virtual ~PlanRaces() = default;
  // The public races of the calendar day holding the date, by start.
  virtual std::vector<PlanRace> races(Date on, const Calendar& calendar) const = 0;
};

// The races of the public race calendar, specials included.
class CalendarRaces : public PlanRaces {
 public:
  std::vector<PlanRace> races(Date on, const Calendar& calendar) const override;
  // From the distance at 36 km/h (18 for hill climbs), at least 10; else the
  // event's own minutes, at least 30.
  static std::int64_t minutes(const EventSpec& event);
};

class NoRaces : public PlanRaces {
 public:
  std::vector<PlanRace> races(Date, const Calendar&) const override { return {}; }
};

}  // namespace tavik
