// The calendar's clock, map lists, laps from distances, series codes and the
// weekly series table.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/EventCalendar.h"
#include "TavikCore/Race/SeriesTable.h"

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

}  // namespace
}  // namespace tavik
