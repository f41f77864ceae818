#pragma once
// The rule for offering a weight reading from a health store in place of
// the profile's weight.
#include <optional>

namespace tavik {

struct HealthRide {
  // The reading to the nearest 0.1 kg when it is inside `range` (both ends
  // included), at least `step` from the profile's weight, at most `within`
  // days old and at most an hour ahead of now; times in seconds since 1970.
  static std::optional<double> weightOffer(double profileKg, double healthKg, double measured, double now,
                                           double within, double step, double rangeLow, double rangeHigh);
};

}  // namespace tavik
