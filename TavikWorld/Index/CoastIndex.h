#pragma once
// The coast questions of terrain, shading and dressing: which coast ring
// holds a point (inside a ring is land, outside all is sea) and how far the
// nearest coast edge is. A cell grid lists the edges crossing each cell and
// marks each cell as inside one ring, outside all, or mixed, so most points
// are answered by one table read.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "TavikWorld/Index/GroundPolygon.h"

namespace tavik {

struct CoastIndex {
  static constexpr std::int16_t outside = -1;
  static constexpr std::int16_t mixed = -2;
  // An edge code is ring × 2^20 + edge, so rings and their points are bounded.
  static constexpr std::size_t maxRings = 2048;
  static constexpr std::size_t maxRingPoints = 1 << 20;

  // Thrown for rings that do not fit the edge code.
  struct TooLarge : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  std::vector<GroundPolygon> rings;
  float cell = 1;
  GroundPoint origin;
  std::int64_t w = 1;
  std::int64_t h = 1;
  std::vector<std::vector<std::int32_t>> segs;
  std::vector<std::int16_t> holder;

  CoastIndex() = default;
  CoastIndex(std::vector<GroundPolygon> rings, float cell);

  std::optional<std::int64_t> containing(GroundPoint p) const;
  // Strictly within the radius; only among one ring's edges when given.
  std::optional<float> nearest(GroundPoint p, float radius,
                               std::optional<std::int64_t> ring = std::nullopt) const;

 private:
  std::optional<std::pair<std::int64_t, std::int64_t>> cellOf(GroundPoint p) const;
  float edgeDistSq(GroundPoint p, std::int32_t code) const;
  bool ringHolds(std::size_t ring, GroundPoint p) const;
};

}  // namespace tavik
