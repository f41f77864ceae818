#include "TavikCore/Race/DailyChallenge.h"

#include <ctime>
#include <vector>

#include "TavikCore/Ride/SeededRNG.h"
#include "TavikCore/Roster/BotProfile.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

struct Day {
  std::int64_t year = 0, month = 0, day = 0;
};

Day localDay(double moment) {
  const std::time_t t = static_cast<std::time_t>(moment);
  std::tm parts{};
  if (!localtime_r(&t, &parts)) return {};
  return {parts.tm_year + 1900LL, parts.tm_mon + 1LL, static_cast<std::int64_t>(parts.tm_mday)};
}

using K = DailyChallenge::Goal::Kind;

DailyChallenge::Goal goal(K kind, std::string rider = "", double metres = 0) {
  return {kind, std::move(rider), metres};
}

std::vector<DailyChallenge> challenges(const BotProfile& rival) {
  return {
      {goal(K::win), tr("Win a race", nullptr), "trophy.fill"},
      {goal(K::podium), tr("Finish on the podium", nullptr), "medal.fill"},
      {goal(K::beat, rival.id),
       tr("Beat %@", "Today's challenge or a badge: %@ is a rival rider's name.", rival.shortName),
       "flag.checkered"},
      {goal(K::distance, "", 20000), tr("Ride 20 km", "Today's challenge."), "road.lanes"},
      {goal(K::ascent, "", 400), tr("Climb 400 m", "Today's challenge."), "mountain.2.fill"},
      {goal(K::takeFork), tr("Take the other road at a fork", nullptr), "arrow.triangle.branch"},
      {goal(K::segmentWin), tr("Win a KOM or sprint", "KOM is a timed climb; don't translate it."),
       "bolt.fill"},
      {goal(K::night), tr("Ride at night", nullptr), "moon.stars.fill"},
      {goal(K::perfectIntervals), tr("Three stars on an interval session", nullptr), "star.fill"},
      {goal(K::mars), tr("Ride on Mars", nullptr), "circle.hexagonpath.fill"},
  };
}

}  // namespace

std::string DailyChallenge::dayKey(double moment) {
  const Day d = localDay(moment);
  return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

DailyChallenge DailyChallenge::today(double moment) {
  const Day d = localDay(moment);
  return of(d.year, d.month, d.day);
}

DailyChallenge DailyChallenge::of(std::int64_t year, std::int64_t month, std::int64_t day) {
  const auto n = static_cast<std::uint64_t>(year * 10000 + month * 100 + day);
  SeededRNG rng(n * 7919u);
  const auto& roster = BotProfile::roster();
  const BotProfile& rival = roster[rng.below(roster.size())];
  const auto list = challenges(rival);
  return list[rng.below(list.size())];
}

}  // namespace tavik
