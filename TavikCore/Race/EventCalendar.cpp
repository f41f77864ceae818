#include "TavikCore/Race/EventCalendar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Library/MapLibrary.h"

namespace tavik {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

struct Civil {
  std::int64_t year, month, day;
};

// The proleptic Gregorian date of a count of days since 1970-01-01.
Civil civil(std::int64_t days) {
  days += 719468;
  const std::int64_t era = floorDiv(days, 146097);
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {yoe + era * 400 + (m <= 2), m, d};
}

std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2;
  const std::int64_t era = floorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::int64_t dayOf(double moment) {
  return static_cast<std::int64_t>(std::floor(moment / 86400));
}

std::vector<std::string> multiplayerOnly(const std::vector<std::string>& ids) {
  std::vector<std::string> out;
  std::copy_if(ids.begin(), ids.end(), std::back_inserter(out),
               [](const std::string& id) { return MapLibrary::isMultiplayer(id); });
  return out;
}

void addMissing(std::vector<std::string>& list, const std::vector<std::string>& more) {
  for (const auto& id : more)
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}

}  // namespace

EventCalendar::Slot EventCalendar::slotOf(double moment) {
  const auto n = static_cast<std::int64_t>(std::floor(moment / slot));
  return {n, floorDiv(n, 8), n - floorDiv(n, 8) * 8};
}

std::vector<std::string> EventCalendar::tourZaza() {
  return BuiltInPacks::index().calendarTour;
}

std::vector<std::string> EventCalendar::homeZaza() {
  auto home = multiplayerOnly(BuiltInPacks::index().calendarHome);
  if (!home.empty()) return home;
  const auto& ids = MapLibrary::multiplayerIDs();
  return {ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(ids.size(), 2))};
}

std::vector<std::string> EventCalendar::touring() {
  auto tour = multiplayerOnly(BuiltInPacks::index().calendarTour);
  return tour.empty() ? MapLibrary::multiplayerIDs() : tour;
}

std::vector<std::string> EventCalendar::zaza() {
  auto all = homeZaza();
  addMissing(all, touring());
  addMissing(all, MapLibrary::multiplayerIDs());
  return all;
}

EventSpec EventCalendar::race(RideMode mode, const std::string& map, double km, double start) {
  double lap = 10000;
  if (auto design = MapLibrary::find(map)) lap = MapLap::of(*design)->length();
  const double rounded = std::round(km * 1000 / lap);
  const std::int64_t r =
      std::isfinite(rounded) ? static_cast<std::int64_t>(std::clamp(rounded, -1e9, 1e9)) : 1;
  std::int64_t laps = mode == RideMode::crit && lap < 5000 && r < 6 ? 5 : std::max<std::int64_t>(1, r);
  if (mode == RideMode::elimination && laps < 3) laps = 2;
  EventSpec event;
  event.mode = mode;
  event.mapID = map;
  event.laps = laps;
  event.start = start;
  return event;
}

EventSpec EventCalendar::social(RideMode mode, const std::string& map, std::int64_t minutes, double start) {
  EventSpec event;
  event.mode = mode;
  event.mapID = map;
  event.minutes = minutes;
  event.start = start;
  return event;
}

std::string EventCalendar::series(double moment) {
  const std::int64_t day = dayOf(moment);
  const std::int64_t weekday =
      day + 3 - floorDiv(day + 3, 7) * 7 + 1;  // ISO: Monday 1 ... Sunday 7 (1970-01-01 a Thursday)
  const std::int64_t thursday = day + 4 - weekday;
  const std::int64_t year = civil(thursday).year;
  const std::int64_t week = (thursday - daysFromCivil(year, 1, 1)) / 7 + 1;
  char text[32];
  std::snprintf(text, sizeof text, "%04lld-W%02lld", static_cast<long long>(year),
                static_cast<long long>(week));
  return text;
}

bool EventCalendar::isSeriesSlot(double moment) {
  const auto seconds = static_cast<std::int64_t>(std::floor(moment));
  const std::int64_t ofDay = seconds - floorDiv(seconds, 86400) * 86400;
  return ofDay / 60 == 19 * 60;
}

bool EventCalendar::isRecentSeries(const std::string& code, double now, std::int64_t weeks) {
  for (std::int64_t i = -1; i <= weeks; ++i)
    if (series(now - static_cast<double>(i) * 7 * 86400) == code) return true;
  return false;
}

}  // namespace tavik
