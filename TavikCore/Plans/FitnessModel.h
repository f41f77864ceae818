#pragma once
// Fitness, fatigue and form day by day from the rider's finished rides:
// fitness is an exponentially weighted average of daily stress over 42 days,
// fatigue the same over 7, form the difference. Built once; every day
// boundary comes from the rider's calendar.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Plans/Calendar.h"
#include "TavikCore/Plans/FTPHistory.h"
#include "TavikCore/Plans/PlanFitness.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Workouts/WorkoutAdvisor.h"

namespace tavik {

struct FitnessDay {
  Date date;
  double tss = 0;
  double fitness = 0;
  double fatigue = 0;

  double form() const { return fitness - fatigue; }
  // The following day with stress `tss`; its date is not moved to the start of its day.
  FitnessDay next(double tss, const Calendar& calendar) const;

  friend bool operator==(const FitnessDay&, const FitnessDay&) = default;
};

enum class FormState { rested, fresh, neutral, building, overreaching };

template <>
struct EnumTraits<FormState> {
  using F = FormState;
  static constexpr std::string_view what = "form state";
  static constexpr std::array<EnumCase<F>, 5> cases{{{F::rested, "rested"},
                                                     {F::fresh, "fresh"},
                                                     {F::neutral, "neutral"},
                                                     {F::building, "building"},
                                                     {F::overreaching, "overreaching"}}};
};

struct FormStates {
  // A form that is not a number is overreaching.
  static FormState of(double form);
  static std::string title(FormState state);
  static std::string advice(FormState state);
};

class FitnessModel : public PlanFitness {
 public:
  static constexpr double fitnessDays = 42;
  static constexpr double fatigueDays = 7;
  static constexpr std::int64_t settlingDays = 14;
  static constexpr std::int64_t historyYears = 10;  // older rides count on the oldest day

  FitnessModel(std::vector<TrainingRide> rides, double ftp, FTPHistory ftpHistory, Date now,
               Calendar calendar);

  const std::vector<TrainingRide>& rides() const { return rides_; }
  const FTPHistory& ftpHistory() const { return ftpHistory_; }
  double ftp() const override { return ftp_; }
  const Calendar& calendar() const { return calendar_; }
  Date now() const { return now_; }
  const std::vector<FitnessDay>& days() const { return days_; }

  FitnessDay day(Date date) const;
  FitnessDay morning(Date date) const;
  FitnessDay today() const { return day(now_); }
  std::vector<FitnessDay> days(Date from, Date through) const;
  bool isSettled(Date on) const;
  std::optional<double> fitness(Date on) const override;
  std::optional<double> fatigue(Date on) const;
  std::optional<double> form(Date on) const override;
  std::optional<Date> ftpSetOn() const override;

  static std::vector<FitnessDay> project(const FitnessDay& from, const std::vector<double>& plannedTSS,
                                         const Calendar& calendar);

 private:
  Date nextDay(Date date) const;

  std::vector<TrainingRide> rides_;
  FTPHistory ftpHistory_;
  double ftp_ = 0;
  Calendar calendar_;
  Date now_;
  std::vector<FitnessDay> days_;
};

}  // namespace tavik
