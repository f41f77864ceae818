#include "TavikWorld/Index/RoadIndex.h"

#include <algorithm>
#include <limits>

namespace tavik {
namespace {

// Whole cells across a span, or 1 for a span that is not a number.
std::int64_t cellsAcross(float span) {
  float n = std::trunc(span / RoadIndex::cellSize) + 1;
  if (!(n >= 1)) return 1;
  return static_cast<std::int64_t>(std::min(n, 1.0e9f));
}

}  // namespace

RoadIndex::RoadIndex(const RouteMap& route, float margin) {
  GroundPoint lo = route.boundsLo();
  GroundPoint hi = route.boundsHi();
  origin = {lo.x - margin, lo.z - margin};
  if (!std::isfinite(origin.x) || !std::isfinite(origin.z)) origin = {0, 0};
  w = std::max<std::int64_t>(1, cellsAcross(hi.x - lo.x + 2 * margin));
  h = std::max<std::int64_t>(1, cellsAcross(hi.z - lo.z + 2 * margin));

  for (const auto& l : route.lines()) {
    const RoutePolyline& pl = *l.line;
    std::size_t n = std::min(pl.xz.size(), pl.h.size());
    for (std::size_t k = 0; k + 1 < n; ++k) {
      a.push_back(pl.xz[k]);
      b.push_back(pl.xz[k + 1]);
      ha.push_back(pl.h[k]);
      hb.push_back(pl.h[k + 1]);
      line.push_back(static_cast<std::int32_t>(l.id));
      s0.push_back(static_cast<float>(5.0 * static_cast<double>(k)));
    }
  }

  std::vector<std::size_t> cellOfSeg(a.size());
  cellStart.assign(static_cast<std::size_t>(w * h + 1), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    GroundPoint m = (a[i] + b[i]) * 0.5f;
    auto clampCell = [](float v, std::int64_t n) {
      if (!(v >= 0)) return std::int64_t{0};
      return std::min<std::int64_t>(n - 1, static_cast<std::int64_t>(std::min(v, 1.0e9f)));
    };
    std::int64_t cx = clampCell(std::trunc((m.x - origin.x) / cell), w);
    std::int64_t cz = clampCell(std::trunc((m.z - origin.z) / cell), h);
    cellOfSeg[i] = static_cast<std::size_t>(cz * w + cx);
    ++cellStart[cellOfSeg[i] + 1];
  }
  for (std::size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
  std::vector<std::int32_t> cursor(cellStart.begin(), cellStart.end() - 1);
  items.resize(a.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    items[static_cast<std::size_t>(cursor[cellOfSeg[i]]++)] = static_cast<std::int32_t>(i);
}

std::pair<std::int64_t, std::int64_t> RoadIndex::cellOf(GroundPoint p) const {
  // Points that are not numbers, or absurdly far, land far off the grid.
  auto toCell = [](float v) {
    float f = std::floor(v / cellSize);
    if (!(f > -1.0e12f && f < 1.0e12f)) return std::int64_t{-(std::int64_t{1} << 40)};
    return static_cast<std::int64_t>(f);
  };
  return {toCell(p.x - origin.x), toCell(p.z - origin.z)};
}

RoadIndex::Foot RoadIndex::foot(std::int32_t seg, GroundPoint p) const {
  auto i = static_cast<std::size_t>(seg);
  GroundPoint d = b[i] - a[i];
  float t = (p - a[i]).dot(d) / std::max(d.dot(d), 0.000001f);
  t = std::clamp(t, 0.0f, 1.0f);
  GroundPoint f = a[i] + d * t;
  GroundPoint e = f - p;
  return {t, e.dot(e), f};
}

std::optional<RoadIndex::Hit> RoadIndex::nearest(GroundPoint p, float r) const {
  std::int64_t rings = cellsFor(r + 3);
  float best = r * r;
  std::optional<std::int32_t> hit;
  Foot hitFoot;
  auto [cx, cz] = cellOf(p);
  auto visit = [&](std::int32_t seg) {
    Foot f = foot(seg, p);
    if (f.distSq < best) best = f.distSq, hit = seg, hitFoot = f;
  };
  for (std::int64_t i = 0; i <= rings; ++i) {
    for (std::int64_t z = cz - i; z <= cz + i; ++z) {
      if (z == cz - i || z == cz + i) {
        for (std::int64_t x = cx - i; x <= cx + i; ++x) visitCell(x, z, visit);
      } else {
        visitCell(cx - i, z, visit);
        visitCell(cx + i, z, visit);
      }
    }
    float reach = static_cast<float>(i) * cell - 3;
    if (hit && ((reach > 0 && best < reach * reach) || i == rings)) break;
  }
  if (!hit) return std::nullopt;
  auto i = static_cast<std::size_t>(*hit);
  GroundPoint d = b[i] - a[i];
  float len = d.length();
  GroundPoint dir = len > 0.00001f ? d / len : GroundPoint{0, -1};
  Hit out;
  out.dist = std::sqrt(best);
  out.height = ha[i] + hitFoot.t * (hb[i] - ha[i]);
  out.line = line[i];
  out.s = s0[i] + 5 * hitFoot.t;
  out.direction = dir;
  out.foot = hitFoot.point;
  out.side = (p - hitFoot.point).dot({-dir.z, dir.x});
  return out;
}

std::optional<float> RoadIndex::blendedHeight(GroundPoint p, float r) const {
  float sum = 0;
  float total = 0;
  squareWalk(p, cellsFor(r + 3), [&](std::int32_t seg) {
    Foot f = foot(seg, p);
    if (!(f.distSq < r * r)) return;
    auto i = static_cast<std::size_t>(seg);
    float wgt = 1 / (f.distSq + 60);
    sum += wgt * (ha[i] + f.t * (hb[i] - ha[i]));
    total += wgt;
  });
  if (total == 0) return std::nullopt;
  return sum / total;
}

std::optional<float> RoadIndex::lowestHeight(GroundPoint p, float r) const {
  std::optional<float> low;
  squareWalk(p, cellsFor(r), [&](std::int32_t seg) {
    Foot f = foot(seg, p);
    if (!(f.distSq < r * r)) return;
    auto i = static_cast<std::size_t>(seg);
    float height = ha[i] + f.t * (hb[i] - ha[i]);
    if (!low || height < *low) low = height;
  });
  return low;
}

std::optional<float> RoadIndex::lowestPass(GroundPoint p, float r) const {
  std::int64_t radius = cellsFor(r);
  float best = r * r;
  std::optional<std::int32_t> ref;
  float refS = 0;
  float result = 0;
  squareWalk(p, radius, [&](std::int32_t seg) {
    Foot f = foot(seg, p);
    if (!(f.distSq < best)) return;
    auto i = static_cast<std::size_t>(seg);
    best = f.distSq;
    ref = seg;
    refS = s0[i] + 5 * f.t;
    result = ha[i] + f.t * (hb[i] - ha[i]);
  });
  if (!ref) return std::nullopt;
  std::int32_t refLine = line[static_cast<std::size_t>(*ref)];
  squareWalk(p, radius, [&](std::int32_t seg) {
    Foot f = foot(seg, p);
    if (!(f.distSq < r * r)) return;
    auto i = static_cast<std::size_t>(seg);
    float s = s0[i] + 5 * f.t;
    if (line[i] != refLine || std::abs(s - refS) >= 20)
      result = std::min(result, ha[i] + f.t * (hb[i] - ha[i]));
  });
  return result;
}

std::optional<RoadIndex::OtherHit> RoadIndex::otherRoadHit(GroundPoint p, float r, std::int64_t onLine,
                                                           float s, float span,
                                                           std::optional<float> period) const {
  float best = r * r;
  std::optional<OtherHit> out;
  squareWalk(p, cellsFor(r) + 1, [&](std::int32_t seg) {
    auto i = static_cast<std::size_t>(seg);
    if (line[i] == onLine) {
      float gap = std::abs(s0[i] - s);
      if (period && *period - gap < gap) gap = *period - gap;
      if (gap < span) return;
    }
    Foot f = foot(seg, p);
    if (f.distSq < best) {
      best = f.distSq;
      out = OtherHit{line[i], s0[i] + 5 * f.t, 0};
    }
  });
  if (out) out->dist = std::sqrt(best);
  return out;
}

std::optional<float> RoadIndex::otherRoad(GroundPoint p, float r, std::int64_t onLine, float s, float span,
                                          std::optional<float> period) const {
  auto hit = otherRoadHit(p, r, onLine, s, span, period);
  if (!hit) return std::nullopt;
  return hit->dist;
}

std::vector<RoadIndex::Piece> RoadIndex::pieces(GroundPoint p, float r) const {
  std::vector<Piece> out;
  squareWalk(p, cellsFor(r) + 1, [&](std::int32_t seg) {
    Foot f = foot(seg, p);
    if (!(f.distSq < r * r)) return;
    auto i = static_cast<std::size_t>(seg);
    out.push_back({line[i], s0[i] + 5 * f.t, ha[i] + f.t * (hb[i] - ha[i]), std::sqrt(f.distSq)});
  });
  return out;
}

}  // namespace tavik
