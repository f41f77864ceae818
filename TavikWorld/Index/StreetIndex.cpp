#include "TavikWorld/Index/StreetIndex.h"

#include <algorithm>
#include <cmath>

namespace tavik {
namespace {

std::int64_t trunc64(float v) {
  return static_cast<std::int64_t>(std::trunc(v));
}

}  // namespace

StreetIndex::StreetIndex(const std::vector<Street>& streets) {
  for (const auto& s : streets)
    for (std::size_t k = 0; k + 1 < s.line.size(); ++k) {
      a.push_back(s.line[k]);
      b.push_back(s.line[k + 1]);
      halfWidth.push_back(s.halfWidth);
    }
  if (a.empty()) return;
  GroundPoint lo = a[0], hi = a[0];
  for (std::size_t i = 0; i < a.size(); ++i)
    for (GroundPoint q : {a[i], b[i]}) {
      lo = {std::min(lo.x, q.x), std::min(lo.z, q.z)};
      hi = {std::max(hi.x, q.x), std::max(hi.z, q.z)};
    }
  origin = lo - GroundPoint{20, 20};
  w = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil((hi.x + 20 - origin.x) / cell)));
  h = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil((hi.z + 20 - origin.z) / cell)));
  std::vector<std::vector<std::int32_t>> buckets(static_cast<std::size_t>(w * h));
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t c0 = std::max<std::int64_t>(0, trunc64((std::min(a[i].x, b[i].x) - origin.x) / cell));
    std::int64_t c1 = std::min(w - 1, trunc64((std::max(a[i].x, b[i].x) - origin.x) / cell));
    std::int64_t r0 = std::max<std::int64_t>(0, trunc64((std::min(a[i].z, b[i].z) - origin.z) / cell));
    std::int64_t r1 = std::min(h - 1, trunc64((std::max(a[i].z, b[i].z) - origin.z) / cell));
    for (std::int64_t r = r0; r <= r1; ++r)
      for (std::int64_t c = c0; c <= c1; ++c)
        buckets[static_cast<std::size_t>(r * w + c)].push_back(static_cast<std::int32_t>(i));
  }
  cellStart.clear();
  for (const auto& bucket : buckets) {
    cellStart.push_back(static_cast<std::int32_t>(items.size()));
    items.insert(items.end(), bucket.begin(), bucket.end());
  }
  cellStart.push_back(static_cast<std::int32_t>(items.size()));
}

template <class Body>
void StreetIndex::visit(GroundPoint p, float r, Body&& body) const {
  if (a.empty()) return;
  auto cx = static_cast<std::int64_t>(std::floor((p.x - origin.x) / cell));
  auto cz = static_cast<std::int64_t>(std::floor((p.z - origin.z) / cell));
  auto k = static_cast<std::int64_t>(std::ceil(r / cell));
  for (std::int64_t row = std::max<std::int64_t>(0, cz - k); row <= std::min(h - 1, cz + k); ++row)
    for (std::int64_t col = std::max<std::int64_t>(0, cx - k); col <= std::min(w - 1, cx + k); ++col) {
      auto j = static_cast<std::size_t>(row * w + col);
      for (std::int32_t n = cellStart[j]; n < cellStart[j + 1]; ++n) body(static_cast<std::size_t>(items[n]));
    }
}

std::optional<StreetIndex::Near> StreetIndex::nearest(GroundPoint p, float r) const {
  std::optional<std::size_t> best;
  float bestS = r * r;
  visit(p, r, [&](std::size_t i) {
    float s = closestOnSegment(p, a[i], b[i]).distSq;
    if (s < bestS || (best && std::abs(s - bestS) < 0.25f && halfWidth[i] > halfWidth[*best])) {
      best = i;
      bestS = s;
    }
  });
  if (!best) return std::nullopt;
  return Near{std::sqrt(bestS), halfWidth[*best]};
}

std::optional<StreetIndex::NearPoint> StreetIndex::nearestPoint(GroundPoint p, float r) const {
  std::optional<NearPoint> best;
  float bestS = r * r;
  visit(p, r, [&](std::size_t i) {
    SegmentHit hit = closestOnSegment(p, a[i], b[i]);
    if (hit.distSq < bestS) {
      bestS = hit.distSq;
      best = NearPoint{hit.point, halfWidth[i]};
    }
  });
  return best;
}

std::vector<StreetIndex::Segment> StreetIndex::segments(GroundPoint p, float r) const {
  std::vector<Segment> out;
  visit(p, r, [&](std::size_t i) {
    GroundPoint d = b[i] - a[i];
    float L = d.dot(d);
    if (L <= 0.000001f) return;
    SegmentHit hit = closestOnSegment(p, a[i], b[i]);
    float dist = std::sqrt(hit.distSq);
    if (!(dist < r)) return;
    bool twice = std::any_of(out.begin(), out.end(), [&](const Segment& s) {
      GroundPoint e = s.point - hit.point;
      return e.dot(e) < 0.0001f && s.halfWidth == halfWidth[i];
    });
    if (!twice) out.push_back({hit.point, d / std::sqrt(L), halfWidth[i], dist});
  });
  return out;
}

}  // namespace tavik
