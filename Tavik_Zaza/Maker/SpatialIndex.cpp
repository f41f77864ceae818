#include "Tavik_Zaza/Maker/SpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavik {

namespace {

constexpr double int32Low = -2147483648.0;
constexpr double int32High = 2147483647.0;

}  // namespace

SpatialIndex::SpatialIndex(std::vector<Point2> pts, double cellSize)
    : points(std::move(pts)), cell(cellSize) {
  if (!(cell > 0) || !std::isfinite(cell)) throw std::invalid_argument("a grid cell must be a positive size");
  for (std::size_t i = 0; i < points.size(); ++i)
    if (auto k = key(points[i], cell)) grid[*k].push_back(static_cast<std::int32_t>(i));
}

std::optional<SpatialIndex::Key> SpatialIndex::key(Point2 p, double cell) {
  double col = std::floor(p.x / cell);
  double row = std::floor(p.y / cell);
  if (!(col >= int32Low && col <= int32High && row >= int32Low && row <= int32High)) return std::nullopt;
  return Key{static_cast<std::int32_t>(col), static_cast<std::int32_t>(row)};
}

std::vector<std::int32_t> SpatialIndex::within(Point2 p, double r) const {
  std::vector<std::int32_t> out;
  auto centre = key(p, cell);
  if (!centre || !(r >= 0)) return out;
  const double r2 = r * r;
  auto take = [&](const std::vector<std::int32_t>& cellPoints) {
    for (auto i : cellPoints) {
      Point2 d = points[static_cast<std::size_t>(i)] - p;
      if (d.x * d.x + d.y * d.y <= r2) out.push_back(i);
    }
  };
  // Reach in cells; beyond the grid's own extent a wider search finds nothing more.
  const double reach = std::ceil(r / cell);
  const std::int64_t n = reach < 4.0e9 ? static_cast<std::int64_t>(reach) : std::int64_t(4'000'000'000);
  const std::int64_t side = 2 * n + 1;
  if (side <= 0 || static_cast<double>(side) * static_cast<double>(side) > static_cast<double>(grid.size())) {
    // Fewer filled cells than cells to visit: walk the filled ones in the same order.
    std::vector<const std::pair<const Key, std::vector<std::int32_t>>*> cells;
    for (const auto& entry : grid) {
      std::int64_t dc = std::int64_t(entry.first.col) - centre->col;
      std::int64_t dr = std::int64_t(entry.first.row) - centre->row;
      if (dc >= -n && dc <= n && dr >= -n && dr <= n) cells.push_back(&entry);
    }
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) {
      return a->first.row != b->first.row ? a->first.row < b->first.row : a->first.col < b->first.col;
    });
    for (auto* entry : cells) take(entry->second);
    return out;
  }
  for (std::int64_t row = std::int64_t(centre->row) - n; row <= std::int64_t(centre->row) + n; ++row) {
    if (row < INT32_MIN || row > INT32_MAX) continue;
    for (std::int64_t col = std::int64_t(centre->col) - n; col <= std::int64_t(centre->col) + n; ++col) {
      if (col < INT32_MIN || col > INT32_MAX) continue;
      auto found = grid.find(Key{static_cast<std::int32_t>(col), static_cast<std::int32_t>(row)});
      if (found != grid.end()) take(found->second);
    }
  }
  return out;
}

}  // namespace tavik
