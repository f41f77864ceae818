#pragma once
// Eases an ERG target while the rider stands still, so that a trainer does
// not hold a stopped rider at full resistance, and ramps it back over 6 s
// when pedalling resumes.
#include <optional>

namespace tavik {

struct ErgStartGuard {
  static constexpr double stoppedRPM = 25.0;
  static constexpr double stopDelay = 1.0;
  static constexpr int rest = 40;
  static constexpr double restartSeconds = 6.0;

  bool stopped = false;
  std::optional<double> under;      // since when the rider has looked stopped
  std::optional<double> resumedAt;  // when pedalling resumed, while the ramp runs

  // The watts to send for a target, given the cadence (rpm), the power if
  // known (W) and the time (s).
  int watts(int target, double cadence, std::optional<double> power, double now);
};

}  // namespace tavik
