#pragma once
// A rider's sign-up to a training plan: from which day, on which weekdays, for
// how many hours a week, the long-ride day, the usual ride hour, the threshold
// at the start, and the rider's own changes to single days.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "TavikCore/Plans/Calendar.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct PlanChange {
  struct Skip {
    friend bool operator==(const Skip&, const Skip&) = default;
  };
  struct Move {
    Date to;
    friend bool operator==(const Move&, const Move&) = default;
  };
  using Action = std::variant<Skip, Move>;

  Date day;
  Action action;

  // {"day", "action": {"skip": {}} or {"move": {"to": date}}}.
  JSONValue json() const;
  static PlanChange read(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const PlanChange&, const PlanChange&) = default;
};

struct PlanEnrolment {
  std::string planID;
  Date start;
  std::vector<std::int64_t> days;  // riding weekdays, 1 = Monday ... 7 = Sunday
  double hours = 0;
  std::optional<std::int64_t> longDay;
  std::int64_t rideHour = 0;
  double ftpAtStart = 0;
  std::vector<PlanChange> changes;

  PlanEnrolment() = default;
  // Keeps the riding days 1 to 7, once each, ascending.
  PlanEnrolment(std::string planID, Date start, std::vector<std::int64_t> days, double hours,
                std::optional<std::int64_t> longDay, std::int64_t rideHour, double ftpAtStart,
                std::vector<PlanChange> changes);

  // The riding days as the schedule lays weeks out on them: 1 to 7, once
  // each, ascending, whatever a stored enrolment holds.
  std::vector<std::int64_t> ridingDays() const;
  std::int64_t longRideDay() const;

  // Read exactly as stored: the riding days are not cleaned.
  JSONValue json() const;
  static PlanEnrolment read(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const PlanEnrolment&, const PlanEnrolment&) = default;
};

}  // namespace tavik
