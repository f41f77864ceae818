#pragma once
// The public race calendar, computed rather than fetched: every device derives
// the same events from the clock, the installed maps and the special events
// it was given, so riders meet in the same races without a server. Time is
// cut into half-hour UTC slots, and every slot holds exactly one event.
#include <cstdint>
#include <string>
#include <vector>

#include "TavikCore/Race/EventSpec.h"
#include "TavikCore/Race/SpecialEvent.h"

namespace tavik {

class MapLap;

struct EventCalendar {
  static constexpr double slot = 1800;  // seconds
  // The rise that makes a tour stop a hill climb, in metres.
  static constexpr double hillClimbRise = 200;

  struct Slot {
    std::int64_t number = 0;    // slots since 1970-01-01 00:00 UTC
    std::int64_t block = 0;     // four-hour block
    std::int64_t position = 0;  // 0 to 7 within the block
  };
  static Slot slotOf(double moment);

  static std::vector<std::string> tourZaza();
  static std::vector<std::string> homeZaza();
  static std::vector<std::string> touring();
  static std::vector<std::string> zaza();

  // A public race whose laps come from the distance.
  static EventSpec race(RideMode mode, const std::string& map, double km, double start);
  static EventSpec social(RideMode mode, const std::string& map, std::int64_t minutes, double start);

  // "%04d-W%02d" of the ISO week (UTC) holding the moment.
  static std::string series(double moment);
  // 19:00 UTC, any day; seconds are not looked at.
  static bool isSeriesSlot(double moment);
  // Next week's, this week's or one of the `weeks` before.
  static bool isRecentSeries(const std::string& code, double now, std::int64_t weeks);

  // The events of the slots from (slot of the moment − before) to (+ after).
  static std::vector<EventSpec> events(double around, std::int64_t before, std::int64_t after);
  // The special starting in the slot, else the regular event.
  static EventSpec event(std::int64_t slot);
  static EventSpec regular(std::int64_t slot);
  static double nextRaceStart(double after);
  // One heat a minute for `minutes` minutes, from the next whole minute.
  static std::vector<EventSpec> heats(const EventSpec& event, double now, std::int64_t minutes);

  // The weekly series' stage starting at the moment (stage = ISO weekday).
  static EventSpec seriesStage(double moment);
  struct TourStop {
    std::string map;
    std::int64_t round = 0;
    friend bool operator==(const TourStop&, const TourStop&) = default;
  };
  static TourStop tourStop(std::int64_t block, std::int64_t part);
  static EventSpec tourRace(const TourStop& stop, double start);
  // Metres gained from the lap's start to the end of its first summit.
  static double summitRise(const MapLap& lap);

  // The special events the calendar knows; replaced whole, read as a snapshot.
  static std::vector<SpecialEvent> specials();
  static void setSpecials(std::vector<SpecialEvent> specials);
  static std::optional<EventSpec> special(double at);
  // Specials starting within `within` seconds that have not ended, by start.
  static std::vector<EventSpec> upcomingSpecials(double after, double within);
};

}  // namespace tavik
