#include "TavikCore/Plans/FitnessModel.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

Date dayAfter(Date date, const Calendar& calendar) {
  return calendar.addingDays(1, date).value_or(date + std::chrono::seconds(86'400));
}

FitnessDay startOfDay(FitnessDay day, const Calendar& calendar) {
  day.date = calendar.startOfDay(day.date);
  return day;
}

}  // namespace

FitnessDay FitnessDay::next(double stress, const Calendar& calendar) const {
  FitnessDay out;
  out.date = dayAfter(date, calendar);
  out.tss = stress;
  out.fitness = fitness + (stress - fitness) / FitnessModel::fitnessDays;
  out.fatigue = fatigue + (stress - fatigue) / FitnessModel::fatigueDays;
  return out;
}

FormState FormStates::of(double form) {
  if (form >= 25) return FormState::rested;
  if (form >= 5) return FormState::fresh;
  if (form >= -10) return FormState::neutral;
  if (form >= -30) return FormState::building;
  return FormState::overreaching;
}

std::string FormStates::title(FormState state) {
  switch (state) {
    case FormState::rested:
      return tr("Rested",
                "Fitness page: form well above zero (rested, maybe losing fitness). One word, under 14 "
                "characters.");
    case FormState::fresh:
      return tr(
          "Fresh",
          "Fitness page: form a little above zero (fresh, ready to race). One word, under 14 characters.");
    case FormState::neutral:
      return tr("Balanced", "Fitness page: form near zero. One word, under 14 characters.");
    case FormState::building:
      return tr(
          "Building",
          "Fitness page: form below zero from training (getting fitter). One word, under 14 characters.");
    case FormState::overreaching:
      break;
  }
  return tr("Overreaching", "Fitness page: form far below zero (too tired). One word, under 14 characters.");
}

std::string FormStates::advice(FormState state) {
  switch (state) {
    case FormState::rested:
      return tr("Well rested. Good for a test or a race, but a long rest costs fitness.",
                "Fitness page: advice when form is well above zero.");
    case FormState::fresh:
      return tr("Fresh: a good day to race, test or go hard.",
                "Fitness page: advice when form is a little above zero.");
    case FormState::neutral:
      return tr("In balance: a normal training day.", "Fitness page: advice when form is near zero.");
    case FormState::building:
      return tr("Carrying the tiredness that makes you fitter. Keep the easy days easy.",
                "Fitness page: advice when form is moderately below zero.");
    case FormState::overreaching:
      break;
  }
  return tr("Very tired. A couple of easy days will bring your form back.",
            "Fitness page: advice when form is far below zero.");
}

FitnessModel::FitnessModel(std::vector<TrainingRide> rides, double ftp, FTPHistory ftpHistory, Date now,
                           Calendar calendar)
    : rides_(std::move(rides)),
      ftpHistory_(std::move(ftpHistory)),
      ftp_(ftp),
      calendar_(std::move(calendar)),
      now_(now) {
  std::stable_sort(rides_.begin(), rides_.end(),
                   [](const TrainingRide& a, const TrainingRide& b) { return a.date < b.date; });
  const Date today = calendar_.startOfDay(now_);
  const Date oldest = calendar_.addingYears(-historyYears, today).value_or(today);
  std::map<Date, double> totals;
  for (const auto& ride : rides_) {
    if (ride.date > now_) continue;
    totals[calendar_.startOfDay(std::max(ride.date, oldest))] += ride.tss;
  }
  if (totals.empty()) return;
  const auto& [first, g] = *totals.begin();
  days_.push_back(FitnessDay{first, 0, 0, 0}.next(g, calendar_));
  days_.back().date = first;
  // The days run from the first counted day through today: ten years and a
  // day at most, since older rides count on the oldest day.
  while (days_.back().date < today && days_.size() <= 3700) {
    const Date date = calendar_.startOfDay(nextDay(days_.back().date));
    const auto total = totals.find(date);
    days_.push_back(days_.back().next(total == totals.end() ? 0 : total->second, calendar_));
    days_.back().date = date;
  }
}

Date FitnessModel::nextDay(Date date) const {
  return dayAfter(date, calendar_);
}

FitnessDay FitnessModel::day(Date date) const {
  const Date e = calendar_.startOfDay(date);
  if (days_.empty() || e < days_.front().date) return {e, 0, 0, 0};
  if (e <= days_.back().date) {
    const std::int64_t n = calendar_.dayCount(days_.front().date, e).value_or(0);
    if (n >= 0 && n < static_cast<std::int64_t>(days_.size()) && days_[static_cast<std::size_t>(n)].date == e)
      return days_[static_cast<std::size_t>(n)];
    for (auto it = days_.rbegin(); it != days_.rend(); ++it)
      if (it->date <= e) return *it;
    return days_.front();
  }
  // Beyond the modelled days: rest days. Far dates are reached in bounded
  // steps; after ten years of rest fitness and fatigue are both nothing.
  FitnessDay d = days_.back();
  for (std::int64_t steps = 0; d.date < e; ++steps) {
    if (steps > 4000) return {e, 0, 0, 0};
    d = startOfDay(d.next(0, calendar_), calendar_);
  }
  return d;
}

FitnessDay FitnessModel::morning(Date date) const {
  const Date s = calendar_.startOfDay(date);
  FitnessDay d = day(calendar_.addingDays(-1, s).value_or(s - std::chrono::seconds(86'400)));
  d.date = s;
  d.tss = 0;
  return d;
}

std::vector<FitnessDay> FitnessModel::days(Date from, Date through) const {
  std::vector<FitnessDay> out;
  const Date b = calendar_.startOfDay(through);
  for (Date a = calendar_.startOfDay(from); a <= b && out.size() <= 40'000;
       a = calendar_.startOfDay(nextDay(a)))
    out.push_back(day(a));
  return out;
}

bool FitnessModel::isSettled(Date on) const {
  if (days_.empty()) return false;
  const auto n = calendar_.dayCount(days_.front().date, calendar_.startOfDay(on));
  return n && *n >= settlingDays;
}

std::optional<double> FitnessModel::fitness(Date on) const {
  if (!isSettled(on)) return std::nullopt;
  return morning(on).fitness;
}

std::optional<double> FitnessModel::fatigue(Date on) const {
  if (!isSettled(on)) return std::nullopt;
  return morning(on).fatigue;
}

std::optional<double> FitnessModel::form(Date on) const {
  if (!isSettled(on)) return std::nullopt;
  return morning(on).form();
}

std::optional<Date> FitnessModel::ftpSetOn() const {
  const auto set = ftpHistory_.lastSet();
  if (!set) return std::nullopt;
  return set->date;
}

std::vector<FitnessDay> FitnessModel::project(const FitnessDay& from, const std::vector<double>& plannedTSS,
                                              const Calendar& calendar) {
  std::vector<FitnessDay> out;
  FitnessDay d = from;
  for (double tss : plannedTSS) {
    d = startOfDay(d.next(tss, calendar), calendar);
    out.push_back(d);
  }
  return out;
}

}  // namespace tavik
