#include "TavikCore/Plans/FTPHistory.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {

constexpr double referenceOffset = 978'307'200;  // 2001-01-01 00:00 UTC in seconds since 1970

void byDate(std::vector<FTPChange>& changes) {
  std::stable_sort(changes.begin(), changes.end(),
                   [](const FTPChange& a, const FTPChange& b) { return a.date < b.date; });
}

double rounded(double x) {
  return std::round(x);
}  // halves away from zero

}  // namespace

std::string title(FTPSource source) {
  switch (source) {
    case FTPSource::test:
      return tr("Ramp test",
                "Fitness page, threshold history: the threshold came from a ramp test. Under 16 characters.");
    case FTPSource::manual:
      return tr("Set by hand",
                "Fitness page, threshold history: the rider typed the threshold in. Under 16 characters.");
    case FTPSource::detected:
      return tr("Spotted",
                "Fitness page, threshold history: Tavik spotted a rise in the rider's efforts and the rider "
                "confirmed "
                "it. Under 16 characters.");
    case FTPSource::ridden:
      break;
  }
  return tr(
      "From your rides",
      "Fitness page, threshold history: read back from old rides' saved threshold. Under 16 characters.");
}

double storedDate(Date date) {
  return secondsOf(date) - referenceOffset;
}
Date dateFromStored(double seconds) {
  return dateAt(seconds + referenceOffset);
}

std::string FTPChange::id() const {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(date.time_since_epoch()).count();
  std::int64_t ms = ns / 1'000'000;
  const std::int64_t rest = ns % 1'000'000;
  if (std::llabs(rest) * 2 >= 1'000'000) ms += rest > 0 ? 1 : -1;
  return std::to_string(ms);
}

JSONValue FTPChange::json() const {
  return JSONValue::object({{"date", JSONValue::number(storedDate(date))},
                            {"watts", JSONValue::number(watts)},
                            {"source", enumJSON(source)}});
}

FTPChange FTPChange::read(const JSONValue& json, const std::string& path) {
  JSONFields fields(json, path);
  FTPChange change;
  change.date = dateFromStored(fields.number("date"));
  change.watts = fields.number("watts");
  change.source = fromRawValue<FTPSource>(fields.string("source")).value_or(FTPSource::manual);
  return change;
}

FTPHistory::FTPHistory(std::vector<FTPChange> list) : changes(std::move(list)) {
  byDate(changes);
}

FTPHistory::FTPHistory(std::vector<FTPChange> set, std::vector<FTPRideFact> rides) : changes(std::move(set)) {
  byDate(changes);
  std::stable_sort(rides.begin(), rides.end(),
                   [](const FTPRideFact& a, const FTPRideFact& b) { return a.date < b.date; });
  std::optional<Date> previousDate;
  double previousFTP = 0;
  std::vector<std::pair<Date, double>> estimates;
  for (const FTPRideFact& fact : rides) {
    if (!(fact.ftp > 0)) continue;
    const auto base = std::find_if(changes.rbegin(), changes.rend(), [&](const FTPChange& c) {
      return c.date <= fact.date && c.source != FTPSource::ridden;
    });
    bool marks;
    if (base != changes.rend() && (!previousDate || base->date >= *previousDate))
      marks = std::fabs(base->watts - fact.ftp) >= 0.5;
    else
      marks = !previousDate || std::fabs(previousFTP - fact.ftp) >= 0.5;
    if (marks) {
      const auto test = std::find_if(estimates.rbegin(), estimates.rend(),
                                     [&](const auto& e) { return std::fabs(e.second - fact.ftp) < 1.0; });
      if (test != estimates.rend())
        changes.push_back({test->first, fact.ftp, FTPSource::test});
      else
        changes.push_back({fact.date, fact.ftp, FTPSource::ridden});
      byDate(changes);
      estimates.clear();
    }
    previousDate = fact.date;
    previousFTP = fact.ftp;
    if (fact.rampEstimate && *fact.rampEstimate > 0) estimates.emplace_back(fact.date, *fact.rampEstimate);
  }
}

std::optional<FTPChange> FTPHistory::latest() const {
  if (changes.empty()) return std::nullopt;
  return changes.back();
}

std::optional<FTPChange> FTPHistory::lastSet() const {
  const auto it = std::find_if(changes.rbegin(), changes.rend(),
                               [](const FTPChange& c) { return c.source != FTPSource::ridden; });
  if (it == changes.rend()) return std::nullopt;
  return *it;
}

std::optional<double> FTPHistory::ftp(Date on) const {
  std::optional<double> watts;
  for (const auto& c : changes)
    if (c.date <= on) watts = c.watts;
  return watts;
}

std::optional<FTPChange> FTPHistory::add(const FTPChange& change, double merge) {
  std::optional<FTPChange> replaced;
  if (change.source == FTPSource::manual && !changes.empty() && changes.back().source == FTPSource::manual) {
    const double gap = secondsOf(change.date) - secondsOf(changes.back().date);
    if (gap < merge && gap >= 0) {
      replaced = changes.back();
      changes.pop_back();
    }
  }
  changes.push_back(change);
  byDate(changes);
  return replaced;
}

std::optional<FTPRise> FTPDetector::rise(double ftp, const std::vector<RideBests>& rides,
                                         std::optional<Date> since, std::optional<double> declined,
                                         Date now) {
  Date start = dateAt(secondsOf(now) - window);
  if (since && *since > start) start = *since;
  std::optional<FTPRise> best;
  for (const RideBests& ride : rides) {
    if (!(ride.date > start && ride.date <= now)) continue;
    for (const auto& [length, factor] : factors) {
      const auto it = ride.bests.find(length);
      if (it == ride.bests.end() || !(it->second > 0)) continue;
      const FTPRise candidate{rounded(factor * it->second), length, it->second, ride.date};
      if (!best || candidate.watts > best->watts ||
          (candidate.watts == best->watts && candidate.date > best->date))
        best = candidate;
    }
  }
  if (!best) return std::nullopt;
  if (best->watts < std::ceil(ftp * (1 + margin))) return std::nullopt;
  if (declined && best->watts < std::ceil(*declined * (1 + margin))) return std::nullopt;
  return best;
}

namespace {

const IntervalScore* testEffort(const std::optional<std::string>& workoutID,
                                const std::optional<std::vector<IntervalScore>>& intervals) {
  if (workoutID != FTPTest::twentyMinuteID || !intervals) return nullptr;
  for (const auto& score : *intervals)
    if (score.free == true && score.seconds && *score.seconds >= 1140) return &score;
  return nullptr;
}

}  // namespace

std::optional<double> FTPTest::effort(const std::optional<std::string>& workoutID,
                                      const std::optional<std::vector<IntervalScore>>& intervals) {
  const IntervalScore* score = testEffort(workoutID, intervals);
  return score ? score->avgPower : std::nullopt;
}

std::optional<double> FTPTest::estimate(const std::optional<std::string>& workoutID,
                                        const std::optional<std::vector<IntervalScore>>& intervals) {
  const auto power = effort(workoutID, intervals);
  if (!power || !(*power > 0)) return std::nullopt;
  return rounded(*power * twentyMinuteFactor);
}

}  // namespace tavik
