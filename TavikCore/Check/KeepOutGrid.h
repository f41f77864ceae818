#pragma once
// Points near which the road gap is not measured (bridges and tunnels), in a
// grid of cells as wide as the keep-out distance, so a lookup only looks at
// the nine cells around the point instead of every point of every road.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

class KeepOutGrid {
 public:
  explicit KeepOutGrid(double reach);
  void insert(Point2 point);
  // True when some point lies strictly less than `reach` from p.
  bool near(Point2 p) const;

 private:
  double reach_;
  std::unordered_map<std::uint64_t, std::vector<Point2>> cells_;
  std::vector<Point2> loose_;  // points too far out (or not finite) for a cell

  std::optional<std::pair<std::int64_t, std::int64_t>> cellOf(Point2 p) const;
  static std::uint64_t key(std::int64_t cx, std::int64_t cy);
  bool within(Point2 a, Point2 b) const;
};

}  // namespace tavik
