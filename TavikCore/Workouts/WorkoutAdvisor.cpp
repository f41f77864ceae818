#include "TavikCore/Workouts/WorkoutAdvisor.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "TavikCore/Ride/WholeNumber.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

using Focus = Workout::Focus;

// The local day number of an instant: days since the epoch on the zone's clock.
std::optional<std::int64_t> localDay(Date date, const icu::TimeZone& zone) {
  const double millis = static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
  std::int32_t raw = 0, dst = 0;
  UErrorCode status = U_ZERO_ERROR;
  zone.getOffset(millis, false, raw, dst, status);
  if (U_FAILURE(status)) return std::nullopt;
  return static_cast<std::int64_t>(std::floor((millis + raw + dst) / 86'400'000.0));
}

const char* const headlineComment = "Today's suggested workout: its headline. Short.";

std::string focusName(Focus focus) {
  Localizer& localizer = Localizer::shared();
  std::string name = title(focus);
  if (localizer.language().code == "de") return name;
  std::string out;
  icu::UnicodeString::fromUTF8(name).toLower(icu::Locale(localizer.locale().c_str())).toUTF8String(out);
  return out;
}

class Advisor {
 public:
  Advisor(const std::vector<TrainingRide>& rides, Date now, const DayCalendar& calendar,
          const std::vector<Workout>& library)
      : library_(library) {
    for (const auto& ride : rides) {
      std::int64_t day = calendar.dayCount(ride.date, now).value_or(0);
      if (day >= 0 && day <= 27) recent_.push_back({&ride, day});
    }
  }

  std::size_t recentCount() const { return recent_.size(); }

  double tss(std::int64_t day) const {
    double sum = 0;
    for (const auto& r : recent_) {
      if (r.day == day) sum += r.ride->tss;
    }
    return sum;
  }

  // The focus of the first library workout with the ride's id.
  std::optional<Focus> focusOf(const TrainingRide& ride) const {
    if (!ride.workoutID) return std::nullopt;
    for (const auto& w : library_) {
      if (w.id == *ride.workoutID) return w.focus;
    }
    return std::nullopt;
  }

  std::int64_t last(Focus focus) const {
    std::int64_t best = 999;
    for (const auto& r : recent_) {
      if (focusOf(*r.ride) == focus) best = std::min(best, r.day);
    }
    return best;
  }

  bool hardYesterday() const {
    return std::any_of(recent_.begin(), recent_.end(), [&](const Recent& r) {
      if (r.day != 1) return false;
      auto focus = focusOf(*r.ride);
      return focus ? WorkoutAdvisor::hard().count(*focus) > 0 : r.ride->tss >= 70;
    });
  }

  Workout pick(const std::vector<Focus>& focuses, std::int64_t minutes) const {
    if (library_.empty()) return Workout::rampTest();
    auto rank = [&](Focus f) {
      return static_cast<std::size_t>(std::find(focuses.begin(), focuses.end(), f) - focuses.begin());
    };
    std::vector<const Workout*> candidates;
    for (const auto& w : library_) {
      if (rank(w.focus) < focuses.size()) candidates.push_back(&w);
    }
    if (candidates.empty()) {
      for (const auto& w : library_) candidates.push_back(&w);
    }
    const Workout* best = nullptr;
    double bestGap = 0;
    for (const Workout* w : candidates) {
      double gap =
          std::fabs(static_cast<double>(wholeNumber(w->duration() / 60)) - static_cast<double>(minutes));
      if (!best || gap < bestGap || (gap == bestGap && rank(w->focus) < rank(best->focus))) {
        best = w;
        bestGap = gap;
      }
    }
    return *best;
  }

 private:
  struct Recent {
    const TrainingRide* ride;
    std::int64_t day;
  };
  const std::vector<Workout>& library_;
  std::vector<Recent> recent_;
};

}  // namespace

std::optional<std::int64_t> DayCalendar::dayCount(Date day, Date today) const {
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
  auto from = localDay(day, *zone), to = localDay(today, *zone);
  if (!from || !to) return std::nullopt;
  return *to - *from;
}

TrainingLoad TrainingLoad::from(const std::vector<TrainingRide>& rides, Date now,
                                const DayCalendar& calendar) {
  std::map<std::int64_t, double> perDay;
  for (const auto& ride : rides) {
    std::int64_t day = calendar.dayCount(ride.date, now).value_or(0);
    if (day >= 0 && day <= 119) perDay[day] += ride.tss;
  }
  TrainingLoad load;
  for (std::int64_t day = 119; day >= 0; --day) {
    auto found = perDay.find(day);
    const double x = found == perDay.end() ? 0 : found->second;
    load.fatigue += (x - load.fatigue) / 7;
    load.fitness += (x - load.fitness) / 42;
    if (day <= 6) load.week += x;
  }
  return load;
}

const std::set<Focus>& WorkoutAdvisor::hard() {
  static const std::set<Focus> focuses{Focus::threshold, Focus::vo2,   Focus::anaerobic, Focus::sprint,
                                       Focus::climbing,  Focus::mixed, Focus::sweetSpot};
  return focuses;
}

WorkoutAdvice WorkoutAdvisor::advise(const std::vector<TrainingRide>& rides, std::int64_t minutes, Date now,
                                     const DayCalendar& calendar, const std::vector<Workout>& library) {
  const TrainingLoad load = TrainingLoad::from(rides, now, calendar);
  const Advisor a(rides, now, calendar, library);
  auto advice = [&](Workout w, const char* headline, std::string reason) {
    return WorkoutAdvice{std::move(w), tr(headline, headlineComment), std::move(reason), load};
  };
  if (a.recentCount() < 3) {
    std::string reason =
        a.recentCount() == 0
            ? tr("No rides in the last four weeks: a short sweet spot session is a good way back in.",
                 "Today's suggested workout: why. Sweet spot is a kind of workout (just under threshold).")
            : tr("You're just getting going: build with something firm but controlled.", nullptr);
    return advice(a.pick({Focus::sweetSpot, Focus::tempo}, std::min<std::int64_t>(minutes, 45)),
                  "Start steady", reason);
  }
  if (a.tss(0) >= 40) {
    return advice(a.pick({Focus::recovery}, std::min<std::int64_t>(minutes, 30)), "Take it easy",
                  tr("You've already ridden today. If you want more, keep it to an easy spin.", nullptr));
  }
  if (load.form() < -20 || a.tss(1) >= 90) {
    std::string reason =
        a.tss(1) >= 90
            ? tr("Yesterday was a big day. Easy riding today lets it sink in.", nullptr)
            : tr("You're carrying a lot of fatigue from the last week. Ride easy and come back stronger.",
                 nullptr);
    return advice(a.pick({Focus::recovery, Focus::endurance}, std::min<std::int64_t>(minutes, 45)),
                  "Take it easy", reason);
  }
  if (a.hardYesterday()) {
    return advice(a.pick({Focus::endurance, Focus::tempo}, minutes), "Keep it steady",
                  tr("You went hard yesterday, so today is for steady riding.", nullptr));
  }
  Focus chosen = Focus::sweetSpot;
  std::int64_t n = a.last(chosen);
  for (Focus f : {Focus::threshold, Focus::vo2, Focus::climbing, Focus::sprint}) {
    if (a.last(f) > n) {
      chosen = f;
      n = a.last(f);
    }
  }
  const std::string name = focusName(chosen);
  std::string reason =
      n < 999 ? tr("You're fresh enough for a hard session. It's been %lld days since your last %@ session.",
                   "Today's suggested workout: why. Placeholders: a number of days, then a kind of workout "
                   "(threshold, sprint).",
                   n, name)
              : tr("You're fresh enough for a hard session. You haven't done a %@ session lately.",
                   "Today's suggested workout: why. %@ is a kind of workout (threshold, sprint).", name);
  return advice(a.pick({chosen}, minutes), "Go hard", reason);
}

std::optional<FTPSuggestion> FTPSuggestion::from(double ftp, std::optional<double> best20,
                                                 std::optional<double> best60) {
  const char* comment = "Where a suggested FTP comes from: %lld is watts. Lower case: it follows 'From'.";
  std::optional<FTPSuggestion> best;
  if (best20 && *best20 > 0) {
    best = FTPSuggestion{static_cast<double>(wholeNumber(0.95 * *best20)),
                         tr("your best 20 minutes (%lld W)", comment, wholeNumber(*best20))};
  }
  if (best60 && *best60 > 0) {
    FTPSuggestion hour{static_cast<double>(wholeNumber(*best60)),
                       tr("your best hour (%lld W)", comment, wholeNumber(*best60))};
    if (!best || hour.watts > best->watts) best = hour;
  }
  if (!best || best->watts < std::ceil(1.02 * ftp)) return std::nullopt;
  return best;
}

}  // namespace tavik
