// The calendar's clock, map lists, laps from distances, series codes and the
// weekly series table.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/EventCalendar.h"
#include "TavikCore/Race/SeriesTable.h"
#include "TavikCore/Race/Worlds.h"

namespace tavik {
namespace {

constexpr double newYear2026 = 1767225600;
constexpr double day = 86400;

TEST(EventCalendar, SlotsAndSeriesTimes) {
  const auto s = EventCalendar::slotOf(newYear2026);
  EXPECT_EQ(s.number, 981792);
  EXPECT_EQ(s.block, 122724);
  EXPECT_EQ(s.position, 0);
  EXPECT_EQ(EventCalendar::slotOf(newYear2026 + 3.5 * 3600 + 5).position, 7);
  for (double d : {0.0, 3.0, 200.0}) {
    const double seven = newYear2026 + d * day + 19 * 3600;
    EXPECT_TRUE(EventCalendar::isSeriesSlot(seven));
    EXPECT_TRUE(EventCalendar::isSeriesSlot(seven + 59));
    EXPECT_FALSE(EventCalendar::isSeriesSlot(seven - 1));
    EXPECT_FALSE(EventCalendar::isSeriesSlot(seven + 60));
  }
}

TEST(EventCalendar, SeriesCodes) {
  EXPECT_EQ(EventCalendar::series(newYear2026), "2026-W01");
  EXPECT_EQ(EventCalendar::series(newYear2026 + 365 * day), "2026-W53");  // 2027-01-01
  EXPECT_EQ(EventCalendar::series(newYear2026 + 364 * day), "2026-W53");  // 2026-12-31
  EXPECT_EQ(EventCalendar::series(newYear2026 + 305 * day), "2026-W45");  // Monday 2026-11-02
  EXPECT_EQ(EventCalendar::series(newYear2026 + 304 * day + 86399), "2026-W44");
  EXPECT_EQ(EventCalendar::series(1735689600), "2025-W01");  // 2025-01-01
  EXPECT_EQ(EventCalendar::series(1609459200), "2020-W53");  // 2021-01-01
  const double now = newYear2026 + 305 * day;
  EXPECT_TRUE(EventCalendar::isRecentSeries("2026-W46", now, 0));
  EXPECT_TRUE(EventCalendar::isRecentSeries("2026-W45", now, 0));
  EXPECT_FALSE(EventCalendar::isRecentSeries("2026-W44", now, 0));
  EXPECT_TRUE(EventCalendar::isRecentSeries("2026-W44", now, 1));
  EXPECT_FALSE(EventCalendar::isRecentSeries("2026-W47", now, 5));
}

TEST(EventCalendar, LapsFromDistances) {
  RouteDesign short4k;
  short4k.id = "short-loop";
  short4k.points = {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}};
  const std::string mapID(64, 'b');
  MapLibrary::addCustom({short4k}, mapID);
  const double lap = MapLap::of(*MapLibrary::find("short-loop"))->length();
  const auto laps = [&](RideMode mode, double km) {
    return EventCalendar::race(mode, "short-loop", km, 0).laps;
  };
  EXPECT_EQ(laps(RideMode::scratch, 3 * lap / 1000), 3);
  if (lap < 5000) {
    EXPECT_EQ(laps(RideMode::crit, 2 * lap / 1000), 5);
    EXPECT_EQ(laps(RideMode::crit, 6 * lap / 1000), 6);
  }
  EXPECT_EQ(laps(RideMode::elimination, lap / 1000), 2);
  EXPECT_EQ(laps(RideMode::scratch, 0), 1);
  MapLibrary::removeCustom({"short-loop"});
  const EventSpec unknown = EventCalendar::race(RideMode::scratch, "nowhere", 20, newYear2026);
  EXPECT_EQ(unknown.laps, 2);
  EXPECT_FALSE(unknown.isPrivate);
  EXPECT_EQ(unknown.nonce, 0u);
  EXPECT_EQ(EventCalendar::race(RideMode::elimination, "nowhere", 5, 0).laps, 2);
  const EventSpec ride = EventCalendar::social(RideMode::groupRide, "nowhere", 60, newYear2026);
  EXPECT_EQ(ride.laps, 0);
  EXPECT_EQ(ride.minutes, 60);
  EXPECT_FALSE(ride.workout);
}

TEST(EventCalendar, MapLists) {
  const auto home = EventCalendar::homeZaza();
  ASSERT_FALSE(home.empty());
  for (const auto& id : home) EXPECT_TRUE(MapLibrary::isMultiplayer(id)) << id;
  EXPECT_FALSE(EventCalendar::touring().empty());
  const auto all = EventCalendar::zaza();
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(home.size())),
            home);
  for (const auto& id : MapLibrary::multiplayerIDs())
    EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << id;
}

ResultMsg placed(std::optional<std::int64_t> place, std::optional<bool> bot = std::nullopt) {
  ResultMsg r;
  r.place = place;
  r.bot = bot;
  return r;
}

TEST(SeriesTable, PointsAndWins) {
  using R = SeriesTable::Results;
  const R results{{"a|1", placed(1)},     {"b|1", placed(2, false)},         {"c|1", placed(30)},
                  {"bot|1", placed(1, true)}, {"d|1", placed(std::nullopt)}, {"a|2", placed(3)},
                  {"|e|", placed(25)}};
  EXPECT_EQ(SeriesTable::points(results),
            (std::map<std::string, std::int64_t>{{"a", 25 + 23}, {"b", 24}, {"c", 0}, {"e", 1}}));
  EXPECT_EQ(SeriesTable::points({{"x", placed(std::numeric_limits<std::int64_t>::min())}}).at("x"), 1'000'026);

  const double now = newYear2026 + 305 * day;  // 2026-W45
  const std::map<std::string, R> all{
      {"2026-W45", {{"me|1", placed(1)}}},                      // running: never won yet
      {"2026-W44", {{"me|1", placed(1)}, {"you|1", placed(2)}}},  // last week: won
      {"2026-W43", {{"me|1", placed(1)}, {"you|1", placed(1)}}},  // level: no win
      {"2026-W42", {{"me|1", placed(40)}}},                     // no points: no win
      {"2025-W52", {{"Me|1", placed(1)}}},                      // another rider's key
      {"2025-W40", {{"me|1", placed(2)}, {"me|2", placed(2)}, {"you|1", placed(1)}}},
  };
  EXPECT_EQ(SeriesTable::won("me", all, now), (std::vector<std::string>{"2025-W40", "2026-W44"}));
  EXPECT_TRUE(SeriesTable::isOver("2026-W44", now));
  EXPECT_FALSE(SeriesTable::isOver("2026-W45", now));
}

// A one-lap map whose first summit lies about 250 m above the start.
const std::string& climbMap() {
  static const std::string id = [] {
    RouteDesign d;
    d.id = "calendar-col";
    d.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    d.metresPerUnit = 1500;
    d.legs = {Leg::up(3000, 8, std::string("Col")), Leg::flat(1000, 0), Leg::down(2000, 6)};
    MapLibrary::addCustom({d}, std::string(64, 'c'));
    return d.id;
  }();
  return id;
}

SpecialEvent special(std::string id, double start, RideMode mode, std::string map = "meadow-loop") {
  SpecialEvent s;
  s.id = std::move(id);
  s.title = "Special";
  s.start = start;
  s.mode = mode;
  s.mapID = std::move(map);
  if (RideModes::isRace(mode))
    s.laps = 2;
  else
    s.minutes = 60;
  return s;
}

struct Specials {
  explicit Specials(std::vector<SpecialEvent> list) { EventCalendar::setSpecials(std::move(list)); }
  ~Specials() { EventCalendar::setSpecials({}); }
};

TEST(EventCalendar, ABlockOfTheRegularPlan) {
  ASSERT_EQ(EventCalendar::homeZaza(), std::vector<std::string>{"meadow-loop"});
  ASSERT_EQ(EventCalendar::touring(), std::vector<std::string>{"meadow-loop"});
  const std::string m = "meadow-loop";
  const auto laps = [&](RideMode mode, double km) { return EventCalendar::race(mode, m, km, 0).laps; };
  // Block 122724: tour round 245448 picks the first of the short-lap races,
  // the workout rotation and the mid-block races their first entries.
  struct Row {
    RideMode mode;
    std::int64_t laps, minutes;
    std::optional<IntervalStyle> workout;
  };
  const std::vector<Row> plan{
      {RideMode::scratch, laps(RideMode::scratch, 20), 0, {}},
      {RideMode::groupRide, 0, 45, {}},
      {RideMode::crit, laps(RideMode::crit, 25), 0, {}},
      {RideMode::groupWorkout, 0, 45, IntervalStyle::sweetSpot},
      {RideMode::points, laps(RideMode::points, 24), 0, {}},
      {RideMode::groupRide, 0, 60, {}},
      {RideMode::points, laps(RideMode::points, 24), 0, {}},
      {RideMode::chase, laps(RideMode::chase, 16), 0, {}},
  };
  const auto events = EventCalendar::events(newYear2026 + 3600, 2, 5);
  ASSERT_EQ(events.size(), plan.size());
  for (std::size_t k = 0; k < plan.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(events[k].mode, plan[k].mode);
    EXPECT_EQ(events[k].mapID, m);
    EXPECT_EQ(events[k].laps, plan[k].laps);
    EXPECT_EQ(events[k].minutes, plan[k].minutes);
    EXPECT_EQ(events[k].workout, plan[k].workout);
    EXPECT_EQ(events[k].start, newYear2026 + 1800 * static_cast<double>(k));
    EXPECT_FALSE(events[k].isPrivate);
    EXPECT_FALSE(events[k].series);
  }
  EXPECT_EQ(laps(RideMode::scratch, 20), 4);
  EXPECT_TRUE(EventCalendar::events(newYear2026, 0, -1).empty());
  EXPECT_TRUE(EventCalendar::events(newYear2026, 0, -5).empty());
  // The next block moves on through the rotations.
  const EventSpec workout = EventCalendar::regular(EventCalendar::slotOf(newYear2026).number + 8 + 3);
  EXPECT_EQ(workout.workout, IntervalStyle::threshold);
  EXPECT_EQ(EventCalendar::regular(EventCalendar::slotOf(newYear2026).number + 8 + 4).mode,
            RideMode::elimination);
}

TEST(EventCalendar, TheWeeklySeriesTakesSevenInTheEvening) {
  const double monday = newYear2026 + 305 * day + 19 * 3600;  // 2026-11-02
  const auto stage = [](double at) { return EventCalendar::regular(EventCalendar::slotOf(at).number); };
  const EventSpec first = stage(monday);
  EXPECT_EQ(first.series, "2026-W45");
  EXPECT_EQ(first.stage, 1);
  EXPECT_EQ(first.mode, RideMode::scratch);
  EXPECT_EQ(first.mapID, "meadow-loop");  // one home map: A and B are the same
  EXPECT_EQ(first.laps, EventCalendar::race(RideMode::scratch, "meadow-loop", 25, 0).laps);
  const RideMode modes[] = {RideMode::scratch, RideMode::crit,      RideMode::points, RideMode::elimination,
                            RideMode::chase,   RideMode::timeTrial, RideMode::scratch};
  for (int d = 0; d < 7; ++d) {
    const EventSpec e = stage(monday + d * day);
    EXPECT_EQ(e.stage, d + 1);
    EXPECT_EQ(e.mode, modes[d]);
    EXPECT_EQ(e.series, "2026-W45");
  }
  EXPECT_EQ(stage(monday + 6 * day).laps, EventCalendar::race(RideMode::scratch, "meadow-loop", 44, 0).laps);
  EXPECT_EQ(stage(monday - 1800).series, std::nullopt);
}

TEST(EventCalendar, TourStopsAndHillClimbs) {
  EXPECT_EQ(EventCalendar::tourStop(5, 1), (EventCalendar::TourStop{"meadow-loop", 11}));
  EXPECT_EQ(EventCalendar::tourStop(-1, 0), (EventCalendar::TourStop{"meadow-loop", -2}));
  const std::string& col = climbMap();
  const auto lap = MapLap::of(*MapLibrary::find(col));
  EXPECT_GE(EventCalendar::summitRise(*lap), EventCalendar::hillClimbRise);
  EXPECT_LT(EventCalendar::summitRise(*lap), 300);
  for (std::int64_t round : {0, 1, 7}) {
    const EventSpec climb = EventCalendar::tourRace({col, round}, newYear2026);
    EXPECT_EQ(climb.mode, RideMode::hillClimb);
    EXPECT_EQ(climb.laps, 1);
    EXPECT_EQ(climb.minutes, 0);
  }
  const EventSpec unknown = EventCalendar::tourRace({"nowhere", 1}, newYear2026);
  EXPECT_EQ(std::tuple(unknown.mode, unknown.laps), std::tuple(RideMode::scratch, 2));
  // Rounds run through the short-lap races and wrap, negative ones too.
  const RideMode shortLap[] = {RideMode::crit, RideMode::points, RideMode::elimination};
  for (std::int64_t round : {-4, -1, 0, 1, 2, 3}) {
    const auto i = static_cast<std::size_t>(((round % 3) + 3) % 3);
    EXPECT_EQ(EventCalendar::tourRace({"meadow-loop", round}, 0).mode, shortLap[i]) << round;
  }
}

TEST(EventCalendar, NextRaceStartAndHeats) {
  const double noon = newYear2026 + 12 * 3600;
  EXPECT_EQ(EventCalendar::nextRaceStart(noon + 600), noon + 3600);  // 12:30 is a group ride
  {
    Specials specials({special("noon-race", noon + 1800, RideMode::scratch)});
    EXPECT_EQ(EventCalendar::nextRaceStart(noon + 600), noon + 1800);
    EXPECT_EQ(EventCalendar::event(EventCalendar::slotOf(noon + 1800).number).special->id, "noon-race");
  }
  const EventSpec race = EventCalendar::regular(EventCalendar::slotOf(noon).number);
  ASSERT_TRUE(RideModes::isRace(race.mode));
  EXPECT_TRUE(EventCalendar::heats(race, noon + 15, 3).empty());
  const auto heats = EventCalendar::heats(race, noon + 30, 3);
  ASSERT_EQ(heats.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(heats[i].start, noon + 60 * static_cast<double>(i + 1));
    EXPECT_EQ(heats[i].heatOf, noon);
    EXPECT_TRUE(heats[i].isHeat());
  }
  EXPECT_EQ(EventCalendar::heats(race, noon + 120, 1)[0].start, noon + 120);
  EXPECT_TRUE(EventCalendar::heats(race, noon + 30, 0).empty());
  EXPECT_TRUE(EventCalendar::heats(race, noon + 30, -2).empty());
  EXPECT_TRUE(EventCalendar::heats(heats[0], noon + 200, 3).empty());
  EXPECT_TRUE(EventCalendar::heats(race, noon + 3600, 3).empty());  // the next race has started
  EventSpec held = race;
  held.waitFor = 1;
  EXPECT_FALSE(held.allowsHeat(noon + 30));
  EventSpec ride = EventCalendar::regular(EventCalendar::slotOf(noon).number + 1);
  EXPECT_FALSE(ride.allowsHeat(ride.start + 30));
}

TEST(EventCalendar, SpecialsInTheCalendar) {
  const double now = newYear2026 + 10 * day + 12 * 3600;
  const double worlds = Worlds::start(2026, 1);
  Specials specials({
      special("later", now + 3 * 3600, RideMode::points),
      special("going", now - 30 * 60, RideMode::scratch),
      special("gone", now - 41 * 60, RideMode::scratch),
      special("long-ride", now - 50 * 60, RideMode::groupRide),
      special("lost-map", now + 1800, RideMode::scratch, "nowhere"),
      special("worlds", worlds, RideMode::scratch),
      special("soon", now + 1800, RideMode::crit),
  });
  const auto upcoming = EventCalendar::upcomingSpecials(now, 4 * 3600);
  std::vector<std::string> ids;
  for (const auto& e : upcoming) ids.push_back(e.special->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"long-ride", "going", "soon", "later"}));
  EXPECT_EQ(EventCalendar::upcomingSpecials(now, 3 * 3600).size(), 3u);
  EXPECT_FALSE(EventCalendar::special(worlds));
  EXPECT_EQ(EventCalendar::regular(EventCalendar::slotOf(worlds).number).worlds, "2026-01");
  EXPECT_EQ(EventCalendar::events(worlds, 0, 0)[0].worlds, "2026-01");
  EXPECT_FALSE(EventCalendar::special(now + 1800 + 60));
  EXPECT_FALSE(EventCalendar::special(now + 1800 + 3600));
  EXPECT_EQ(EventCalendar::special(now + 3 * 3600)->mode, RideMode::points);
  // Only the first special at a start counts: one on an unknown map leaves the regular event.
  Specials lost({special("lost-map", now + 1800, RideMode::scratch, "nowhere"),
                 special("soon", now + 1800, RideMode::crit)});
  EXPECT_FALSE(EventCalendar::special(now + 1800));
  EXPECT_EQ(EventCalendar::event(EventCalendar::slotOf(now + 1800).number),
            EventCalendar::regular(EventCalendar::slotOf(now + 1800).number));
}

}  // namespace
}  // namespace tavik
