#include "TavikApp/RideEngine/RideStats.h"

#include <algorithm>
#include <cmath>

namespace tavik {

void RideStats::addSecond(double power, double cadence, std::optional<double> heartRate) {
  ++seconds;
  energy += power;
  powerSum_ += power;
  maxPower = std::max(maxPower, power);
  if (cadence > 0) {
    cadenceSum_ += cadence;
    ++cadenceCount_;
  }
  if (heartRate && *heartRate > 0) {
    hrSum_ += *heartRate;
    ++hrCount_;
    maxHR = std::max(maxHR, *heartRate);
  }
  if (windowCount_ == rollingSeconds) {
    windowSum_ -= window_[windowStart_];
    window_[windowStart_] = power;
    windowStart_ = (windowStart_ + 1) % rollingSeconds;
  } else {
    window_[(windowStart_ + windowCount_) % rollingSeconds] = power;
    ++windowCount_;
  }
  windowSum_ += power;
  if (windowCount_ == rollingSeconds) {
    np4Sum_ += std::pow(windowSum_ / static_cast<double>(rollingSeconds), 4);
    ++npCount_;
  }
}

double RideStats::normalizedPower() const {
  if (npCount_ > 0) return std::pow(np4Sum_ / static_cast<double>(npCount_), 0.25);
  return avgPower();
}

std::optional<double> RideStats::avgHR() const {
  if (hrCount_ < 1) return std::nullopt;
  return hrSum_ / static_cast<double>(hrCount_);
}

double RideStats::tss(double ftp) const {
  if (!(ftp > 0)) return 0;
  double np = normalizedPower();
  return static_cast<double>(seconds) * np * (np / ftp) / (ftp * 3600) * 100;
}

}  // namespace tavik
