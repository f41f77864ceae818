#include "TavikCore/Racing/Drafting.h"

#include <algorithm>
#include <cmath>

namespace tavik {

namespace {
// Share of air drag saved `gap` metres behind a rider: full up to 1.5 m, none at the reach.
double saving(double gap, double reach) {
  return Drafting::maxSaving * (1 - std::max((gap - 1.5) / (reach - 1.5), 0.0));
}
}  // namespace

double Drafting::factor(double gap, double reach) {
  if (gap <= 0.3 || gap >= reach) return 1;
  return 1 - saving(gap, reach);
}

double Drafting::drag(const std::string& id, double distance, const std::vector<RiderPosition>& riders,
                      double reach, double boost) {
  double best = 1;
  for (const auto& rider : riders) {
    if (rider.id == id) continue;
    const double gap = rider.distance - distance;
    if (gap > 0.3 && gap < reach) best = std::min(best, 1 - saving(gap, reach) * boost);
  }
  return std::max(best, 0.45);
}

}  // namespace tavik
