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

}  // namespace tavik
