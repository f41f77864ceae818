#pragma once
// Two rasters over the ground built once from polygons: a signed distance to
// their edges (negative inside, clamped to a band) sampled at grid points,
// and a mask of cells lying inside or near a set of rings. Both read in
// constant time with no allocation; points off the grid answer the band or
// false.
#include <cstdint>
#include <vector>

#include "TavikWorld/Index/GroundPolygon.h"

namespace tavik {

struct DistanceField {
  GroundPoint origin;
  float cell = 1;
  std::int64_t w = 0;
  std::int64_t h = 0;
  float band = 0;
  std::vector<float> values;

  // Grids past this many points are not built: the field then holds only
  // the band (a polygon with a point far off would otherwise ask for
  // gigabytes).
  static constexpr std::int64_t maxPoints = 16 << 20;

  DistanceField() = default;
  DistanceField(const std::vector<GroundPolygon>& polygons, float band, float cell);
  float sample(GroundPoint p) const;
};

struct GroundMask {
  static constexpr std::int64_t maxCells = 16 << 20;

  GroundPoint origin;
  float cell = 1;
  std::int64_t w = 0;
  std::int64_t h = 0;
  std::vector<std::uint8_t> bits;

  GroundMask() = default;
  GroundMask(const std::vector<std::vector<GroundPoint>>& rings, float reach, float cell);
  bool contains(GroundPoint p) const;
};

}  // namespace tavik
