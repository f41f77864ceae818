#pragma once
// Local days of the Gregorian calendar in the rider's time zone: where a day
// starts, adding days and years, whole days between two dates, weekdays and
// weeks that start on Monday. A midnight skipped by a clock change resolves
// to the first moment of the day that exists.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "TavikCore/Workouts/WorkoutAdvisor.h"

namespace tavik {

class Calendar {
 public:
  // An IANA zone name; an unknown one counts as UTC.
  explicit Calendar(const std::string& timeZone = "UTC");

  const std::string& timeZone() const { return timeZone_; }

  Date startOfDay(Date date) const;
  std::optional<Date> addingDays(std::int64_t days, Date date) const;
  std::optional<Date> addingYears(std::int64_t years, Date date) const;
  // Whole days from the day holding `from` to the day holding `to`.
  std::optional<std::int64_t> dayCount(Date from, Date to) const;
  // 1 for Sunday up to 7 for Saturday.
  std::int64_t weekday(Date date) const;
  std::int64_t hour(Date date) const;
  // The start of the Monday that begins the week holding the date.
  Date startOfWeek(Date date) const;
  bool sameDay(Date a, Date b) const { return dayCount(a, b) == 0; }

  friend bool operator==(const Calendar& a, const Calendar& b) { return a.timeZone_ == b.timeZone_; }

 private:
  struct Local {
    std::int64_t day;  // days since 1970-01-01 on the local calendar
    std::int64_t millisOfDay;
  };
  std::optional<Local> local(Date date) const;
  std::optional<Date> at(std::int64_t day, std::int64_t millisOfDay) const;

  struct Zone;
  std::string timeZone_;
  std::shared_ptr<const Zone> zone_;
};

// Seconds since 1970 and back.
double secondsOf(Date date);
Date dateAt(double seconds);

}  // namespace tavik
