#pragma once
// One ground outline with its bounds, for cheap rejection before the
// even-odd test; a ring closes from its last point back to its first.
#include <cstdint>
#include <string>
#include <vector>

#include "TavikWorld/Shared/GroundPoint.h"

namespace tavik {

struct GroundPolygon {
  std::vector<GroundPoint> pts;
  GroundPoint lo;
  GroundPoint hi;
  std::string name;
  std::int64_t tag = 0;

  GroundPolygon() = default;
  GroundPolygon(std::vector<GroundPoint> ring, std::string name = "", std::int64_t tag = 0);

  GroundPoint centre() const { return {(lo.x + hi.x) * 0.5f, (lo.z + hi.z) * 0.5f}; }
  // Signed: positive when the ring turns counter-clockwise with z drawn up.
  float area() const;
  bool inBounds(GroundPoint p, float margin) const {
    return lo.x - margin <= p.x && p.x <= hi.x + margin && lo.z - margin <= p.z && p.z <= hi.z + margin;
  }
  bool contains(GroundPoint p) const;
  float edgeDistance(GroundPoint p) const;
  // Negative inside.
  float signedDistance(GroundPoint p) const;
};

}  // namespace tavik
