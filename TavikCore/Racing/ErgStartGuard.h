#pragma once
// Eases an ERG target while the rider stands still, so that a trainer does
// not hold a stopped rider at full resistance, and ramps it back over 6 s
// when pedalling resumes.
#include <algorithm>
#include <cmath>
#include <optional>

namespace tavik {

struct ErgStartGuard {
  bool stopped = false;
  std::optional<double> under;      // since when the rider has looked stopped
  std::optional<double> resumedAt;  // when pedalling resumed

  // The watts to send for a target, given the cadence (rpm), the power if
  // known (W) and the time (s).
  int watts(int target, double cadence, std::optional<double> power, double now) {
    bool looksStopped = cadence < 25 && (!power || *power < std::max(0.3 * target, 40.0));
    if (looksStopped) {
      if (!under) under = now;
      if (now - *under >= 1) stopped = true;
      if (stopped) return std::min(target, 40);
    } else {
      under.reset();
      if (stopped) {
        stopped = false;
        resumedAt = now;
      }
    }
    if (resumedAt && now - *resumedAt < 6) {
      double elapsed = now - *resumedAt;
      double ramp = 40 + elapsed / 6 * std::max(target - 40, 0);
      return std::min(target, static_cast<int>(std::round(ramp)));
    }
    return target;
  }
};

}  // namespace tavik
