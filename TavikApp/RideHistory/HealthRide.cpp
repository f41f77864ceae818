#include "TavikApp/RideHistory/HealthRide.h"

#include <cmath>

namespace tavik {

std::optional<double> HealthRide::weightOffer(double profileKg, double healthKg, double measured, double now,
                                              double within, double step, double rangeLow, double rangeHigh) {
  if (!std::isfinite(profileKg) || !std::isfinite(healthKg)) return std::nullopt;
  const double candidate = std::round(healthKg * 10) / 10;
  if (candidate < rangeLow || candidate > rangeHigh) return std::nullopt;
  // A hair of slack: 72.4 − 72.1 is three tenths, though not quite in binary.
  if (std::abs(candidate - profileKg) + 1e-9 < step) return std::nullopt;
  const double age = now - measured;
  if (!(age <= within * 86'400 && age >= -3'600)) return std::nullopt;
  return candidate;
}

}  // namespace tavik
