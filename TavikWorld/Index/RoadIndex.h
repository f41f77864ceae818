#pragma once
// A grid index over every segment of every road line of a route: the
// nearest road point and where on it, road heights to blend the ground
// towards, the lowest road passing nearby, other roads near a road position
// and every road piece within a radius. Cells are 32 m; segments are kept
// once, in compressed rows, binned by their midpoints. Immutable once built.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikWorld/Route/RouteMap.h"

namespace tavik {

struct RoadIndex {
  static constexpr float cellSize = 32;

  struct Hit {
    float dist = 0;
    float height = 0;
    std::int64_t line = -1;
    float s = 0;
    float side = 0;
    GroundPoint direction;
    GroundPoint foot;
  };
  struct OtherHit {
    std::int64_t line = -1;
    float s = 0;
    float dist = 0;
  };
  struct Piece {
    std::int64_t line = -1;
    float s = 0;
    float height = 0;
    float dist = 0;
  };

  float cell = cellSize;
  GroundPoint origin;
  std::int64_t w = 1;
  std::int64_t h = 1;
  std::vector<std::int32_t> cellStart;
  std::vector<std::int32_t> items;
  std::vector<GroundPoint> a;
  std::vector<GroundPoint> b;
  std::vector<float> ha;
  std::vector<float> hb;
  // Line ids in 32 bits: extra roads are numbered from 1000 and a big map
  // has more than 16 bits can hold.
  std::vector<std::int32_t> line;
  std::vector<float> s0;

  RoadIndex() : cellStart(2, 0) {}
  RoadIndex(const RouteMap& route, float margin);

  std::optional<Hit> nearest(GroundPoint p, float r) const;
  std::optional<float> blendedHeight(GroundPoint p, float r) const;
  std::optional<float> lowestHeight(GroundPoint p, float r) const;
  std::optional<float> lowestPass(GroundPoint p, float r) const;
  std::optional<OtherHit> otherRoadHit(GroundPoint p, float r, std::int64_t line, float s, float span,
                                       std::optional<float> period) const;
  std::optional<float> otherRoad(GroundPoint p, float r, std::int64_t line, float s, float span,
                                 std::optional<float> period) const;
  std::vector<Piece> pieces(GroundPoint p, float r) const;

 private:
  struct Foot {
    float t = 0;
    float distSq = 0;
    GroundPoint point;
  };
  Foot foot(std::int32_t seg, GroundPoint p) const;
  std::pair<std::int64_t, std::int64_t> cellOf(GroundPoint p) const;
  // Visits the segments of one cell in order; cells off the grid have none.
  template <class Visit>
  void visitCell(std::int64_t cx, std::int64_t cz, Visit&& visit) const {
    if (cx < 0 || cz < 0 || cx >= w || cz >= h) return;
    auto c = static_cast<std::size_t>(cz * w + cx);
    for (std::int32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) visit(items[static_cast<std::size_t>(k)]);
  }
  template <class Visit>
  void squareWalk(GroundPoint p, std::int64_t radius, Visit&& visit) const {
    auto [cx, cz] = cellOf(p);
    for (std::int64_t z = cz - radius; z <= cz + radius; ++z)
      for (std::int64_t x = cx - radius; x <= cx + radius; ++x) visitCell(x, z, visit);
  }
  static std::int64_t cellsFor(float r) { return static_cast<std::int64_t>(std::ceil(r / cellSize)); }
};

}  // namespace tavik
