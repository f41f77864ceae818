#include "TavikCore/Race/EventCalendar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Courses/LockedBox.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/UtcClock.h"
#include "TavikCore/Race/Worlds.h"

namespace tavik {

namespace {

double lapLength(const std::string& map) {
  if (auto design = MapLibrary::find(map)) return MapLap::of(*design)->length();
  return 10000;
}

// Entry i of a list taken round and round; the empty text for an empty list.
std::string pick(const std::vector<std::string>& list, std::int64_t i) {
  if (list.empty()) return {};
  return list[static_cast<std::size_t>(UtcClock::floorMod(i, static_cast<std::int64_t>(list.size())))];
}

LockedBox<std::vector<SpecialEvent>>& specialsBox() {
  static LockedBox<std::vector<SpecialEvent>> box{{}};
  return box;
}

struct PlannedRace {
  RideMode mode;
  double km;
};

EventSpec workoutRide(const std::string& map, std::int64_t block, double start) {
  static constexpr std::array<IntervalStyle, 6> rotation{IntervalStyle::sweetSpot,  IntervalStyle::threshold,
                                                         IntervalStyle::overUnders, IntervalStyle::vo2,
                                                         IntervalStyle::tempo,      IntervalStyle::pyramid};
  EventSpec event = EventCalendar::social(RideMode::groupWorkout, map, 45, start);
  event.workout = rotation[static_cast<std::size_t>(UtcClock::floorMod(block, 6))];
  return event;
}

EventSpec midBlockRace(const std::string& map, std::int64_t block, double start) {
  static constexpr std::array<PlannedRace, 3> races{
      {{RideMode::points, 24}, {RideMode::elimination, 18}, {RideMode::timeTrial, 16}}};
  const PlannedRace& leg = races[static_cast<std::size_t>(UtcClock::floorMod(block, 3))];
  return EventCalendar::race(leg.mode, map, leg.km, start);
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
  const std::int64_t n = UtcClock::floorDiv(UtcClock::secondsOf(moment), 1800);
  return {n, UtcClock::floorDiv(n, 8), UtcClock::floorMod(n, 8)};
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
  const double lap = lapLength(map);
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
  const auto week = UtcClock::isoWeek(UtcClock::dayOf(moment));
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-W%02lld", static_cast<long long>(week.year),
                static_cast<long long>(week.week));
  return text;
}

bool EventCalendar::isSeriesSlot(double moment) {
  const std::int64_t ofDay = UtcClock::floorMod(UtcClock::secondsOf(moment), 86400);
  return ofDay / 60 == 19 * 60;
}

bool EventCalendar::isRecentSeries(const std::string& code, double now, std::int64_t weeks) {
  for (std::int64_t i = -1; i <= weeks; ++i)
    if (series(now - static_cast<double>(i) * 7 * 86400) == code) return true;
  return false;
}

std::vector<EventSpec> EventCalendar::events(double around, std::int64_t before, std::int64_t after) {
  const std::int64_t s = slotOf(around).number;
  std::vector<EventSpec> out;
  for (std::int64_t n = s - before; n <= s + after; ++n) out.push_back(event(n));
  return out;
}

EventSpec EventCalendar::event(std::int64_t slotNumber) {
  if (auto found = special(static_cast<double>(slotNumber) * slot)) return *found;
  return regular(slotNumber);
}

EventSpec EventCalendar::regular(std::int64_t slotNumber) {
  const double start = static_cast<double>(slotNumber) * slot;
  if (Worlds::isSlot(start)) return Worlds::event(start);
  if (isSeriesSlot(start)) return seriesStage(start);
  const Slot at = slotOf(start);
  const std::int64_t block = at.block;
  const auto home = homeZaza();
  switch (at.position) {
    case 0:
      return race(RideMode::scratch, pick(home, block), 20, start);
    case 1:
      return social(RideMode::groupRide, tourStop(block, 0).map, 45, start);
    case 2:
      return tourRace(tourStop(block, 0), start);
    case 3:
      return workoutRide(pick(home, block + 1), block, start);
    case 4:
      return midBlockRace(pick(home, block + 1), block, start);
    case 5:
      return social(RideMode::groupRide, tourStop(block, 1).map, 60, start);
    case 6:
      return tourRace(tourStop(block, 1), start);
    default:
      return race(RideMode::chase, pick(home, block), 16, start);
  }
}

double EventCalendar::nextRaceStart(double after) {
  const std::int64_t s = slotOf(after).number;
  for (std::int64_t n = s + 1; n <= s + 48; ++n) {
    const EventSpec next = event(n);
    if (RideModes::isRace(next.mode) && next.start > after) return next.start;
  }
  return static_cast<double>(s + 1) * slot;
}

bool EventSpec::allowsHeat(double now) const {
  return RideModes::isRace(mode) && !isPrivate && !isHeat() && !waitFor && now >= raceStart() + joinsUntil &&
         now < EventCalendar::nextRaceStart(start);
}

std::vector<EventSpec> EventCalendar::heats(const EventSpec& event, double now, std::int64_t minutes) {
  std::vector<EventSpec> out;
  if (minutes <= 0 || !event.allowsHeat(now)) return out;
  const double first = std::ceil(now / 60) * 60;
  for (std::int64_t i = 0; i < minutes; ++i) out.push_back(event.heat(first + 60 * static_cast<double>(i)));
  return out;
}

EventSpec EventCalendar::seriesStage(double moment) {
  static constexpr std::array<PlannedRace, 7> stages{{{RideMode::scratch, 25},
                                                      {RideMode::crit, 22},
                                                      {RideMode::points, 38},
                                                      {RideMode::elimination, 33},
                                                      {RideMode::chase, 25},
                                                      {RideMode::timeTrial, 22},
                                                      {RideMode::scratch, 44}}};
  static constexpr std::array<bool, 7> onMapB{true, false, true, false, true, false, false};
  const std::int64_t stage = UtcClock::isoWeekday(UtcClock::dayOf(moment));
  const auto home = homeZaza();
  const std::string mapA = pick(home, 0);
  const std::string mapB = home.size() >= 2 ? home[1] : mapA;
  const auto i = static_cast<std::size_t>(stage - 1);
  EventSpec event = race(stages[i].mode, onMapB[i] ? mapB : mapA, stages[i].km, moment);
  event.series = series(moment);
  event.stage = stage;
  return event;
}

EventCalendar::TourStop EventCalendar::tourStop(std::int64_t block, std::int64_t part) {
  const auto maps = touring();
  if (maps.empty()) return {};
  const auto m = static_cast<std::int64_t>(maps.size());
  const std::int64_t c = 2 * block + part;
  return {pick(maps, c), UtcClock::floorDiv(c, m)};
}

EventSpec EventCalendar::tourRace(const TourStop& stop, double start) {
  const auto design = MapLibrary::find(stop.map);
  if (!design) return race(RideMode::scratch, stop.map, 20, start);
  const auto lap = MapLap::of(*design);
  if (summitRise(*lap) >= hillClimbRise) {
    EventSpec climb;
    climb.mode = RideMode::hillClimb;
    climb.mapID = stop.map;
    climb.laps = 1;
    climb.start = start;
    return climb;
  }
  using M = RideMode;
  static const std::vector<PlannedRace> shortLap{{M::crit, 25}, {M::points, 24}, {M::elimination, 18}};
  static const std::vector<PlannedRace> midLap{
      {M::points, 24}, {M::timeTrial, 16}, {M::elimination, 18}, {M::scratch, 20}};
  static const std::vector<PlannedRace> longLap{{M::points, 24}, {M::timeTrial, 16}, {M::scratch, 20}};
  const double length = lap->length();
  const auto& row = length < 6500 ? shortLap : length <= 10000 ? midLap : longLap;
  const PlannedRace& leg =
      row[static_cast<std::size_t>(UtcClock::floorMod(stop.round, static_cast<std::int64_t>(row.size())))];
  return race(leg.mode, stop.map, leg.km, start);
}

double EventCalendar::summitRise(const MapLap& lap) {
  const auto& segments = lap.segments();
  const auto summit = std::find_if(segments.begin(), segments.end(),
                                   [](const RaceSegment& s) { return s.kind == RaceSegment::Kind::kom; });
  if (summit == segments.end()) return 0;
  const double end = summit->end;
  double covered = 0, rise = 0;
  for (const Segment& piece : lap.course().segments) {
    if (covered < end) rise += piece.grade / 100 * std::min(end - covered, piece.length);
    covered += piece.length;
  }
  return rise;
}

std::vector<SpecialEvent> EventCalendar::specials() {
  return specialsBox().withLock([](const std::vector<SpecialEvent>& list) { return list; });
}

void EventCalendar::setSpecials(std::vector<SpecialEvent> specials) {
  specialsBox().withLock([&](std::vector<SpecialEvent>& list) { list = std::move(specials); });
}

std::optional<EventSpec> EventCalendar::special(double at) {
  if (Worlds::isSlot(at)) return std::nullopt;
  const auto list = specials();
  const auto found =
      std::find_if(list.begin(), list.end(), [&](const SpecialEvent& s) { return s.start == at; });
  if (found == list.end()) return std::nullopt;
  const auto resolved = found->resolved();
  if (!resolved) return std::nullopt;
  return resolved->event();
}

std::vector<EventSpec> EventCalendar::upcomingSpecials(double after, double within) {
  std::vector<EventSpec> out;
  for (const SpecialEvent& special : specials()) {
    const auto date = UtcClock::date(UtcClock::dayOf(special.start));
    if (!(special.start - after < within) || special.start == Worlds::start(date.year, date.month)) continue;
    const auto resolved = special.resolved();
    if (!resolved) continue;
    EventSpec event = resolved->event();
    if (event.start + static_cast<double>(std::max<std::int64_t>(event.minutes, 40)) * 60 > after)
      out.push_back(std::move(event));
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const EventSpec& x, const EventSpec& y) { return x.start < y.start; });
  return out;
}

}  // namespace tavik
