#pragma once
// Running statistics of a ride over whole seconds: energy, maxima, averages,
// normalised power and training stress. Fed one second at a time, so every
// value is ready at any moment without rescanning the ride.
#include <array>
#include <cstdint>
#include <optional>

namespace tavik {

struct RideStats {
  std::int64_t seconds = 0;
  double energy = 0;  // joules: one watt for one second is one joule
  double maxPower = 0;
  double maxHR = 0;  // among the seconds that had a heart rate above 0

  void addSecond(double power, double cadence, std::optional<double> heartRate);

  double avgPower() const { return seconds > 0 ? powerSum_ / static_cast<double>(seconds) : 0; }
  // The fourth-power mean of the 30-second rolling average, once 30 seconds are in.
  double normalizedPower() const;
  double avgCadence() const {
    return cadenceCount_ >= 1 ? cadenceSum_ / static_cast<double>(cadenceCount_) : 0;
  }
  std::optional<double> avgHR() const;
  double tss(double ftp) const;
  double intensityFactor(double ftp) const { return ftp > 0 ? normalizedPower() / ftp : 0; }

  friend bool operator==(const RideStats&, const RideStats&) = default;

 private:
  static constexpr std::size_t rollingSeconds = 30;

  double powerSum_ = 0;
  double cadenceSum_ = 0;
  std::int64_t cadenceCount_ = 0;
  double hrSum_ = 0;
  std::int64_t hrCount_ = 0;
  // The last 30 one-second powers as a ring: `windowCount_` of them, the
  // oldest at `windowStart_`.
  std::array<double, rollingSeconds> window_{};
  std::size_t windowStart_ = 0;
  std::size_t windowCount_ = 0;
  double windowSum_ = 0;
  double np4Sum_ = 0;
  std::int64_t npCount_ = 0;
};

}  // namespace tavik
