#pragma once
// A bucket grid of street segments with 40 m cells, kept in two flat arrays
// so that a query touches contiguous memory: the nearest street to a point,
// its closest point, and every street segment near a point.
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikWorld/Shared/GroundPoint.h"

namespace tavik {

struct StreetIndex {
  struct Street {
    std::vector<GroundPoint> line;
    float halfWidth = 0;
  };
  struct Near {
    float dist = 0;
    float halfWidth = 0;
  };
  struct NearPoint {
    GroundPoint point;
    float halfWidth = 0;
  };
  struct Segment {
    GroundPoint point;
    GroundPoint dir;
    float halfWidth = 0;
    float dist = 0;
  };

  std::vector<GroundPoint> a;
  std::vector<GroundPoint> b;
  std::vector<float> halfWidth;
  float cell = 40;
  GroundPoint origin;
  std::int64_t w = 1;
  std::int64_t h = 1;
  std::vector<std::int32_t> cellStart{0, 0};
  std::vector<std::int32_t> items;

  StreetIndex() = default;
  explicit StreetIndex(const std::vector<Street>& streets);

  // Strictly within r; a wider street within 0.25 m² of the best met so far wins.
  std::optional<Near> nearest(GroundPoint p, float r) const;
  std::optional<NearPoint> nearestPoint(GroundPoint p, float r) const;
  std::vector<Segment> segments(GroundPoint p, float r) const;

 private:
  template <class Body>
  void visit(GroundPoint p, float r, Body&& body) const;
};

}  // namespace tavik
