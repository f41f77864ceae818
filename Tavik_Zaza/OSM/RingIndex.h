#pragma once
// A grid over closed rings that answers whether a point lies inside one of
// them or within a margin of its edge.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/Maker/SpatialIndex.h"

namespace tavik {

struct RingIndex {
  std::vector<Geo2::Points> rings;  // those of more than two points
  std::vector<Geo2::Bounds> bounds;
  double cell = 40;
  std::unordered_map<SpatialIndex::Key, std::vector<std::int32_t>, SpatialIndex::KeyHash> grid;

  // Rings whose cells fall outside the 32-bit range, and all of them for a
  // cell that is not a positive size, are left out.
  RingIndex(const std::vector<Geo2::Points>& rings, double cell);
  bool near(Point2 p, double margin) const;
};

}  // namespace tavik
