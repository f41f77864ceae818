#pragma once
#include <optional>

namespace tavik {

// One sample from a trainer or sensor. An absent field means the sample does
// not say; it is never read as zero.
struct BikeData {
  std::optional<double> power{};      // watts
  std::optional<double> cadence{};    // revolutions per minute
  std::optional<double> speedKph{};   // kilometres per hour
  std::optional<double> heartRate{};  // beats per minute
  std::optional<double> distance{};   // metres

  bool operator==(const BikeData&) const = default;
};

// Watts a trainer supports, both bounds included.
struct PowerRange {
  int lower = 0;
  int upper = 0;

  bool contains(int watts) const { return watts >= lower && watts <= upper; }
  int clamp(int watts) const { return watts < lower ? lower : watts > upper ? upper : watts; }
  bool operator==(const PowerRange&) const = default;
};

}  // namespace tavik
