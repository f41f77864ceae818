#pragma once
// Seven power zones by share of threshold power and five heart-rate zones by
// share of the maximum heart rate: names, bounds, a rider's ranges in whole
// watts or beats, and the seconds a ride spent in each.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Racing/HeartTrace.h"

namespace tavik {

enum class PowerZone { z1 = 1, z2, z3, z4, z5, z6, z7 };
enum class HeartZone { z1 = 1, z2, z3, z4, z5 };

struct PowerZones {
  static constexpr std::array<PowerZone, 7> allCases{PowerZone::z1, PowerZone::z2, PowerZone::z3,
                                                     PowerZone::z4, PowerZone::z5, PowerZone::z6,
                                                     PowerZone::z7};
  static constexpr std::array<double, 7> floors{0, 0.56, 0.76, 0.91, 1.06, 1.21, 1.51};

  static std::optional<PowerZone> fromRaw(std::int64_t raw);
  static double floor(PowerZone zone);
  static std::optional<double> ceiling(PowerZone zone);
  static std::string title(PowerZone zone);
  // A share that is not a number is z1.
  static PowerZone of(double fraction);
  static PowerZone of(double watts, double ftp);
  // Whole watts: the lower bound and, below z7, the upper bound.
  static std::pair<std::int64_t, std::optional<std::int64_t>> watts(PowerZone zone, double ftp);
  // Every sample counts, a stopped pedal in z1; seven zeros without a threshold.
  static std::array<double, 7> seconds(const std::vector<double>& power, double ftp);
};

struct HeartZones {
  static constexpr std::array<HeartZone, 5> allCases{HeartZone::z1, HeartZone::z2, HeartZone::z3,
                                                     HeartZone::z4, HeartZone::z5};
  static constexpr std::array<double, 5> floors{0, 0.6, 0.7, 0.8, 0.9};

  static std::optional<HeartZone> fromRaw(std::int64_t raw);
  static double floor(HeartZone zone);
  static std::optional<double> ceiling(HeartZone zone);
  static double typicalPower(HeartZone zone);
  static std::string title(HeartZone zone);
  static HeartZone of(double bpm, double maxHR);
  // Whole beats, never an empty range.
  static std::pair<std::int64_t, std::int64_t> bpm(HeartZone zone, double maxHR);
  static std::array<double, 5> seconds(const HeartTrace::Samples& heart, double maxHR);
};

}  // namespace tavik
