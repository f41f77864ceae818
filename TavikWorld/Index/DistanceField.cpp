#include "TavikWorld/Index/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavik {
namespace {

constexpr float big = 3.4028235e38f;

// Whole cells as a 64-bit count, or -1 for spans that are not numbers or
// too large to count.
std::int64_t whole(float v) {
  float t = std::trunc(v);
  if (!(t > -1.0e15f && t < 1.0e15f)) return -1;
  return static_cast<std::int64_t>(t);
}

// trunc for indices that are clamped afterwards: out-of-range values become
// a far sentinel on their own side.
std::int64_t index(float v) {
  float t = std::trunc(v);
  if (std::isnan(t)) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int64_t>(std::clamp(t, -1.0e15f, 1.0e15f));
}

float segmentDistance(GroundPoint g, GroundPoint a, GroundPoint b) {
  GroundPoint d = b - a;
  float t = std::clamp((g - a).dot(d) / std::max(d.dot(d), 1e-6f), 0.0f, 1.0f);
  return (g - (a + d * t)).length();
}

}  // namespace

DistanceField::DistanceField(const std::vector<GroundPolygon>& polygons, float b, float c)
    : cell(c), band(b) {
  GroundPoint lo{big, big};
  GroundPoint hi{-big, -big};
  for (const auto& p : polygons) {
    if (!std::isnan(p.lo.x)) lo.x = std::min(lo.x, p.lo.x);
    if (!std::isnan(p.lo.z)) lo.z = std::min(lo.z, p.lo.z);
    if (!std::isnan(p.hi.x)) hi.x = std::max(hi.x, p.hi.x);
    if (!std::isnan(p.hi.z)) hi.z = std::max(hi.z, p.hi.z);
  }
  if (polygons.empty()) lo = hi = {0, 0};
  float pad = b + c;
  origin = lo - GroundPoint{pad, pad};
  std::int64_t cw = whole(((hi.x + pad) - (lo.x - pad)) / c);
  std::int64_t ch = whole(((hi.z + pad) - (lo.z - pad)) / c);
  if (cw < 0 || ch < 0 || (cw + 2) > maxPoints || (ch + 2) > maxPoints / std::max<std::int64_t>(2, cw + 2)) {
    // Nothing sensible to rasterise: an empty field that answers the band.
    w = h = 0;
    return;
  }
  w = std::max<std::int64_t>(2, cw + 2);
  h = std::max<std::int64_t>(2, ch + 2);

  std::vector<std::uint8_t> inside(static_cast<std::size_t>(w * h), 0);
  std::vector<float> xs;
  for (const auto& poly : polygons) {
    const auto& pts = poly.pts;
    std::size_t n = pts.size();
    if (n == 0) continue;
    std::int64_t j0 = std::max<std::int64_t>(0, index((poly.lo.z - origin.z) / c));
    std::int64_t j1 = std::min(h - 1, index((poly.hi.z - origin.z) / c) + 1);
    for (std::int64_t j = j0; j <= j1; ++j) {
      float y = origin.z + static_cast<float>(j) * c;
      xs.clear();
      for (std::size_t k = 0; k < n; ++k) {
        GroundPoint p = pts[k];
        GroundPoint q = pts[(k + 1) % n];
        if ((y < p.z) != (y < q.z)) xs.push_back(p.x + (y - p.z) * (q.x - p.x) / (q.z - p.z));
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        std::int64_t i0 = std::max<std::int64_t>(0, index((xs[k] - origin.x) / c) + 1);
        std::int64_t i1 = std::min(w - 1, index((xs[k + 1] - origin.x) / c));
        for (std::int64_t i = i0; i <= i1; ++i) inside[static_cast<std::size_t>(j * w + i)] ^= 1;
      }
    }
  }

  values.assign(static_cast<std::size_t>(w * h), b);
  std::int64_t r = index(b / c) + 1;
  for (const auto& poly : polygons) {
    const auto& pts = poly.pts;
    std::size_t n = pts.size();
    for (std::size_t k = 0; k < n; ++k) {
      GroundPoint pa = pts[k];
      GroundPoint pb = pts[(k + 1) % n];
      GroundPoint emin{std::min(pa.x, pb.x), std::min(pa.z, pb.z)};
      GroundPoint emax{std::max(pa.x, pb.x), std::max(pa.z, pb.z)};
      std::int64_t i0 = std::max<std::int64_t>(0, index((emin.x - origin.x) / c) - r);
      std::int64_t i1 = std::min(w - 1, index((emax.x - origin.x) / c) + r);
      std::int64_t j0 = std::max<std::int64_t>(0, index((emin.z - origin.z) / c) - r);
      std::int64_t j1 = std::min(h - 1, index((emax.z - origin.z) / c) + r);
      for (std::int64_t j = j0; j <= j1; ++j)
        for (std::int64_t i = i0; i <= i1; ++i) {
          GroundPoint g = origin + GroundPoint{static_cast<float>(i) * c, static_cast<float>(j) * c};
          float& v = values[static_cast<std::size_t>(j * w + i)];
          v = std::min(v, segmentDistance(g, pa, pb));
        }
    }
  }
  for (std::size_t i = 0; i < values.size(); ++i)
    if (inside[i]) values[i] = -values[i];
}

float DistanceField::sample(GroundPoint p) const {
  float gx = (p.x - origin.x) / cell;
  float gz = (p.z - origin.z) / cell;
  if (gx < 0 || gz < 0 || std::isnan(gx) || std::isnan(gz)) return band;
  if (!(static_cast<float>(w - 1) > gx) || !(static_cast<float>(h - 1) > gz)) return band;
  auto i = static_cast<std::int64_t>(gx);
  auto j = static_cast<std::int64_t>(gz);
  float fx = gx - static_cast<float>(i);
  float fz = gz - static_cast<float>(j);
  auto k = static_cast<std::size_t>(j * w + i);
  auto uw = static_cast<std::size_t>(w);
  float a = values[k] + (values[k + 1] - values[k]) * fx;
  float b = values[k + uw] + (values[k + uw + 1] - values[k + uw]) * fx;
  return a + (b - a) * fz;
}

GroundMask::GroundMask(const std::vector<std::vector<GroundPoint>>& rings, float s, float c) : cell(c) {
  GroundPoint lo{big, big};
  GroundPoint hi{-big, -big};
  for (const auto& ring : rings)
    for (const auto& p : ring) {
      if (!std::isnan(p.x)) lo.x = std::min(lo.x, p.x), hi.x = std::max(hi.x, p.x);
      if (!std::isnan(p.z)) lo.z = std::min(lo.z, p.z), hi.z = std::max(hi.z, p.z);
    }
  if (!(hi.x > lo.x)) return;
  float pad = s + c;
  std::int64_t cw = whole(std::ceil(((hi.x + pad) - (lo.x - pad)) / c));
  std::int64_t ch = whole(std::ceil(((hi.z + pad) - (lo.z - pad)) / c));
  // No usable extent, or more cells than any ground colouring needs: empty.
  if (cw < 0 || ch < 0 || cw + 1 > maxCells || ch + 1 > maxCells / (cw + 1)) return;
  origin = lo - GroundPoint{pad, pad};
  w = cw + 1;
  h = ch + 1;
  bits.assign(static_cast<std::size_t>(w * h), 0);
  for (const auto& ring : rings) {
    std::size_t n = ring.size();
    if (n < 3) continue;
    GroundPoint rlo = ring[0];
    GroundPoint rhi = ring[0];
    for (const auto& p : ring) {
      rlo = {std::min(rlo.x, p.x), std::min(rlo.z, p.z)};
      rhi = {std::max(rhi.x, p.x), std::max(rhi.z, p.z)};
    }
    std::int64_t i0 = std::max<std::int64_t>(0, index((rlo.x - s - origin.x) / c));
    std::int64_t i1 = std::min(w - 1, index((rhi.x + s - origin.x) / c) + 1);
    std::int64_t j0 = std::max<std::int64_t>(0, index((rlo.z - s - origin.z) / c));
    std::int64_t j1 = std::min(h - 1, index((rhi.z + s - origin.z) / c) + 1);
    for (std::int64_t j = j0; j <= j1; ++j)
      for (std::int64_t i = i0; i <= i1; ++i) {
        std::uint8_t& bit = bits[static_cast<std::size_t>(j * w + i)];
        if (bit) continue;
        GroundPoint q =
            origin + GroundPoint{(static_cast<float>(i) + 0.5f) * c, (static_cast<float>(j) + 0.5f) * c};
        bool inBox = rlo.x <= q.x && q.x <= rhi.x && rlo.z <= q.z && q.z <= rhi.z;
        if (inBox && evenOddContains(ring, q)) {
          bit = 1;
          continue;
        }
        float d = std::numeric_limits<float>::max();
        for (std::size_t k = 0; k < n; ++k) d = std::min(d, segmentDistance(q, ring[k], ring[(k + 1) % n]));
        if (s > d) bit = 1;
      }
  }
}

bool GroundMask::contains(GroundPoint p) const {
  float fi = std::floor((p.x - origin.x) / cell);
  float fj = std::floor((p.z - origin.z) / cell);
  if (!(fi >= 0 && fj >= 0 && fi < static_cast<float>(w) && fj < static_cast<float>(h))) return false;
  auto i = static_cast<std::int64_t>(fi);
  auto j = static_cast<std::int64_t>(fj);
  if (i >= w || j >= h) return false;
  return bits[static_cast<std::size_t>(j * w + i)] != 0;
}

}  // namespace tavik
