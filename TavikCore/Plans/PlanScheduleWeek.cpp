#include "TavikCore/Plans/PlanScheduleWeek.h"

#include <algorithm>

namespace tavik {

bool operator==(const PlanDay::Rest&, const PlanDay::Rest&) {
  return true;
}
bool operator==(const PlanDay::Before&, const PlanDay::Before&) {
  return true;
}
bool operator==(const PlanDay::Planned&, const PlanDay::Planned&) {
  return true;
}
bool operator==(const PlanDay::Today&, const PlanDay::Today&) {
  return true;
}
bool operator==(const PlanDay::Done&, const PlanDay::Done&) {
  return true;
}
bool operator==(const PlanDay::Missed&, const PlanDay::Missed&) {
  return true;
}
bool operator==(const PlanDay::Moved& a, const PlanDay::Moved& b) {
  return a.to == b.to;
}
bool operator==(const PlanDay::Skipped&, const PlanDay::Skipped&) {
  return true;
}

double PlanDay::stress() const {
  double sum = 0;
  for (const auto& ride : rides) sum += ride.tss;
  return sum;
}

bool PlanDay::isAhead() const {
  return std::holds_alternative<Planned>(status) || std::holds_alternative<Today>(status);
}

bool PlanDay::isCounted() const {
  return session &&
         (isAhead() || std::holds_alternative<Done>(status) || std::holds_alternative<Missed>(status));
}

std::vector<PlanDay> PlanScheduleWeek::counted() const {
  std::vector<PlanDay> out;
  std::copy_if(days.begin(), days.end(), std::back_inserter(out),
               [](const PlanDay& d) { return d.isCounted(); });
  return out;
}

std::int64_t PlanScheduleWeek::sessionsPlanned() const {
  return std::count_if(days.begin(), days.end(), [](const PlanDay& d) { return d.isCounted(); });
}

std::int64_t PlanScheduleWeek::sessionsDone() const {
  return std::count_if(days.begin(), days.end(), [](const PlanDay& d) {
    return d.isCounted() && std::holds_alternative<PlanDay::Done>(d.status);
  });
}

double PlanScheduleWeek::stressPlanned() const {
  double sum = 0;
  for (const auto& d : days)
    if (d.isCounted()) sum += d.session->tss;
  return sum;
}

double PlanScheduleWeek::stressDone() const {
  double sum = 0;
  for (const auto& d : days)
    if (!std::holds_alternative<PlanDay::Before>(d.status)) sum += d.stress();
  return sum;
}

}  // namespace tavik
