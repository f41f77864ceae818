#pragma once
// A grid over the segments of some lines that finds the nearest line point
// within a distance: how far the route is, for many candidate points.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"
#include "Tavik_Zaza/Maker/SpatialIndex.h"

namespace tavik {

struct SegmentIndex {
  struct Nearest {
    double distance = 0;
    Point2 point;
    Point2 direction;  // unit vector of the segment it lies on
  };

  std::vector<std::pair<Point2, Point2>> segments;
  std::unordered_map<SpatialIndex::Key, std::vector<std::int32_t>, SpatialIndex::KeyHash> grid;
  double cell = 1;

  // Segments whose cells fall outside the 32-bit range (or are not numbers)
  // are left out, as are all of them for a cell that is not a positive size.
  SegmentIndex(const std::vector<std::vector<Point2>>& lines, double cell, bool closed);

  std::optional<Nearest> nearest(Point2 p, double within) const;
};

}  // namespace tavik
