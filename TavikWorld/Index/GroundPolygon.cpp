#include "TavikWorld/Index/GroundPolygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavik {

GroundPolygon::GroundPolygon(std::vector<GroundPoint> ring, std::string n, std::int64_t t)
    : pts(std::move(ring)), name(std::move(n)), tag(t) {
  if (pts.empty()) return;
  lo = hi = pts[0];
  for (const auto& p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.z, p.z)};
  }
}

float GroundPolygon::area() const {
  std::size_t n = pts.size();
  if (n < 3) return 0;
  float sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const GroundPoint& a = pts[i];
    const GroundPoint& b = pts[(i + 1) % n];
    sum += a.x * b.z - a.z * b.x;
  }
  return 0.5f * sum;
}

bool GroundPolygon::contains(GroundPoint p) const {
  if (pts.empty() || !inBounds(p, 0)) return false;
  return evenOddContains(pts, p);
}

float GroundPolygon::edgeDistance(GroundPoint p) const {
  float best = std::numeric_limits<float>::max();
  std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i)
    best = std::min(best, closestOnSegment(p, pts[i], pts[(i + 1) % n]).distSq);
  return std::sqrt(best);
}

float GroundPolygon::signedDistance(GroundPoint p) const {
  float e = edgeDistance(p);
  return contains(p) ? -e : e;
}

}  // namespace tavik
