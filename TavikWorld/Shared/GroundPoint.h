#pragma once
// Points of the world's ground plane and of world space, in single precision:
// x east, z south, y up, metres from the route's centre.
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tavik {

struct GroundPoint {
  float x = 0;
  float z = 0;
  friend bool operator==(const GroundPoint&, const GroundPoint&) = default;
  friend GroundPoint operator+(GroundPoint a, GroundPoint b) { return {a.x + b.x, a.z + b.z}; }
  friend GroundPoint operator-(GroundPoint a, GroundPoint b) { return {a.x - b.x, a.z - b.z}; }
  friend GroundPoint operator*(GroundPoint a, float s) { return {a.x * s, a.z * s}; }
  friend GroundPoint operator/(GroundPoint a, float s) { return {a.x / s, a.z / s}; }
  float dot(GroundPoint o) const { return x * o.x + z * o.z; }
  float cross(GroundPoint o) const { return x * o.z - z * o.x; }
  float length() const { return std::sqrt(x * x + z * z); }
  GroundPoint normalised() const { return *this / length(); }
};

struct Float3 {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const Float3&, const Float3&) = default;
  friend Float3 operator+(Float3 a, Float3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Float3 operator-(Float3 a, Float3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Float3 operator*(Float3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

// The closest point to p on the segment a-b, and its squared distance; a
// segment of (near) zero length measures to its start.
struct SegmentHit {
  GroundPoint point;
  float distSq = 0;
  float t = 0;
};
inline SegmentHit closestOnSegment(GroundPoint p, GroundPoint a, GroundPoint b) {
  GroundPoint d = b - a;
  float len = d.dot(d);
  float t = (p - a).dot(d) / (len > 0.000001f ? len : 0.000001f);
  t = t <= 0 ? 0 : std::min(t, 1.0f);
  GroundPoint q = a + d * t;
  GroundPoint e = q - p;
  return {q, e.dot(e), t};
}

// The even-odd crossing test of a closed ring, with strict comparisons.
template <class Ring>
bool evenOddContains(const Ring& pts, GroundPoint p) {
  bool inside = false;
  std::size_t n = pts.size();
  if (n == 0) return false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const GroundPoint& a = pts[i];
    const GroundPoint& b = pts[j];
    if ((a.z > p.z) != (b.z > p.z) && p.x < (p.z - a.z) * (b.x - a.x) / (b.z - a.z) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace tavik
