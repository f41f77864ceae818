#pragma once
// A uniform grid of point indices that lists the points within a distance.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct SpatialIndex {
  // (column, row) = (floor(x / cell), floor(y / cell)).
  struct Key {
    std::int32_t col = 0;
    std::int32_t row = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<std::uint64_t>{}((std::uint64_t(std::uint32_t(k.col)) << 32) | std::uint32_t(k.row));
    }
  };

  std::vector<Point2> points;
  double cell = 1;
  std::unordered_map<Key, std::vector<std::int32_t>, KeyHash> grid;

  // Throws std::invalid_argument for a cell that is not a positive finite size.
  // Points whose cell number does not fit 32 bits (or is not a number) are not indexed.
  SpatialIndex(std::vector<Point2> points, double cell);

  // The cell of a point; nothing when a coordinate is not finite or its cell
  // number falls outside the 32-bit range.
  static std::optional<Key> key(Point2 p, double cell);

  // The indices of the points at most r from p: cells row by row, columns
  // ascending, indices ascending within a cell.
  std::vector<std::int32_t> within(Point2 p, double r) const;
};

}  // namespace tavik
