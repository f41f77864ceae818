#pragma once
// Shelter behind other riders: the multiplier on one rider's air drag.
#include <optional>
#include <string>
#include <vector>

namespace tavik {

struct RiderPosition {
  std::string id;
  double distance = 0;  // metres along the course
  double speed = 0;     // metres per second; carried for callers
};

struct Drafting {
  static constexpr double maxSaving = 0.32;

  // The multiplier behind one rider `gap` metres ahead, 0.68 to 1.
  static double factor(double gap, double reach);
  // The single best shelter among `riders` (the asking rider's own entry is
  // skipped), with the saving scaled by `boost`; never below 0.45.
  static double drag(const std::string& id, double distance, const std::vector<RiderPosition>& riders,
                     double reach, double boost);
};

// Eases an ERG target off while the rider has stopped pedalling and ramps it
// back over a few seconds once they pedal again.
struct ErgStartGuard {
  static constexpr double stoppedRPM = 25.0;
  static constexpr double stopDelay = 1.0;
  static constexpr int rest = 40;
  static constexpr double restartSeconds = 6.0;

  bool stopped = false;
  std::optional<double> under;      // since when the rider has looked stopped
  std::optional<double> resumedAt;  // when pedalling resumed, while the ramp runs

  int watts(int target, double cadence, std::optional<double> power, double now);
};

}  // namespace tavik
