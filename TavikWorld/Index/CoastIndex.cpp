#include "TavikWorld/Index/CoastIndex.h"

#include <algorithm>
#include <cmath>

namespace tavik {
namespace {

std::int64_t floor64(float v) {
  return static_cast<std::int64_t>(std::floor(v));
}

}  // namespace

CoastIndex::CoastIndex(std::vector<GroundPolygon> rs, float c)
    : rings(std::move(rs)), cell(std::max(c, 1.0f)) {
  if (rings.size() > maxRings) throw TooLarge("a coast of more than 2048 rings");
  for (const auto& r : rings)
    if (r.pts.size() > maxRingPoints) throw TooLarge("a coast ring of more than 1048576 points");
  GroundPoint lo, hi;
  bool any = false;
  for (const auto& r : rings) {
    if (!any) {
      lo = r.lo;
      hi = r.hi;
      any = true;
      continue;
    }
    if (!std::isnan(r.lo.x)) lo.x = std::min(lo.x, r.lo.x);
    if (!std::isnan(r.lo.z)) lo.z = std::min(lo.z, r.lo.z);
    if (!std::isnan(r.hi.x)) hi.x = std::max(hi.x, r.hi.x);
    if (!std::isnan(r.hi.z)) hi.z = std::max(hi.z, r.hi.z);
  }
  origin = lo - GroundPoint{3 * cell, 3 * cell};
  w = std::max<std::int64_t>(1, static_cast<std::int64_t>((hi.x - lo.x + 6 * cell) / cell) + 1);
  h = std::max<std::int64_t>(1, static_cast<std::int64_t>((hi.z - lo.z + 6 * cell) / cell) + 1);
  auto cells = static_cast<std::size_t>(w * h);
  segs.assign(cells, {});
  for (std::size_t ri = 0; ri < rings.size(); ++ri) {
    const auto& pts = rings[ri].pts;
    for (std::size_t e = 0; e < pts.size(); ++e) {
      GroundPoint a = pts[e], b = pts[(e + 1) % pts.size()];
      auto col = [&](float x) { return std::clamp<std::int64_t>(floor64((x - origin.x) / cell), 0, w - 1); };
      auto row = [&](float z) { return std::clamp<std::int64_t>(floor64((z - origin.z) / cell), 0, h - 1); };
      auto code = static_cast<std::int32_t>((ri << 20) + e);
      for (std::int64_t r = row(std::min(a.z, b.z)); r <= row(std::max(a.z, b.z)); ++r)
        for (std::int64_t c2 = col(std::min(a.x, b.x)); c2 <= col(std::max(a.x, b.x)); ++c2)
          segs[static_cast<std::size_t>(r * w + c2)].push_back(code);
    }
  }
  holder.assign(cells, outside);
  float reachSq = (0.75f * cell) * (0.75f * cell);
  for (std::int64_t r = 0; r < h; ++r)
    for (std::int64_t c2 = 0; c2 < w; ++c2) {
      GroundPoint centre =
          origin + GroundPoint{(static_cast<float>(c2) + 0.5f) * cell, (static_cast<float>(r) + 0.5f) * cell};
      bool near = false;
      for (std::int64_t rr = std::max<std::int64_t>(0, r - 1); rr <= std::min(h - 1, r + 1) && !near; ++rr)
        for (std::int64_t cc = std::max<std::int64_t>(0, c2 - 1); cc <= std::min(w - 1, c2 + 1) && !near;
             ++cc)
          for (std::int32_t code : segs[static_cast<std::size_t>(rr * w + cc)])
            if (edgeDistSq(centre, code) < reachSq) {
              near = true;
              break;
            }
      std::int16_t& hold = holder[static_cast<std::size_t>(r * w + c2)];
      if (near) {
        hold = mixed;
        continue;
      }
      for (std::size_t ri = 0; ri < rings.size(); ++ri)
        if (rings[ri].inBounds(centre, 0) && evenOddContains(rings[ri].pts, centre)) {
          hold = static_cast<std::int16_t>(ri);
          break;
        }
    }
}

float CoastIndex::edgeDistSq(GroundPoint p, std::int32_t code) const {
  const auto& pts = rings[static_cast<std::size_t>(code >> 20)].pts;
  auto e = static_cast<std::size_t>(code & 0xFFFFF);
  return closestOnSegment(p, pts[e], pts[(e + 1) % pts.size()]).distSq;
}

bool CoastIndex::ringHolds(std::size_t ring, GroundPoint p) const {
  const auto& r = rings[ring];
  return !r.pts.empty() && r.inBounds(p, 0) && evenOddContains(r.pts, p);
}

std::optional<std::pair<std::int64_t, std::int64_t>> CoastIndex::cellOf(GroundPoint p) const {
  float ux = (p.x - origin.x) / cell, uz = (p.z - origin.z) / cell;
  if (!(ux >= 0) || !(uz >= 0) || ux >= static_cast<float>(w) || uz >= static_cast<float>(h))
    return std::nullopt;
  return std::pair{static_cast<std::int64_t>(ux), static_cast<std::int64_t>(uz)};
}

std::optional<std::int64_t> CoastIndex::containing(GroundPoint p) const {
  auto c = cellOf(p);
  if (!c) return std::nullopt;
  std::int16_t hold = holder[static_cast<std::size_t>(c->second * w + c->first)];
  if (hold >= 0) return hold;
  if (hold == outside) return std::nullopt;
  for (std::size_t ri = 0; ri < rings.size(); ++ri)
    if (ringHolds(ri, p)) return static_cast<std::int64_t>(ri);
  return std::nullopt;
}

std::optional<float> CoastIndex::nearest(GroundPoint p, float radius,
                                         std::optional<std::int64_t> ring) const {
  float m0 = std::ceil(radius / cell);
  float fx = std::floor((p.x - origin.x) / cell), fz = std::floor((p.z - origin.z) / cell);
  // Points or radii beyond any grid are too far from every edge.
  if (!std::isfinite(m0) || !std::isfinite(fx) || !std::isfinite(fz) || std::abs(fx) > 1e15f ||
      std::abs(fz) > 1e15f || m0 > 1e15f)
    return std::nullopt;
  auto m = static_cast<std::int64_t>(m0);
  auto cx = static_cast<std::int64_t>(fx), cz = static_cast<std::int64_t>(fz);
  if (cx + m < 0 || cz + m < 0 || cx - m >= w || cz - m >= h) return std::nullopt;
  float best = radius * radius;
  bool found = false;
  auto visit = [&](std::int64_t c, std::int64_t r) {
    if (c < 0 || r < 0 || c >= w || r >= h) return;
    for (std::int32_t code : segs[static_cast<std::size_t>(r * w + c)]) {
      if (ring && (code >> 20) != *ring) continue;
      float d = edgeDistSq(p, code);
      if (d < best) best = d, found = true;
    }
  };
  // Rings of cells outwards from the point's own; once something nearer
  // than the next ring can hold is found, the rest cannot improve on it.
  for (std::int64_t i = 0; i <= m; ++i) {
    for (std::int64_t r = cz - i; r <= cz + i; ++r) {
      if (r == cz - i || r == cz + i) {
        for (std::int64_t c = cx - i; c <= cx + i; ++c) visit(c, r);
      } else {
        visit(cx - i, r);
        visit(cx + i, r);
      }
    }
    float reach = static_cast<float>(i) * cell;
    if (found && best <= reach * reach) break;
  }
  if (!found) return std::nullopt;
  return std::sqrt(best);
}

}  // namespace tavik
