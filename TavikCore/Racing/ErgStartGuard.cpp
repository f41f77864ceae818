#include "TavikCore/Racing/ErgStartGuard.h"

#include <algorithm>
#include <cmath>

namespace tavik {

int ErgStartGuard::watts(int target, double cadence, std::optional<double> power, double now) {
  const bool looksStopped =
      cadence < stoppedRPM && (!power || *power < std::max(0.3 * target, static_cast<double>(rest)));
  if (looksStopped) {
    if (!under) under = now;
    if (now - *under >= stopDelay) {
      stopped = true;
      resumedAt.reset();
      return std::min(target, rest);
    }
    if (stopped) return std::min(target, rest);
  } else {
    under.reset();
    if (stopped) {
      stopped = false;
      resumedAt = now;
    }
  }
  if (!resumedAt) return target;
  const double t = (now - *resumedAt) / restartSeconds;
  if (t >= 1) {
    resumedAt.reset();
    return target;
  }
  const double ramp = std::round(rest + t * std::max(target - rest, 0));
  return std::min(target, static_cast<int>(ramp));
}

}  // namespace tavik
