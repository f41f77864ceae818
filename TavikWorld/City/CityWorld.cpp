#include "TavikWorld/City/CityWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "TavikCore/Setup/LaunchFlags.h"
#include "TavikWorld/City/ShopParades.h"
#include "TavikWorld/Shared/MapKits.h"

namespace tavik {
namespace {

using Ring = std::vector<GroundPoint>;

struct Placement {
  Point2 dataLo;
  double dataSize = 1;
  double scale = 1;
  Point2 centre;

  GroundPoint operator()(Point2 p) const {
    return {static_cast<float>((p.x - dataLo.x) / dataSize * scale - centre.x),
            static_cast<float>((p.y - dataLo.y) / dataSize * scale - centre.y)};
  }
  // None when any point leaves the finite floats.
  std::optional<Ring> ring(const CityData::Line& line) const {
    Ring out;
    out.reserve(line.size());
    for (const auto& p : line) {
      GroundPoint g = (*this)(p);
      if (!std::isfinite(g.x) || !std::isfinite(g.z)) return std::nullopt;
      out.push_back(g);
    }
    return out;
  }
};

// Cells a grid of this cell size needs over these rings, padded; -1 when
// past any sensible count.
struct Extent {
  GroundPoint lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  GroundPoint hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};

  void add(const Ring& r) {
    for (const auto& p : r) {
      lo = {std::min(lo.x, p.x), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.z, p.z)};
    }
  }
  bool fits(float cell, float pad) const {
    if (lo.x > hi.x) return true;
    double w = (static_cast<double>(hi.x) - lo.x + 2.0 * pad) / cell + 3;
    double h = (static_cast<double>(hi.z) - lo.z + 2.0 * pad) / cell + 3;
    return w * h <= static_cast<double>(CityWorld::maxCells);
  }
};

std::vector<GroundPolygon> polygons(const std::vector<Ring>& rings, const std::string& name) {
  std::vector<GroundPolygon> out;
  out.reserve(rings.size());
  for (const auto& r : rings) out.emplace_back(r, name);
  return out;
}

struct Refused {
  const char* what;
};

// Indexes polygons after checking the grid stays inside the cap.
PolygonIndex indexed(std::vector<GroundPolygon> polys, float cell, const char* what) {
  Extent e;
  for (const auto& p : polys) e.add(p.pts);
  if (!e.fits(cell, 0)) throw Refused{what};
  return PolygonIndex(std::move(polys), cell);
}

std::vector<Ring> placedRings(const std::vector<CityData::Line>& lines, const Placement& place) {
  std::vector<Ring> out;
  for (const auto& l : lines)
    if (auto r = place.ring(l)) out.push_back(std::move(*r));
  return out;
}

std::vector<GroundPolygon> namedPolygons(const std::vector<CityData::Polygon>& items,
                                         const Placement& place) {
  std::vector<GroundPolygon> out;
  for (const auto& p : items)
    if (auto r = place.ring(p.ring)) out.emplace_back(std::move(*r), p.name);
  return out;
}

float segmentDistSq(GroundPoint p, GroundPoint a, GroundPoint b) {
  GroundPoint d = b - a;
  float t = std::clamp((p - a).dot(d) / std::max(d.dot(d), 1e-6f), 0.0f, 1.0f);
  GroundPoint e = a + d * t - p;
  return e.dot(e);
}

}  // namespace

std::optional<CityWorld::PeriodKit> CityWorld::PeriodKit::from(const std::optional<CityKit>& kit) {
  if (!kit) return std::nullopt;
  PeriodKit k;
  for (std::size_t i = 0; i < kit->styles.size(); ++i)
    if (kit->styles[i].period) k.styles.insert(static_cast<std::int64_t>(i));
  if (k.styles.empty()) return std::nullopt;
  auto number = [&](std::string_view name) -> std::optional<float> {
    auto it = kit->numbers.find(name);
    if (it == kit->numbers.end()) return std::nullopt;
    return it->second;
  };
  auto low = number("period.low"), high = number("period.high");
  auto depth = number("period.depth"), length = number("period.length");
  if (!low || !high || !depth || !length || *low > *high) return std::nullopt;
  k.low = *low;
  k.high = *high;
  k.depth = *depth;
  k.length = *length;
  return k;
}

bool CityWorld::Building::isPeriod(const PeriodKit& k) const {
  if (kind != 0 || !(minHeight < 0.5f)) return false;
  if (!k.styles.count(style) || name) return false;
  if (!(k.low <= height && height <= k.high)) return false;
  std::size_t n = ring.size();
  if (n < 3) return false;
  float twice = 0;
  float longest = -1;
  GroundPoint axis{1, 0};
  for (std::size_t i = 0; i < n; ++i) {
    GroundPoint p = ring[i];
    GroundPoint q = ring[(i + 1) % n];
    twice += p.x * q.z - p.z * q.x;
    GroundPoint d = q - p;
    float len = d.length();
    if (len > longest) longest = len, axis = d / std::max(len, 1e-6f);
  }
  float area = std::abs(twice) / 2;
  GroundPoint across{-axis.z, axis.x};
  auto extent = [&](GroundPoint dir) {
    float lo = std::numeric_limits<float>::max();
    float hi = -lo;
    for (const auto& p : ring) lo = std::min(lo, p.dot(dir)), hi = std::max(hi, p.dot(dir));
    return hi - lo;
  };
  float L = std::max(extent(axis), extent(across));
  float D = L <= 1 ? area : area / L;
  return k.depth >= D && L >= k.length;
}

std::optional<CityWorld> CityWorld::build(const CityData& data, const RouteDesign& design,
                                          const RouteMap& map) {
  Placement place{design.dataLo, design.dataSize, map.scale, map.centre};
  auto u = static_cast<float>(map.scale / design.dataSize);
  CityWorld c;
  try {
    auto periodKit = PeriodKit::from(MapKits::kit(design.dataFile));
    for (const auto& b : data.buildings) {
      auto ring = place.ring(b.ring);
      if (!ring) continue;
      Building out{std::move(*ring),
                   static_cast<float>(b.height),
                   static_cast<float>(b.minHeight),
                   b.style,
                   b.hipped,
                   b.name,
                   b.kind,
                   false};
      out.period = periodKit && out.isPeriod(*periodKit);
      c.buildings.push_back(std::move(out));
    }

    c.river = polygons(placedRings(data.river, place), "");
    c.riverCentre = place.ring(data.riverCentre).value_or(Ring{});
    if (!c.river.empty()) {
      Extent e;
      for (const auto& p : c.river) e.add(p.pts);
      if (!e.fits(5, 95)) throw Refused{"river"};
      c.riverField = DistanceField(c.river, 90, 5);
    }
    c.lakes = indexed(namedPolygons(data.lakes, place), 120, "lakes");
    c.greens = indexed(namedPolygons(data.greens, place), 120, "greens");

    for (const auto& t : data.trees) {
      GroundPoint at = place(t.at);
      if (!std::isfinite(at.x) || !std::isfinite(at.z)) continue;
      c.trees.push_back({at, static_cast<float>(t.height), static_cast<float>(t.spread), t.kind});
      if (t.height > 0) c.treesSurveyed = true;
    }
    for (const auto& b : data.bridges)
      if (auto line = place.ring(b.line)) c.bridges.push_back({b.name, b.kind, std::move(*line), b.ridden});
    for (const auto& r : data.rails)
      if (auto line = place.ring(r.line)) {
        std::vector<float> rise;
        for (double z : r.rise) rise.push_back(static_cast<float>(z));
        c.rails.push_back({std::move(*line), std::move(rise), r.bridge, r.service});
      }
    for (const auto& p : data.platforms)
      if (auto ring = place.ring(p.ring))
        c.platforms.push_back({std::move(*ring), static_cast<float>(p.rise), p.covered});
    c.gardens = indexed(polygons(placedRings(data.gardens, place), "gardens"), 120, "gardens");
    c.paved = indexed(polygons(placedRings(data.paved, place), "paved"), 120, "paved");

    std::vector<Ring> houses;
    Extent houseExtent;
    for (const auto& b : c.buildings)
      if (b.kind == 1 || b.period) houses.push_back(b.ring), houseExtent.add(b.ring);
    if (!houseExtent.fits(6, 28)) throw Refused{"house ground"};
    c.houseGround = GroundMask(houses, 22, 6);

    std::vector<GroundPolygon> prints;
    for (const auto& f : data.footprints) {
      auto ring = place.ring(f.ring);
      if (!ring) continue;
      auto it = std::find(c.footprintKinds.begin(), c.footprintKinds.end(), f.kind);
      if (it == c.footprintKinds.end()) it = c.footprintKinds.insert(c.footprintKinds.end(), f.kind);
      prints.emplace_back(std::move(*ring), f.kind, static_cast<std::int64_t>(it - c.footprintKinds.begin()));
    }
    c.footprints = indexed(std::move(prints), 120, "footprints");

    for (const auto& s : data.stations) {
      GroundPoint at = place(s.at);
      if (!std::isfinite(at.x) || !std::isfinite(at.z)) continue;
      float theta = static_cast<float>(s.bearing) * 3.1415925f / 180;
      c.stations.push_back({s.kind, s.name, at, std::atan2(std::sin(theta), -std::cos(theta))});
    }
    for (const auto& w : data.walls)
      if (auto ring = place.ring(w.ring)) c.walls.push_back(std::move(*ring));
    c.islands = indexed(polygons(placedRings(data.islands, place), "island"), 120, "islands");
    c.parkland = indexed(polygons(placedRings(data.parkland, place), "parkland"), 250, "parkland");

    std::vector<StreetIndex::Street> streets;
    Extent streetExtent;
    for (const auto& s : data.streets) {
      auto line = place.ring(s.line);
      if (!line) continue;
      streetExtent.add(*line);
      StreetIndex::Street street{std::move(*line), static_cast<float>(s.halfWidth) * u};
      if (s.near) c.nearStreets.push_back(street);
      streets.push_back(std::move(street));
    }
    if (!streetExtent.fits(40, 0)) throw Refused{"streets"};
    c.streets = StreetIndex(streets);

    if (auto file = CityDetail::load(design)) c.detail.emplace(*file, u, place);
    if (c.detail)
      if (auto kit = ShopParades::Kit::from(MapKits::kit(design.dataFile))) {
        std::vector<GroundPolygon> own;
        for (const auto& b : c.buildings) own.emplace_back(b.ring);
        PolygonIndex index = indexed(std::move(own), 80, "buildings");
        auto parades = ShopParades::build(*kit, c.buildings, index, c.detail->shops, map, c.streets, c.greens,
                                          c.footprints);
        c.buildings.insert(c.buildings.end(), parades.extensions.begin(), parades.extensions.end());
        c.detail->shops = std::move(parades.shops);
        if (LaunchFlags::shared().perf()) {
          std::printf("[city] shop parades: %lld units in %zu extensions\n",
                      static_cast<long long>(parades.units), parades.extensions.size());
          std::fflush(stdout);
        }
      }

    std::vector<GroundPolygon> all;
    for (const auto& b : c.buildings) all.emplace_back(b.ring);
    c.buildingsIndex = indexed(std::move(all), 80, "buildings");

    if (LaunchFlags::shared().perf()) {
      GroundPoint corner;
      if (!c.buildings.empty() && !c.buildings[0].ring.empty()) corner = c.buildings[0].ring[0];
      auto near = c.streets.nearest(corner, 40);
      std::printf(
          "[city] streets %zu islands %zu walls %zu; nearest street to a building corner: %s\n",
          data.streets.size(), data.islands.size(), data.walls.size(),
          near ? ("distance " + std::to_string(near->dist) + " half width " + std::to_string(near->halfWidth))
                     .c_str()
               : "none");
      std::fflush(stdout);
    }
  } catch (const Refused& r) {
    std::printf("[city] %s: the %s spread too far to lay out\n", design.dataFile.value_or("?").c_str(),
                r.what);
    std::fflush(stdout);
    return std::nullopt;
  }
  return c;
}

bool CityWorld::nearBridge(GroundPoint p, float r) const {
  for (const auto& b : bridges)
    for (std::size_t i = 0; i + 1 < b.line.size(); ++i)
      if (segmentDistSq(p, b.line[i], b.line[i + 1]) < r * r) return true;
  return false;
}

bool CityWorld::inLandmark(GroundPoint p, float m) const {
  for (std::int32_t i : footprints.candidates(p, m)) {
    const GroundPolygon& poly = footprints.polys[static_cast<std::size_t>(i)];
    if (poly.inBounds(p, 0) && evenOddContains(poly.pts, p)) return true;
    if (m > 0 && poly.inBounds(p, m) && m > poly.edgeDistance(p)) return true;
  }
  return false;
}

}  // namespace tavik
