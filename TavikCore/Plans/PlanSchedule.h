#pragma once
// A training plan laid out over real dates for one rider: every plan week on
// the rider's riding days, each session with its length, workout and expected
// stress, and every day with its status against today and the rides. Built in
// one pass from its inputs; nothing of it is stored.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "TavikCore/Plans/PlanEnrolment.h"
#include "TavikCore/Plans/PlanFitness.h"
#include "TavikCore/Plans/PlanMatching.h"
#include "TavikCore/Plans/PlanScheduleWeek.h"
#include "TavikCore/Plans/TrainingPlan.h"

namespace tavik {

class PlanSchedule {
 public:
  static constexpr double tiredForm = -20;
  static constexpr double veryTiredForm = -30;
  static constexpr std::int64_t retestAfter = 21;
  static constexpr std::int64_t retestBy = 42;
  static constexpr std::int64_t breakDays = 8;
  // The most weeks a repeating plan is laid out to, whatever the dates say:
  // twenty years of weeks.
  static constexpr std::int64_t mostWeeks = 1044;

  PlanSchedule(TrainingPlan plan, PlanEnrolment enrolment, const PlanLibrary& library,
               const PlanFitness& fitness, const std::vector<TrainingRide>& rides, const PlanRaces& races,
               Date now, Calendar calendar);

  const TrainingPlan& plan() const { return plan_; }
  const PlanEnrolment& enrolment() const { return enrolment_; }
  const std::vector<PlanScheduleWeek>& weeks() const { return weeks_; }
  Date today() const { return today_; }
  double ftp() const { return ftp_; }
  const Calendar& calendar() const { return calendar_; }

  std::vector<PlanDay> days() const;
  std::optional<PlanDay> day(Date date) const;
  std::optional<PlanDay> todayDay() const { return day(today_); }
  std::optional<std::int64_t> currentWeek() const;
  // The next day with a session still to ride.
  std::optional<PlanDay> next() const;
  bool isFinished() const;
  bool notStarted() const;
  std::optional<PlanProgress> progress(Date weekStarting) const;
  bool ftpChanged() const { return std::abs(ftp_ - enrolment_.ftpAtStart) >= 1; }

  // The week layout's parts, shared by the steps of a build.
  static const std::vector<PlanKind>& rideable();
  static std::vector<std::int64_t> lengths(const std::vector<PlanSessionSpec>& specs, double weekMinutes,
                                           const std::vector<PlanWorkout>& library);
  struct Pick {
    PlanKind kind;
    std::optional<PlanWorkout> workout;
    std::int64_t minutes = 0;
  };
  static Pick pick(PlanKind kind, std::int64_t minutes, const std::optional<std::string>& pinned,
                   std::int64_t week, const std::vector<PlanWorkout>& library);
  static std::vector<std::int64_t> place(const std::vector<PlanSession>& sessions,
                                         const std::vector<PlanSessionSpec>& specs,
                                         const std::vector<std::int64_t>& days, std::int64_t longDay);
  // A session without a workout: minutes / 60 × f² × 100, f the kind's intensity.
  static double expectedStress(PlanKind kind, std::int64_t minutes);

 private:
  class Builder;

  TrainingPlan plan_;
  PlanEnrolment enrolment_;
  std::vector<PlanScheduleWeek> weeks_;
  Date today_;
  double ftp_ = 0;
  Calendar calendar_;
};

}  // namespace tavik
