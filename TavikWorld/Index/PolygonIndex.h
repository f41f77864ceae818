#pragma once
// A bucket grid over ground polygons: which polygon holds a point, and how
// far the nearest polygon edge is within a band.
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikWorld/Index/GroundPolygon.h"

namespace tavik {

struct PolygonIndex {
  std::vector<GroundPolygon> polys;
  float cell = 1;
  GroundPoint origin;
  std::int64_t w = 1;
  std::int64_t h = 1;
  std::vector<std::vector<std::int32_t>> buckets;

  PolygonIndex() = default;
  PolygonIndex(std::vector<GroundPolygon> polygons, float cell);

  std::vector<std::int32_t> candidates(GroundPoint p, float margin) const;
  template <class Body>
  void forEachCandidate(GroundPoint p, float margin, Body&& body) const {
    Range r = range(p, margin);
    for (std::int64_t row = r.j0; row <= r.j1; ++row)
      for (std::int64_t col = r.i0; col <= r.i1; ++col)
        for (std::int32_t i : buckets[static_cast<std::size_t>(row * w + col)]) body(i);
  }
  // The lowest-numbered polygon holding the point.
  std::optional<std::int32_t> first(GroundPoint p) const;
  bool contains(GroundPoint p) const { return first(p).has_value(); }
  // At most `band`; negative inside any polygon.
  float signedDistance(GroundPoint p, float band) const;

 private:
  struct Range {
    std::int64_t i0 = 0, i1 = -1, j0 = 0, j1 = -1;
  };
  Range range(GroundPoint p, float margin) const;
};

}  // namespace tavik
