#include "Tavik_Zaza/Maker/SegmentIndex.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Tavik_Zaza/Maker/PlaneMath.h"

namespace tavik {

namespace {

constexpr std::int64_t walkedRings = 49;

}  // namespace

SegmentIndex::SegmentIndex(const std::vector<std::vector<Point2>>& lines, double cellSize, bool closed)
    : cell(cellSize) {
  if (!(cell > 0) || !std::isfinite(cell)) return;
  auto add = [&](Point2 a, Point2 b) {
    if (plane::distance2(a, b) < 1e-12) return;
    auto lo = SpatialIndex::key({std::min(a.x, b.x), std::min(a.y, b.y)}, cell);
    auto hi = SpatialIndex::key({std::max(a.x, b.x), std::max(a.y, b.y)}, cell);
    if (!lo || !hi) return;
    const auto number = static_cast<std::int32_t>(segments.size());
    segments.push_back({a, b});
    for (std::int64_t row = lo->row; row <= hi->row; ++row)
      for (std::int64_t col = lo->col; col <= hi->col; ++col)
        grid[{static_cast<std::int32_t>(col), static_cast<std::int32_t>(row)}].push_back(number);
  };
  for (const auto& line : lines) {
    if (line.size() < 2) continue;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) add(line[i], line[i + 1]);
    if (closed) add(line.back(), line.front());
  }
}

std::optional<SegmentIndex::Nearest> SegmentIndex::nearest(Point2 p, double within) const {
  if (segments.empty() || !(cell > 0)) return std::nullopt;
  const double reach = std::ceil(within / cell);
  if (!(reach >= 0)) return std::nullopt;
  const auto R = static_cast<std::int64_t>(std::min(reach, 4000.0));
  auto start = SpatialIndex::key(p, cell);
  if (!start) return std::nullopt;

  std::optional<Nearest> best;
  double bestDistance = within;
  std::unordered_set<std::int32_t> measured;
  auto measure = [&](std::int32_t s) {
    if (!measured.insert(s).second) return;
    const auto& [a, b] = segments[static_cast<std::size_t>(s)];
    Point2 d = b - a;
    double l = std::max(plane::dot(d, d), 1e-12);
    double t = std::clamp(plane::dot(p - a, d) / l, 0.0, 1.0);
    Point2 q = a + d * t;
    double dist = plane::distance(p, q);
    if (dist < bestDistance) best = Nearest{dist, q, d * (1 / plane::norm(d))}, bestDistance = dist;
  };
  auto visit = [&](std::int64_t col, std::int64_t row) {
    if (col < INT32_MIN || col > INT32_MAX || row < INT32_MIN || row > INT32_MAX) return;
    auto found = grid.find({static_cast<std::int32_t>(col), static_cast<std::int32_t>(row)});
    if (found != grid.end())
      for (auto s : found->second) measure(s);
  };
  const std::int64_t x = start->col, y = start->row;
  for (std::int64_t r = 0; r <= R; ++r) {
    if (r == walkedRings) {  // far from every line: measure the rest at once
      for (std::size_t s = 0; s < segments.size(); ++s) measure(static_cast<std::int32_t>(s));
      return best;
    }
    if (r == 0)
      visit(x, y);
    else {
      for (std::int64_t col = x - r; col <= x + r; ++col) visit(col, y - r), visit(col, y + r);
      for (std::int64_t row = y - r + 1; row <= y + r - 1; ++row) visit(x - r, row), visit(x + r, row);
    }
    if (best && bestDistance <= double(r) * cell) return best;
  }
  return best;
}

}  // namespace tavik
