#pragma once
// Days, dates and weekdays of the proleptic Gregorian calendar in UTC, in
// plain integer arithmetic, so every device reads the same date from a moment.
#include <cmath>
#include <cstdint>

namespace tavik {

struct UtcClock {
  struct Date {
    std::int64_t year = 1970;
    std::int64_t month = 1;  // 1 to 12
    std::int64_t day = 1;    // 1 to 31
    friend bool operator==(const Date&, const Date&) = default;
  };

  static constexpr double dayLength = 86400;

  static constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
  }
  static constexpr std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

  // The date of a count of days since 1970-01-01.
  static constexpr Date date(std::int64_t days) {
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

  // Days since 1970-01-01 of a date; months outside 1 to 12 are not carried.
  static constexpr std::int64_t days(std::int64_t y, std::int64_t m, std::int64_t d) {
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
  }

  // 1 for Sunday up to 7 for Saturday (1970-01-01 was a Thursday).
  static constexpr std::int64_t weekday(std::int64_t days) { return floorMod(days + 4, 7) + 1; }
  // Monday 1 up to Sunday 7.
  static constexpr std::int64_t isoWeekday(std::int64_t days) { return floorMod(days + 3, 7) + 1; }

  // The day a moment falls on; moments beyond a few million years are held there.
  static std::int64_t dayOf(double moment) {
    const double d = std::floor(moment / dayLength);
    if (!(d > -1e9)) return -1'000'000'000;
    if (d > 1e9) return 1'000'000'000;
    return static_cast<std::int64_t>(d);
  }
  // Whole seconds since 1970, held within the same range.
  static std::int64_t secondsOf(double moment) {
    const double s = std::floor(moment);
    if (!(s > -8e13)) return -80'000'000'000'000;
    if (s > 8e13) return 80'000'000'000'000;
    return static_cast<std::int64_t>(s);
  }

  struct IsoWeek {
    std::int64_t year = 0;
    std::int64_t week = 0;
  };
  static constexpr IsoWeek isoWeek(std::int64_t days) {
    const std::int64_t thursday = days + 4 - isoWeekday(days);
    const std::int64_t year = date(thursday).year;
    return {year, (thursday - UtcClock::days(year, 1, 1)) / 7 + 1};
  }
};

}  // namespace tavik
