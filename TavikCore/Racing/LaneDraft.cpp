#include "TavikCore/Racing/LaneDraft.h"

#include <algorithm>

#include "TavikCore/Racing/Drafting.h"

namespace tavik {

int LaneDraft::pocket(int lane, double crosswind) {
  if (crosswind > 4) return std::max(lane - 1, lowestLane);
  if (crosswind < -4) return std::min(lane + 1, highestLane);
  return lane;
}

double LaneDraft::drag(double s, int lane, const std::vector<Position>& others, double crosswind,
                       std::optional<double> lapLength) {
  double best = 1;
  for (const auto& other : others) {
    if (pocket(other.lane, crosswind) != lane) continue;
    double gap = other.s - s;
    if (lapLength && *lapLength > 0) {
      if (gap < -*lapLength / 2) gap += *lapLength;
      if (gap > *lapLength / 2) gap -= *lapLength;
    }
    best = std::min(best, Drafting::factor(gap, 9));
  }
  return best;
}

}  // namespace tavik
