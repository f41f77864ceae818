#pragma once
// Small vector helpers of the map maker's plane. Lengths use sqrt of the sum
// of squares (exact IEEE operations) so results agree on every machine.
#include <algorithm>
#include <cmath>

#include "TavikFoundation/Geometry/Point.h"

namespace tavik::plane {

inline double dot(Point2 a, Point2 b) {
  return a.x * b.x + a.y * b.y;
}
inline double cross(Point2 a, Point2 b) {
  return a.x * b.y - a.y * b.x;
}
inline double norm(Point2 a) {
  return std::sqrt(dot(a, a));
}
inline double distance(Point2 a, Point2 b) {
  return norm(a - b);
}
inline double distance2(Point2 a, Point2 b) {
  return dot(a - b, a - b);
}
inline Point2 lerp(Point2 a, Point2 b, double t) {
  return a + (b - a) * t;
}
inline bool finite(Point2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// The point of segment a→b nearest to p (clamped); a segment of squared
// length `degenerate` or less measures to a.
inline Point2 nearestOnSegment(Point2 p, Point2 a, Point2 b, double degenerate = 1e-12) {
  Point2 d = b - a;
  double l2 = dot(d, d);
  if (l2 <= degenerate) return a;
  double t = std::clamp(dot(p - a, d) / l2, 0.0, 1.0);
  return a + d * t;
}

inline double segmentDistance(Point2 p, Point2 a, Point2 b) {
  return distance(p, nearestOnSegment(p, a, b));
}

}  // namespace tavik::plane
