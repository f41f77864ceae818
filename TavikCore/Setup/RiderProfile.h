#pragma once
// Who rides: name, threshold power, weight, maximum heart rate, birth year
// and gender.
#include <cstdint>
#include <optional>
#include <string>

#include "TavikCore/Racing/AgeBand.h"
#include "TavikCore/Racing/RiderGender.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct RiderProfile {
  struct YearRange {
    std::int64_t lower = 0;
    std::int64_t upper = 0;
    bool contains(std::int64_t year) const { return year >= lower && year <= upper; }
    friend bool operator==(const YearRange&, const YearRange&) = default;
  };

  std::string name;
  double ftp = 250;
  double weightKg = 80;
  double maxHR = 185;
  std::optional<std::int64_t> birthYear;
  std::optional<RiderGender> gender;

  // The rider with a 9 kg bicycle.
  double systemMass() const { return weightKg + 9; }
  // A weight below 1 kg counts as 1 kg.
  double wattsPerKg() const { return ftp / (weightKg > 1 ? weightKg : 1.0); }

  // This year in the Gregorian calendar and the local time zone.
  static std::int64_t currentYear();
  // 1920 through year - 10; callers pass a year from 1930 on.
  static YearRange birthYears(std::int64_t year);
  std::optional<std::int64_t> racingAge(std::int64_t year) const;
  std::optional<AgeBand> ageBand(std::int64_t year) const;

  JSONValue toJSON() const;
  // Every member falls back to its default on its own; fails only when the
  // value is not an object. A birth year outside birthYears(year) is dropped.
  static RiderProfile fromJSON(const JSONValue& json, const std::string& path = "",
                               std::int64_t year = currentYear());

  friend bool operator==(const RiderProfile&, const RiderProfile&) = default;
};

}  // namespace tavik
