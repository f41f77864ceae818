#pragma once
// The values a plan schedule is made of: sessions placed on days, the days
// with their status and rides, the weeks of seven days, and a week's progress.
// They are rebuilt from the plan, the enrolment and the rides on every build.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "TavikCore/Plans/PlanAdaptation.h"
#include "TavikCore/Plans/PlanRaces.h"
#include "TavikCore/Plans/PlanWorkout.h"
#include "TavikCore/Workouts/WorkoutAdvisor.h"

namespace tavik {

struct PlanSession {
  PlanKind kind = PlanKind::endurance;
  std::int64_t minutes = 0;
  double tss = 0;
  std::optional<PlanWorkout> workout;  // none: a free ride of about `minutes`
  bool isLong = false;
  std::optional<std::string> note;
  bool raceable = false;
  std::optional<PlanRace> race;
  double bias = 0;  // intensity offset of the workout's targets, -0.05 eases them by 5 %
  std::vector<PlanAdaptation> adaptations;

  // Hard or the long ride: missing it matters enough to move it.
  bool isKey() const { return PlanKinds::isHard(kind) || isLong; }

  friend bool operator==(const PlanSession&, const PlanSession&) = default;
};

struct PlanDay {
  struct Rest {};
  struct Before {};
  struct Planned {};
  struct Today {};
  struct Done {};
  struct Missed {};
  struct Moved {
    Date to;
  };
  struct Skipped {};
  using Status = std::variant<Rest, Before, Planned, Today, Done, Missed, Moved, Skipped>;

  Date date;                 // start of the calendar day
  std::int64_t week = 0;     // index of the schedule week
  std::int64_t weekday = 1;  // 1 Monday ... 7 Sunday
  bool isRidingDay = false;
  std::optional<PlanSession> session;
  Status status = Rest{};
  std::optional<PlanSession> displaced;
  std::vector<TrainingRide> rides;

  double stress() const;
  bool isAhead() const;
  // The day's session belongs to the week's tally.
  bool isCounted() const;

  friend bool operator==(const PlanDay&, const PlanDay&) = default;
};

// Statuses compare by case; moves also by their target date.
bool operator==(const PlanDay::Rest&, const PlanDay::Rest&);
bool operator==(const PlanDay::Before&, const PlanDay::Before&);
bool operator==(const PlanDay::Planned&, const PlanDay::Planned&);
bool operator==(const PlanDay::Today&, const PlanDay::Today&);
bool operator==(const PlanDay::Done&, const PlanDay::Done&);
bool operator==(const PlanDay::Missed&, const PlanDay::Missed&);
bool operator==(const PlanDay::Moved&, const PlanDay::Moved&);
bool operator==(const PlanDay::Skipped&, const PlanDay::Skipped&);

struct PlanScheduleWeek {
  std::int64_t index = 0;
  Date start;
  std::string phase;
  double load = 1;
  std::optional<std::string> note;
  std::vector<PlanDay> days;

  std::vector<PlanDay> counted() const;
  std::int64_t sessionsPlanned() const;
  std::int64_t sessionsDone() const;
  double stressPlanned() const;
  // Every ride of the week from the plan's start on, planned for or not.
  double stressDone() const;

  friend bool operator==(const PlanScheduleWeek&, const PlanScheduleWeek&) = default;
};

struct PlanProgress {
  std::string planName;
  std::int64_t week = 0;   // from 1
  std::int64_t weeks = 0;  // of the plan itself
  bool repeats = false;
  std::string phase;
  std::int64_t sessionsDone = 0;
  std::int64_t sessionsPlanned = 0;
  double stressDone = 0;
  double stressPlanned = 0;

  friend bool operator==(const PlanProgress&, const PlanProgress&) = default;
};

}  // namespace tavik
