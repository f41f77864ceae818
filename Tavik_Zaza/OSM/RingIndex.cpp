#include "Tavik_Zaza/OSM/RingIndex.h"

#include <cmath>

#include "Tavik_Zaza/Maker/PlaneMath.h"

namespace tavik {

namespace {

bool evenOdd(const Geo2::Points& ring, Point2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Point2& a = ring[i];
    const Point2& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

double edgeDistance(const Geo2::Points& ring, Point2 p) {
  double best = INFINITY;
  for (std::size_t i = 0; i < ring.size(); ++i)
    best = std::min(best, plane::segmentDistance(p, ring[i], ring[(i + 1) % ring.size()]));
  return best;
}

}  // namespace

RingIndex::RingIndex(const std::vector<Geo2::Points>& all, double cellSize) : cell(cellSize) {
  if (!(cell > 0) || !std::isfinite(cell)) return;
  for (const auto& ring : all) {
    if (ring.size() <= 2) continue;
    auto b = Geo2::bounds(ring);
    auto lo = SpatialIndex::key(b.lo, cell), hi = SpatialIndex::key(b.hi, cell);
    if (!lo || !hi) continue;
    const auto number = static_cast<std::int32_t>(rings.size());
    rings.push_back(ring);
    bounds.push_back(b);
    for (std::int64_t row = lo->row; row <= hi->row; ++row)
      for (std::int64_t col = lo->col; col <= hi->col; ++col)
        grid[{static_cast<std::int32_t>(col), static_cast<std::int32_t>(row)}].push_back(number);
  }
}

bool RingIndex::near(Point2 p, double margin) const {
  if (rings.empty()) return false;
  auto centre = SpatialIndex::key(p, cell);
  if (!centre) return false;
  const auto r = static_cast<std::int64_t>(std::ceil(margin / cell));
  for (std::int64_t row = centre->row - r; row <= centre->row + r; ++row)
    for (std::int64_t col = centre->col - r; col <= centre->col + r; ++col) {
      auto found = grid.find({static_cast<std::int32_t>(col), static_cast<std::int32_t>(row)});
      if (found == grid.end()) continue;
      for (auto k : found->second) {
        const auto& b = bounds[static_cast<std::size_t>(k)];
        if (p.x < b.lo.x - margin || p.x > b.hi.x + margin || p.y < b.lo.y - margin || p.y > b.hi.y + margin)
          continue;
        const auto& ring = rings[static_cast<std::size_t>(k)];
        if (evenOdd(ring, p) || edgeDistance(ring, p) < margin) return true;
      }
    }
  return false;
}

}  // namespace tavik
