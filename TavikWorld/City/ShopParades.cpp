#include "TavikWorld/City/ShopParades.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "TavikWorld/Index/RoadIndex.h"

namespace tavik {
namespace {

using Parades = CityWorld::ShopParades;

struct Wall {
  std::int64_t b = 0;
  std::int64_t e = 0;
  friend auto operator<=>(const Wall&, const Wall&) = default;
};

struct Unit {
  float lo = 0;
  float hi = 0;
  std::optional<std::size_t> shop;  // none for a filler
};

struct Interval {
  float lo = 0;
  float hi = 0;
  std::size_t shop = 0;
};

// Everything a probe in front of a wall can run into.
struct Surroundings {
  const Parades::Kit& kit;
  const RoadIndex& roads;
  const StreetIndex& streets;
  const PolygonIndex& buildings;
  const PolygonIndex& landmarks;
  const PolygonIndex& greens;
  const std::vector<GroundPolygon>& extensions;

  bool blocked(GroundPoint q, std::int64_t own) const {
    if (auto r = roads.nearest(q, kit.pavement + 6); r && r->dist < kit.pavement + 5) return true;
    if (auto s = streets.nearest(q, 14); s && s->dist < s->halfWidth + 2.2f) return true;
    bool other = false;
    buildings.forEachCandidate(q, 0, [&](std::int32_t i) {
      if (i != own && buildings.polys[static_cast<std::size_t>(i)].contains(q)) other = true;
    });
    if (other || landmarks.contains(q) || greens.contains(q)) return true;
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const GroundPolygon& p) { return p.inBounds(q, 0) && evenOddContains(p.pts, q); });
  }

  float probe(GroundPoint foot, GroundPoint n, std::int64_t own) const {
    float limit = kit.depth.high + 0.01f;
    if (limit < 0.6f) return 0;
    for (int k = 0;; ++k) {
      float w = 0.6f + 0.4f * static_cast<float>(k);
      if (!(w <= limit)) return 0;
      if (blocked(foot + n * w, own)) return w - 0.4f;
    }
  }
};

void fillers(std::vector<Unit>& units, float from, float to, float unit) {
  auto n = std::max<std::int64_t>(1, std::llround((to - from) / unit));
  float step = (to - from) / static_cast<float>(n);
  for (std::int64_t i = 0; i < n; ++i)
    units.push_back({from + step * static_cast<float>(i),
                     i + 1 == n ? to : from + step * static_cast<float>(i + 1), std::nullopt});
}

// Lays a wall of length L out in shop and filler units.
std::vector<Unit> layOut(std::vector<Interval> spans, float L, const Parades::Kit& k) {
  std::stable_sort(spans.begin(), spans.end(),
                   [](const Interval& a, const Interval& b) { return a.lo < b.lo; });
  float start = spans.front().lo - k.run;
  if (start < 3.5f) start = 0;
  float end = std::min(L, spans.back().hi + k.run);
  if (L - end < 3.5f) end = L;
  std::vector<Unit> units;
  float c = start;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const Interval& s = spans[i];
    float s0 = std::max(c, s.lo);
    float gap = s0 - c;
    float u0 = c;
    if (gap > k.join) {
      u0 = s0;
      if (gap > 0.05f) fillers(units, c, s0, k.unit);
      // The stretch up to the shop is laid now, whether or not its own unit
      // is built, so later fillers never cover it a second time.
      c = s0;
    }
    float next = i + 1 < spans.size() ? spans[i + 1].lo : end;
    float u1 = std::min(end, std::max(s.hi, u0 + 1.8f));
    float stop = u1;
    if (!(next - u1 > k.join)) stop = i + 1 == spans.size() ? end : std::max(u1, (next + u1) * 0.5f);
    if (stop - u0 > 1.5f) {
      units.push_back({u0, stop, s.shop});
      c = stop;
    }
  }
  if (end - c > 0.05f) fillers(units, c, end, k.unit);
  return units;
}

}  // namespace

std::optional<Parades::Kit> Parades::Kit::from(const std::optional<CityKit>& kit) {
  if (!kit) return std::nullopt;
  Kit k;
  for (std::size_t i = 0; i < kit->styles.size(); ++i)
    if (kit->styles[i].parades) k.styles.insert(static_cast<std::int64_t>(i));
  if (k.styles.empty()) return std::nullopt;
  std::map<std::string_view, float> n;
  for (std::string_view name : CityKit::paradeNumbers) {
    auto it = kit->numbers.find(name);
    if (it == kit->numbers.end()) return std::nullopt;
    n[name] = it->second;
  }
  k.terrace = {n["parade.terrace.low"], n["parade.terrace.high"]};
  k.depth = {n["parade.depth.min"], n["parade.depth.max"]};
  k.height = n["parade.height"];
  k.pavement = n["parade.pavement"];
  k.unit = n["parade.unit"];
  k.join = n["parade.join"];
  k.run = n["parade.run"];
  if (k.terrace.high < k.terrace.low || k.depth.high < k.depth.low || !(k.unit > 0)) return std::nullopt;
  return k;
}

Parades::Result Parades::build(const Kit& K, const std::vector<CityWorld::Building>& buildings,
                               const PolygonIndex& index, const std::vector<CityDetail::World::Shop>& shops,
                               const RouteMap& map, const StreetIndex& streets, const PolygonIndex& greens,
                               const PolygonIndex& landmarks) {
  Result result{{}, shops, 0};
  if (shops.empty() || buildings.empty()) return result;
  RoadIndex roads(map, 60);

  std::map<Wall, std::vector<std::size_t>> walls;
  for (std::size_t i = 0; i < shops.size(); ++i) {
    GroundPoint p = shops[i].at;
    GroundPoint o = shops[i].out;
    if (!roads.nearest(p, 40) || greens.contains(p)) continue;
    auto b = index.first(p - o * 0.7f);
    if (!b || index.contains(p + o * 0.9f)) continue;
    const auto& bd = buildings[static_cast<std::size_t>(*b)];
    if (bd.kind > 1 || bd.name || !(bd.minHeight < 0.5f) || !K.styles.count(bd.style) ||
        !K.terrace.contains(bd.height))
      continue;
    const auto& ring = bd.ring;
    std::optional<std::size_t> best;
    float bestDelta = 0.8f;
    for (std::size_t k = 0; k < ring.size(); ++k) {
      GroundPoint a = ring[k];
      GroundPoint e = ring[(k + 1) % ring.size()] - a;
      float L = e.length();
      if (!(L > 2.2f)) continue;
      GroundPoint d = e / L;
      if (!(std::abs(o.dot(d)) < 0.25f)) continue;
      float t = std::clamp((p - a).dot(d), 0.0f, L);
      float delta = (a + d * t - p).length();
      if (delta < bestDelta) bestDelta = delta, best = k;
    }
    if (!best) continue;
    walls[Wall{*b, static_cast<std::int64_t>(*best)}].push_back(i);
  }

  std::vector<GroundPolygon> extensionPolys;
  std::vector<CityDetail::World::Shop> added;
  Surroundings around{K, roads, streets, index, landmarks, greens, extensionPolys};
  for (const auto& [wall, list] : walls) {
    if (std::all_of(list.begin(), list.end(), [&](std::size_t i) { return shops[i].kind == 1; })) continue;
    const auto& bd = buildings[static_cast<std::size_t>(wall.b)];
    GroundPoint a = bd.ring[static_cast<std::size_t>(wall.e)];
    GroundPoint c = bd.ring[(static_cast<std::size_t>(wall.e) + 1) % bd.ring.size()];
    float L = (c - a).length();
    GroundPoint d = (c - a) / L;
    GroundPoint n{d.z, -d.x};
    if (n.dot(shops[list.front()].out) < 0) n = {-d.z, d.x};

    std::vector<Interval> spans;
    for (std::size_t i : list) {
      float t = (shops[i].at - a).dot(d);
      float h = shops[i].width * 0.5f;
      float lo = t - h;
      spans.push_back({lo > 0 ? lo : 0, std::min(L, t + h), i});
    }
    std::vector<Unit> units = layOut(spans, L, K);
    if (units.empty()) continue;

    std::vector<float> depth;
    for (const auto& u : units) {
      float m = std::min((u.hi - u.lo) * 0.25f, 0.3f);
      float best = std::numeric_limits<float>::max();
      for (float at : {u.lo + m, (u.lo + u.hi) * 0.5f, u.hi - m})
        best = std::min(best, around.probe(a + d * at, n, wall.b));
      depth.push_back(best);
    }
    float mn = std::numeric_limits<float>::max();
    float mx = -mn;
    for (float x : depth)
      if (x >= K.depth.low) mn = std::min(mn, x), mx = std::max(mx, x);
    if (mn <= mx && mx - mn < 2)
      for (float& x : depth)
        if (x >= K.depth.low) x = mn;

    for (std::size_t g = 0; g < units.size();) {
      float d0 = depth[g];
      std::size_t last = g;
      while (last + 1 < units.size() && std::abs(depth[last + 1] - d0) < 0.01f) ++last;
      if (d0 >= K.depth.low && units[last].hi - units[g].lo > 2) {
        GroundPoint p0 = a + d * units[g].lo + n * 0.04f;
        GroundPoint p1 = a + d * units[last].hi + n * 0.04f;
        std::vector<GroundPoint> ring{p0, p1, p1 + n * d0, p0 + n * d0};
        result.extensions.push_back({ring, K.height, 0, bd.style, false, std::nullopt, 3, false});
        extensionPolys.emplace_back(ring);
        result.units += static_cast<std::int64_t>(last - g + 1);
        for (std::size_t u = g; u <= last; ++u) {
          GroundPoint front = a + d * ((units[u].lo + units[u].hi) * 0.5f) + n * (d0 + 0.04f);
          float w = std::max(1.8f, units[u].hi - units[u].lo - 0.35f);
          if (!units[u].shop) {
            added.push_back({front, n, w, 0, ""});
          } else {
            auto& s = result.shops[*units[u].shop];
            s.width = std::min(w, std::max(s.width, w - 0.6f));
            s.at = front;
            s.out = n;
          }
        }
      }
      g = last + 1;
    }
  }
  result.shops.insert(result.shops.end(), added.begin(), added.end());
  return result;
}

}  // namespace tavik
