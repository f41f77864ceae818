#pragma once
// The short texts screens show for ride numbers, and the English spoken forms
// the coach and computer riders say. Numbers, clock times and ordinals use the
// chosen language's locale once a language has been chosen and plain ASCII
// before; dates and byte counts use the device's locale until then.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "TavikCore/Settings/Localizer.h"
#include "TavikCore/Settings/Units.h"

namespace tavik {

struct Format {
  using Date = std::chrono::system_clock::time_point;
  enum class DateStyle { omitted, numeric, abbreviated, long_, complete };
  enum class TimeStyle { omitted, shortened, standard, complete };
  // A date format given by the fields it shows, as an ICU skeleton ("yMMMd", "EEEEjmm").
  struct DateFormatStyle {
    std::string skeleton;
  };

  // Every function reads the language from `localizer`; the shared one unless a test passes its own.
  // A value that is not finite shows as 0; decimals below 0 count as 0 (and above 999 as 999).
  static std::string number(double value, int decimals, Localizer& localizer = Localizer::shared());
  static std::string integer(std::int64_t value, Localizer& localizer = Localizer::shared());

  // "12:34" or "1:02:03"; a value that is not finite, or 1e9 s and more, is "0:00".
  static std::string clock(double seconds, Localizer& localizer = Localizer::shared());
  // "+1:05", "−12s" (with a minus sign, U+2212).
  static std::string gap(double seconds, Localizer& localizer = Localizer::shared());
  static std::string bytes(std::int64_t count, Localizer& localizer = Localizer::shared());

  static std::string distance(double metres, Units units, int decimals,
                              Localizer& localizer = Localizer::shared());
  static std::string distanceUnit(Units units, Localizer& localizer = Localizer::shared());
  static std::string shortDistance(double metres, Units units, Localizer& localizer = Localizer::shared());
  static std::string speed(double metresPerSecond, Units units, Localizer& localizer = Localizer::shared());
  static std::string speedUnit(Units units, Localizer& localizer = Localizer::shared());
  static std::string elevation(double metres, Units units, Localizer& localizer = Localizer::shared());

  static std::string date(Date date, DateStyle dateStyle, TimeStyle timeStyle,
                          Localizer& localizer = Localizer::shared());
  static std::string date(Date date, const DateFormatStyle& style,
                          Localizer& localizer = Localizer::shared());
  // "yesterday", "in 3 hours", relative to `now`.
  static std::string relative(Date date, Localizer& localizer = Localizer::shared(),
                              Date now = std::chrono::system_clock::now());

  static std::string spokenSeconds(double seconds);
  static std::string spokenDistance(double metres, Units units);

  static std::string ordinal(std::int64_t number, Localizer& localizer = Localizer::shared());
  static std::string englishOrdinal(std::int64_t number);

 private:
  static std::string twoDigits(std::int64_t value, const std::optional<std::string>& locale);
  static std::string integerIn(std::int64_t value, const std::optional<std::string>& locale);
  static std::string numberIn(double value, int decimals, const std::optional<std::string>& locale);
};

}  // namespace tavik
