// The reward rules for a finished ride: XP lines, records, rivals, racing
// category, titles, totals, streak, daily challenge, badges and jerseys,
// committed as one ledger revision.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "TavikApp/Progress/ProgressMerge.h"
#include "TavikApp/Progress/RideFacts.h"
#include "TavikCore/Race/Badge.h"
#include "TavikCore/Race/Worlds.h"
#include "TavikCore/Racing/CategoryLadder.h"
#include "TavikCore/Racing/JerseyCatalogue.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

using Int = std::int64_t;

// Whole XP of an amount, cut toward zero; a value that isn't a finite
// positive number (from a damaged ride) earns nothing, and no amount
// earns more than a trillion.
Int wholeXP(double amount) {
  if (!std::isfinite(amount) || amount <= 0) return 0;
  return static_cast<Int>(std::min(amount, 1e12));
}

Int stars(double onTarget) {
  return onTarget >= 0.9 ? 3 : onTarget >= 0.72 ? 2 : onTarget >= 0.45 ? 1 : 0;
}

bool perfect(const std::vector<IntervalScore>& intervals) {
  return !intervals.empty() && std::all_of(intervals.begin(), intervals.end(),
                                           [](const IntervalScore& i) { return i.onTarget >= 0.9; });
}

bool hasBiome(const ProgressStore::RideFacts& facts, Biome biome) {
  return std::find(facts.biomes.begin(), facts.biomes.end(), biome) != facts.biomes.end();
}

bool wonSegment(const ProgressStore::RideFacts& facts, std::optional<RaceSegment::Kind> kind = std::nullopt) {
  return std::any_of(facts.segments.begin(), facts.segments.end(),
                     [&](const SegmentResult& s) { return s.wonOverall && (!kind || s.kind == *kind); });
}

// The rows of other riders the rider finished ahead of.
Int beaten(const RideRecord& record) {
  if (!record.placing) return 0;
  return std::count_if(record.results.begin(), record.results.end(),
                       [&](const ResultRow& r) { return !r.isUser && r.position > *record.placing; });
}

// One ride's rewards under construction.
class Rewarding {
 public:
  Rewarding(ProgressStore& store, const ProgressStore::RideFacts& facts)
      : store_(store), facts_(facts), record_(facts.record), old_(*store.progress), next_(old_) {
    date_ = secondsOf(record_.date);
    rewards_.levelBefore = Levels::level(old_.xp);
  }

  RideRewards run() {
    rideLines();
    powerRecords();
    racingCategory();
    segmentAndCourseBests();
    rivals();
    titlesAndSeries();
    totals();
    streak();
    challenge();
    badges();
    experience();
    store_.commit(old_, next_);
    return rewards_;
  }

 private:
  void add(const std::string& title, Int xp) {
    if (xp > 0) rewards_.lines.push_back({title, xp});
  }

  void rideLines() {
    const auto& r = record_;
    add(tr("Distance", "Ride results: XP for the distance ridden. Short."), wholeXP(r.distance / 1000 * 20));
    add(tr("Climbing", "Ride results: XP for the height climbed. Short."), wholeXP(r.ascent * 0.125));
    if (r.completed) add(tr("Finished the course"), 60);
    if (r.placing == 1) add(tr("Won the race"), 120);
    if (r.placing && *r.placing != 1 && *r.placing <= 3)
      add(tr("Podium", "Ride results: XP for finishing in the first three."), 60);
    if (r.placing) add(tr("Rivals beaten"), 20 * beaten(r));
    const auto pbs = std::count_if(facts_.segments.begin(), facts_.segments.end(),
                                   [](const SegmentResult& s) { return s.isPB(); });
    add(tr("Segment PBs", "Ride results: XP for personal bests on climbs and sprints."), 40 * pbs);
    const auto won = std::count_if(facts_.segments.begin(), facts_.segments.end(),
                                   [](const SegmentResult& s) { return s.wonOverall; });
    add(tr("KOMs and sprints won", "Ride results: KOM is king of the mountains (a timed climb)."), 80 * won);
    if (r.workoutID && r.completed && !r.ftpEstimate)
      add(tr("Workout complete"), wholeXP(r.movingTime / 60) + 40);
    if (r.workoutID && r.completed && r.ftpEstimate)
      add(tr("Ramp test", "Ride results: XP for finishing the ramp test (the FTP test)."), 120);
    if (!facts_.intervals.empty()) {
      Int total = 0;
      for (const auto& i : facts_.intervals) total += stars(i.onTarget);
      add(tr("Interval stars"), 10 * total);
      if (perfect(facts_.intervals)) add(tr("Perfect session"), 100);
    }
    if (facts_.powerUpsUsed >= 1)
      add(tr("Power-ups used"), std::min<Int>(30, 5 * std::min<Int>(facts_.powerUpsUsed, 6)));
    if (facts_.forksTakenAlt > 0)
      add(tr("Took the other road", "Ride results: XP for taking the other road at a fork."),
          30 * std::min<Int>(facts_.forksTakenAlt, 1'000'000));
  }

  void powerRecords() {
    Int count = 0;
    const double wholeSeconds = std::isfinite(record_.movingTime) ? std::floor(record_.movingTime) : 0;
    for (const auto& [window, watts] : facts_.powerBests) {
      if (!(watts > 0) || !std::isfinite(watts)) continue;
      auto held = next_.powerRecords.find(window);
      if (held != next_.powerRecords.end() && held->second.watts + 1 > watts) continue;
      if (held == next_.powerRecords.end() && static_cast<double>(window) > wholeSeconds) continue;
      next_.powerRecords[window] = {watts, record_.date};
      ++count;
    }
    add(tr("Power records"), 80 * count);
  }

  double recent(Int window) const {
    auto ride = facts_.powerBests.find(window);
    double best = ride == facts_.powerBests.end() ? 0 : ride->second;
    auto held = next_.powerRecords.find(window);
    if (held != next_.powerRecords.end() && secondsOf(held->second.date) >= date_ - CategoryLadder::window)
      best = std::max(best, held->second.watts);
    return best;
  }

  void racingCategory() {
    std::optional<double> weight = facts_.weightKg;
    if (!weight)
      if (auto profile = store_.rider()) weight = profile->weightKg;
    const auto& race = facts_.categoryRace;
    const RiderCategory placement = weight ? RiderCategories::of(record_.ftp, *weight)
                                    : race ? race->category
                                           : RiderCategory::d;
    const Int points = race ? CategoryLadder::points(race->place, race->field) : 0;
    auto applied = CategoryLadder::apply(next_.racing, placement, points,
                                         race ? std::optional(race->category) : std::nullopt, recent(1200),
                                         recent(300), weight, date_);
    next_.racing = applied.record;
    if (race && points > 0) {
      const std::string letter(rawValue(race->category));
      const Int have =
          std::min<Int>(applied.record.pointsIn(race->category), CategoryLadder::pointsToPromotion);
      add(tr("Cat %@ points (%lld/%lld)",
             "Ride results: racing category points: %1$@ is the category (A to D), then points so far out of "
             "the "
             "points to move up.",
             letter, have, CategoryLadder::pointsToPromotion),
          points * CategoryLadder::pointXP);
    }
    if (RiderCategories::rank(applied.after) > RiderCategories::rank(applied.before))
      add(tr("Promoted to Cat %@", "Ride results: %@ is the racing category (A to D).",
             std::string(rawValue(applied.after))),
          CategoryLadder::promotionXP);
  }

  void segmentAndCourseBests() {
    for (const auto& s : facts_.segments) {
      auto key = facts_.segmentKeys.find(s.id);
      if (key == facts_.segmentKeys.end()) continue;
      auto held = next_.segmentBests.find(key->second);
      if (held != next_.segmentBests.end() && !(s.time < held->second.time)) continue;
      next_.segmentBests[key->second] = {s.time, record_.date};
    }
    if (!record_.raceTime || !record_.completed) return;
    auto held = next_.courseBests.find(facts_.courseKey);
    if (held == next_.courseBests.end()) {
      next_.courseBests[facts_.courseKey] = *record_.raceTime;
    } else if (*record_.raceTime < held->second) {
      held->second = *record_.raceTime;
      rewards_.courseRecord = true;
      add(tr("Course record"), 100);
    }
  }

  void count(const std::string& rival, bool won) {
    auto& h = next_.headToHead[rival];
    (won ? h.wins : h.losses) = ProgressMerge::saturatingAdd(won ? h.wins : h.losses, 1);
  }

  void rivals() {
    if (facts_.raceRivals)
      for (const auto& [rival, won] : *facts_.raceRivals) count(rival, won);
    if (!record_.placing) return;
    for (const auto& row : record_.results) {
      if (row.isUser) continue;
      const bool won = *record_.placing < row.position;
      count(row.id, won);
      const double step = won ? 0.012 : -0.008;
      auto form = next_.form.find(row.id);
      if (form == next_.form.end())
        next_.form[row.id] = step;
      else
        form->second = std::clamp(form->second + step, -0.05, 0.08);
    }
  }

  void titlesAndSeries() {
    if (facts_.worldTitle)
      if (auto title = WorldTitle::fromCode(*facts_.worldTitle)) {
        const auto code = title->code();
        if (!next_.worldTitles.count(code)) {
          next_.worldTitles[code] = record_.date;
          add(tr("World champion, Cat %@", "Ride results: %@ is the racing category (A to D).",
                 std::string(rawValue(title->category))),
              500);
          rewards_.unlocked.push_back(jerseyTitle(JerseyCatalogue::shared().worn(JerseyWorn::worlds)));
        }
      }
    if (facts_.seriesWon)
      for (const auto& id : *facts_.seriesWon) next_.seriesWins.try_emplace(id, record_.date);
  }

  void totals() {
    next_.totalDistance += record_.distance;
    next_.totalAscent += record_.ascent;
    next_.totalTime += record_.movingTime;
    next_.rideCount = ProgressMerge::saturatingAdd(next_.rideCount, 1);
    next_.powerUpsUsed = ProgressMerge::saturatingAdd(next_.powerUpsUsed, facts_.powerUpsUsed);
    for (auto biome : facts_.biomes) {
      std::string name(fileName(biome));
      if (std::find(next_.biomesRidden.begin(), next_.biomesRidden.end(), name) == next_.biomesRidden.end())
        next_.biomesRidden.push_back(name);
    }
  }

  std::string today() const { return DailyChallenge::dayKey(date_); }

  void streak() {
    const auto day = today();
    if (ProgressMerge::dayOrder(day) < ProgressMerge::dayOrder(old_.lastRideDay)) return;
    if (!old_.lastRideDay)
      next_.streakDays = 1;
    else if (*old_.lastRideDay == day)
      next_.streakDays = old_.streakDays;
    else if (*old_.lastRideDay == ProgressStore::dayKeyBefore(date_))
      next_.streakDays = ProgressMerge::saturatingAdd(old_.streakDays, 1);
    else
      next_.streakDays = 1;
    next_.lastRideDay = day;
  }

  void challenge() {
    const auto day = today();
    if (ProgressMerge::dayOrder(next_.challengeDoneOn) >= ProgressMerge::dayOrder(day)) return;
    if (!ProgressStore::meets(DailyChallenge::today(date_), facts_)) return;
    next_.challengeDoneOn = day;
    rewards_.challengeDone = true;
    add(tr("Daily challenge"), DailyChallenge::xp);
  }

  void earn(const std::string& id, bool condition) {
    if (!condition || next_.badges.count(id) || !Badge::find(id)) return;
    next_.badges[id] = record_.date;
    rewards_.badges.push_back(id);
  }

  void badges() {
    const auto& r = record_;
    const bool done = r.completed;
    const bool mars = hasBiome(facts_, Biome::mars);
    const bool rain = facts_.weather == Weather::rain;
    earn("first_ride", done);
    earn("first_win", r.placing == 1);
    earn("podium", r.placing && *r.placing < 4);
    earn("kom", wonSegment(facts_, RaceSegment::Kind::kom));
    earn("sprint_king", wonSegment(facts_, RaceSegment::Kind::sprint));
    earn("road_less_travelled", facts_.forksTakenAlt > 0);
    earn("night_owl", facts_.timeOfDay == TimeOfDay::night && done);
    earn("early_bird", facts_.timeOfDay == TimeOfDay::sunrise && done);
    earn("rain_rider", rain && done && !mars);
    earn("martian", done && mars);
    earn("dust_devil", rain && done && mars);
    earn("grand_tourist", done && facts_.isGrandTour);
    bool everywhere = true;
    for (int b = 0; b <= static_cast<int>(Biome::mars); ++b) {
      const auto biome = static_cast<Biome>(b);
      everywhere &= std::find(next_.biomesRidden.begin(), next_.biomesRidden.end(),
                              std::string(fileName(biome))) != next_.biomesRidden.end();
    }
    earn("globetrotter", everywhere);
    earn("century", next_.totalDistance >= 100'000);
    earn("everester", next_.totalAscent >= 8'848);
    earn("big_day", r.ascent >= 1'000);
    earn("iron_legs", r.tss >= 150);
    earn("perfect_intervals", perfect(facts_.intervals));
    earn("streak_7", next_.streakDays >= 7);
    earn("first_workout", r.workoutID && done && !r.ftpEstimate);
    earn("ramp_tester", r.ftpEstimate.has_value());
    earn("sprint_star",
         std::any_of(facts_.intervals.begin(), facts_.intervals.end(),
                     [](const IntervalScore& i) { return i.free.value_or(false) && i.onTarget >= 0.9; }));
    earn("boost_junkie", next_.powerUpsUsed >= 10);
    if (r.placing)
      for (const auto& row : r.results)
        if (!row.isUser && row.position > *r.placing) earn("beat_" + row.id, true);
    add("Badges", 100 * static_cast<Int>(rewards_.badges.size()));
  }

  void experience() {
    next_.xp = ProgressMerge::saturatingAdd(old_.xp, rewards_.xp());
    if (Levels::level(next_.xp) >= 10 && !next_.badges.count("level_10")) {
      next_.badges["level_10"] = record_.date;
      rewards_.badges.push_back("level_10");
      next_.xp = ProgressMerge::saturatingAdd(next_.xp, 100);
      auto line = std::find_if(rewards_.lines.begin(), rewards_.lines.end(),
                               [](const RewardLine& l) { return l.title == "Badges"; });
      if (line != rewards_.lines.end())
        line->xp += 100;
      else
        rewards_.lines.push_back({"Badges", 100});
    }
    rewards_.levelAfter = Levels::level(next_.xp);
    for (const auto& design :
         JerseyCatalogue::shared().newlyUnlocked(old_.jerseyFacts(), next_.jerseyFacts()))
      rewards_.unlocked.push_back(design.name);
  }

  ProgressStore& store_;
  const ProgressStore::RideFacts& facts_;
  const RideRecord& record_;
  const Progress old_;
  Progress next_;
  RideRewards rewards_;
  double date_ = 0;
};

}  // namespace

RideRewards ProgressStore::apply(const RideFacts& facts) {
  return Rewarding(*this, facts).run();
}

std::string ProgressStore::dayKeyBefore(double moment) {
  if (!std::isfinite(moment)) return DailyChallenge::dayKey(0);
  std::time_t t = static_cast<std::time_t>(std::floor(moment));
  std::tm local{};
  if (!::localtime_r(&t, &local)) return DailyChallenge::dayKey(moment - 86400);
  local.tm_mday -= 1;
  local.tm_hour = 12;  // clear of daylight-saving changes at midnight
  local.tm_isdst = -1;
  if (std::mktime(&local) == -1) return DailyChallenge::dayKey(moment - 86400);
  return std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
         std::to_string(local.tm_mday);
}

bool ProgressStore::meets(const DailyChallenge& challenge, const RideFacts& facts) {
  using Kind = DailyChallenge::Goal::Kind;
  const auto& r = facts.record;
  const auto& goal = challenge.goal;
  switch (goal.kind) {
    case Kind::beat: {
      if (!r.placing) return false;
      auto row = std::find_if(r.results.begin(), r.results.end(),
                              [&](const ResultRow& x) { return x.id == goal.rider; });
      return row != r.results.end() && *r.placing < row->position;
    }
    case Kind::distance:
      return r.distance >= goal.metres;
    case Kind::ascent:
      return r.ascent >= goal.metres;
    case Kind::win:
      return r.placing == 1;
    case Kind::podium:
      return r.placing && *r.placing < 4;
    case Kind::takeFork:
      return facts.forksTakenAlt > 0;
    case Kind::segmentWin:
      return wonSegment(facts);
    case Kind::night:
      return facts.timeOfDay == TimeOfDay::night && r.completed;
    case Kind::rain:
      return facts.weather == Weather::rain && r.completed;
    case Kind::perfectIntervals:
      return perfect(facts.intervals);
    case Kind::mars:
      return hasBiome(facts, Biome::mars) && r.completed;
  }
  return false;
}

}  // namespace tavik
