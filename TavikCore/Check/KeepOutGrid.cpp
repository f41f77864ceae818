#include "TavikCore/Check/KeepOutGrid.h"

#include <algorithm>
#include <cmath>

namespace tavik {

namespace {
// Cells beyond this index are not gridded; 2^30 cells of 30 m reach far past
// any map, and the key packs both indices into 64 bits.
constexpr double maxCell = 1073741824.0;
}  // namespace

KeepOutGrid::KeepOutGrid(double reach) : reach_(reach) {}

std::optional<std::pair<std::int64_t, std::int64_t>> KeepOutGrid::cellOf(Point2 p) const {
  double cx = std::floor(p.x / reach_), cy = std::floor(p.y / reach_);
  if (!(std::abs(cx) < maxCell && std::abs(cy) < maxCell)) return std::nullopt;  // also NaN
  return std::pair{static_cast<std::int64_t>(cx), static_cast<std::int64_t>(cy)};
}

std::uint64_t KeepOutGrid::key(std::int64_t cx, std::int64_t cy) {
  return (static_cast<std::uint64_t>(cx) << 32) ^ (static_cast<std::uint64_t>(cy) & 0xffffffffu);
}

bool KeepOutGrid::within(Point2 a, Point2 b) const {
  double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy < reach_ * reach_;
}

void KeepOutGrid::insert(Point2 point) {
  if (auto cell = cellOf(point))
    cells_[key(cell->first, cell->second)].push_back(point);
  else
    loose_.push_back(point);
}

bool KeepOutGrid::near(Point2 p) const {
  auto hits = [&](const std::vector<Point2>& points) {
    return std::any_of(points.begin(), points.end(), [&](Point2 q) { return within(p, q); });
  };
  if (hits(loose_)) return true;
  auto cell = cellOf(p);
  if (!cell) {  // a point far out: every gridded point is a candidate
    return std::any_of(cells_.begin(), cells_.end(), [&](const auto& entry) { return hits(entry.second); });
  }
  for (std::int64_t dx = -1; dx <= 1; ++dx)
    for (std::int64_t dy = -1; dy <= 1; ++dy) {
      auto found = cells_.find(key(cell->first + dx, cell->second + dy));
      if (found != cells_.end() && hits(found->second)) return true;
    }
  return false;
}

}  // namespace tavik
