#pragma once
// Measures taken from a ride's heart-rate trace: zones, time in zones, the
// aerobic drift of a steady ride and the recovery after an effort.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavik {

struct HeartTrace {
  // Lower bound of zones 1 to 5 as shares of the maximum heart rate.
  static constexpr std::array<double, 5> zoneFloors{0, 0.6, 0.7, 0.8, 0.9};

  using Samples = std::vector<std::optional<std::int64_t>>;  // bpm a second; none without a reading

  static int zone(double rate, double maxHR);
  static std::array<double, 5> zoneSeconds(const Samples& heart, double maxHR);
  // Percent fall in power per beat from the first half to the second, after
  // a tenth of warm-up; none under twenty minutes of paired readings.
  static std::optional<double> drift(const std::vector<std::int64_t>& power, const Samples& heart);
  static bool isSteady(double avgPower, double normalizedPower);
  // The peak around the effort's end against the first reading `after` seconds later.
  static std::optional<double> recovery(const std::vector<double>& times, const Samples& heart, double end,
                                        double after);
};

}  // namespace tavik
