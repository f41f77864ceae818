#include "TavikWorld/Index/PolygonIndex.h"

#include <algorithm>
#include <cmath>

namespace tavik {
namespace {

std::int64_t trunc64(float v) {
  return static_cast<std::int64_t>(std::trunc(v));
}

}  // namespace

PolygonIndex::PolygonIndex(std::vector<GroundPolygon> polygons, float c)
    : polys(std::move(polygons)), cell(c) {
  GroundPoint lo, hi;
  if (!polys.empty()) {
    lo = polys[0].lo;
    hi = polys[0].hi;
    for (const auto& q : polys) {
      lo = {std::min(lo.x, q.lo.x), std::min(lo.z, q.lo.z)};
      hi = {std::max(hi.x, q.hi.x), std::max(hi.z, q.hi.z)};
    }
  }
  origin = lo;
  w = std::max<std::int64_t>(1, trunc64((hi.x - lo.x) / cell) + 1);
  h = std::max<std::int64_t>(1, trunc64((hi.z - lo.z) / cell) + 1);
  buckets.assign(static_cast<std::size_t>(w * h), {});
  for (std::size_t i = 0; i < polys.size(); ++i) {
    const auto& q = polys[i];
    std::int64_t c0 = std::max<std::int64_t>(0, trunc64((q.lo.x - origin.x) / cell));
    std::int64_t c1 = std::min(w - 1, trunc64((q.hi.x - origin.x) / cell));
    std::int64_t r0 = std::max<std::int64_t>(0, trunc64((q.lo.z - origin.z) / cell));
    std::int64_t r1 = std::min(h - 1, trunc64((q.hi.z - origin.z) / cell));
    for (std::int64_t r = r0; r <= r1; ++r)
      for (std::int64_t col = c0; col <= c1; ++col)
        buckets[static_cast<std::size_t>(r * w + col)].push_back(static_cast<std::int32_t>(i));
  }
}

PolygonIndex::Range PolygonIndex::range(GroundPoint p, float m) const {
  if (polys.empty()) return {};
  std::int64_t i0 = trunc64((p.x - m - origin.x) / cell), i1 = trunc64((p.x + m - origin.x) / cell);
  std::int64_t j0 = trunc64((p.z - m - origin.z) / cell), j1 = trunc64((p.z + m - origin.z) / cell);
  if (i1 < 0 || j1 < 0 || i0 >= w || j0 >= h) return {};
  return {std::max<std::int64_t>(0, i0), std::min(w - 1, i1), std::max<std::int64_t>(0, j0),
          std::min(h - 1, j1)};
}

std::vector<std::int32_t> PolygonIndex::candidates(GroundPoint p, float margin) const {
  std::vector<std::int32_t> out;
  forEachCandidate(p, margin, [&](std::int32_t i) {
    if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
  });
  return out;
}

std::optional<std::int32_t> PolygonIndex::first(GroundPoint p) const {
  Range r = range(p, 0);
  for (std::int64_t row = r.j0; row <= r.j1; ++row)
    for (std::int64_t col = r.i0; col <= r.i1; ++col)
      for (std::int32_t i : buckets[static_cast<std::size_t>(row * w + col)]) {
        const auto& q = polys[static_cast<std::size_t>(i)];
        if (q.inBounds(p, 0) && evenOddContains(q.pts, p)) return i;
      }
  return std::nullopt;
}

float PolygonIndex::signedDistance(GroundPoint p, float band) const {
  float result = band;
  forEachCandidate(p, band, [&](std::int32_t i) {
    const auto& q = polys[static_cast<std::size_t>(i)];
    if (!q.inBounds(p, band)) return;
    float e = q.edgeDistance(p);
    float v = q.inBounds(p, 0) && evenOddContains(q.pts, p) ? -e : e;
    result = std::min(result, v);
  });
  return result;
}

}  // namespace tavik
