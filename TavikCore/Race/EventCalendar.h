#pragma once
// The common ground of the public race calendar: half-hour slots in UTC, the
// maps it races on, laps from a distance, and the codes of the weekly series.
// Every device derives the same values from the clock and the installed maps.
#include <cstdint>
#include <string>
#include <vector>

#include "TavikCore/Race/EventSpec.h"

namespace tavik {

struct EventCalendar {
  static constexpr double slot = 1800;  // seconds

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
};

}  // namespace tavik
