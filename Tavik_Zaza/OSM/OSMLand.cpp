#include "Tavik_Zaza/OSM/OSMLand.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/Maker/OSMNames.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"

namespace tavik {

using AreaKind = OSMWorld::AreaKind;
using Cover = OSMLand::Cover;
using Feel = OSMBuildings::Feel;
using Points = OSMLand::Points;

namespace {

struct Covered {
  Cover cover;
  int priority;
};

Covered coverOf(AreaKind kind) {
  switch (kind) {
    case AreaKind::water:
      return {Cover::water, 9};
    case AreaKind::glacier:
      return {Cover::ice, 8};
    case AreaKind::commercial:
    case AreaKind::industrial:
      return {Cover::city, 7};
    case AreaKind::residential:
      return {Cover::town, 6};
    case AreaKind::wood:
      return {Cover::wood, 5};
    case AreaKind::beach:
      return {Cover::sand, 4};
    case AreaKind::rock:
      return {Cover::rock, 4};
    case AreaKind::scrub:
    case AreaKind::heath:
    case AreaKind::wetland:
      return {Cover::open, 3};
    case AreaKind::park:
    case AreaKind::grass:
    case AreaKind::meadow:
    case AreaKind::allotments:
    case AreaKind::cemetery:
      return {Cover::open, 2};
    case AreaKind::farmland:
    case AreaKind::orchard:
    case AreaKind::vineyard:
      break;
  }
  return {Cover::farm, 1};
}

bool evenOdd(const Points& ring, Point2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Point2& a = ring[i];
    const Point2& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

std::string_view nameBase(std::string_view biome) {
  if (biome == "snow") return "Snowfields";
  if (biome == "alpine") return "High Ground";
  if (biome == "city") return "Town";
  if (biome == "forest") return "Woods";
  if (biome == "desert") return "Sands";
  return "Countryside";
}

double tenth(double v) {
  return std::round(v * 10) / 10;
}

struct Mediterranean {
  double south, north, west, east;
};
constexpr std::array<Mediterranean, 6> mediterraneanBoxes = {{{30, 44.5, -10, 42},
                                                              {32, 40, -124.5, -116},
                                                              {-38, -30, -75, -70},
                                                              {-35, -32, 17.5, 23},
                                                              {-36, -30, 114, 120},
                                                              {-39, -33, 135, 146}}};

std::string biomeOf(const std::map<Cover, int>& counts, const std::vector<double>& heights, double land) {
  auto share = [&](Cover c) {
    auto found = counts.find(c);
    return found == counts.end() ? 0.0 : found->second / 100.0;
  };
  std::optional<double> mean;
  if (!heights.empty()) {
    double sum = 0;
    for (double h : heights) sum += h;
    mean = sum / static_cast<double>(heights.size());
  }
  if (share(Cover::ice) > 0.25) return "snow";
  if (mean && *mean > 2700) return "snow";
  if (mean && *mean > 1400) return "alpine";
  if (share(Cover::rock) / land > 0.3) return "alpine";
  if ((share(Cover::city) + share(Cover::town)) / land > 0.4) return "city";
  if (share(Cover::wood) / land > 0.42) return "forest";
  if (share(Cover::sand) / land > 0.4) return "desert";
  return "village";
}

double placeRadius(const std::string& kind) {
  if (kind == "city") return 2200;
  if (kind == "town") return 900;
  if (kind == "suburb") return 600;
  if (kind == "quarter") return 350;
  if (kind == "village") return 380;
  return 170;
}

bool oneOf(const std::string& v, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

Cover OSMLand::cover(Point2 p, const std::vector<Points>& coasts, const std::vector<OSMWorld::Area>& areas,
                     const std::vector<std::int32_t>& candidates) {
  if (!coasts.empty() &&
      std::none_of(coasts.begin(), coasts.end(), [&](const Points& ring) { return Geo2::contains(ring, p); }))
    return Cover::sea;
  Cover best = Cover::farm;
  int priority = 0;
  for (auto k : candidates) {
    const auto& area = areas[static_cast<std::size_t>(k)];
    auto c = coverOf(area.kind);
    if (c.priority <= priority) continue;
    if (p.x < area.lo.x || p.x > area.hi.x || p.y < area.lo.y || p.y > area.hi.y) continue;
    auto outer = std::find_if(area.outers.begin(), area.outers.end(),
                              [&](const Points& ring) { return !ring.empty() && evenOdd(ring, p); });
    if (outer == area.outers.end()) continue;
    if (std::any_of(area.holes.begin(), area.holes.end(),
                    [&](const Points& hole) { return !hole.empty() && evenOdd(hole, p); }))
      continue;
    best = c.cover, priority = c.priority;
  }
  return best;
}

std::string_view OSMLand::feelName(Feel feel) {
  switch (feel) {
    case Feel::temperate:
      return "temperate";
    case Feel::mediterranean:
      return "mediterranean";
    case Feel::alpine:
      return "alpine";
    case Feel::other:
      break;
  }
  return "other";
}

Feel OSMLand::feel(double latitude, double longitude, std::optional<double> altitude) {
  const double a = std::fabs(latitude);
  if (altitude && *altitude > (a > 50 ? 600 : 1000)) return Feel::alpine;
  for (const auto& m : mediterraneanBoxes)
    if (latitude > m.south && latitude < m.north && longitude > m.west && longitude < m.east)
      return Feel::mediterranean;
  if (a >= 30 && a < 66) return Feel::temperate;
  return Feel::other;
}

std::vector<MapFile::Region> OSMLand::regions(const OSMWorld& world, const MapFile::Box& box,
                                              const std::vector<Points>& coasts, const OSMGeo& geo,
                                              const OSMScenery::Ground& ground) {
  if (!(box.size > 0) || !std::isfinite(box.size)) return {};
  long n = std::lround(box.size / 1400);
  n = n < 4 ? 3 : std::min(n, 6L);
  const double c = box.size / static_cast<double>(n);
  const Point2 o = box.origin;
  std::vector<std::vector<std::int32_t>> cells(static_cast<std::size_t>(n * n));
  for (std::size_t k = 0; k < world.areas.size(); ++k) {
    Points all;
    for (const auto& ring : world.areas[k].outers) all.insert(all.end(), ring.begin(), ring.end());
    if (all.empty()) continue;
    auto b = Geo2::bounds(all);
    const long c0 = std::max(0L, static_cast<long>(std::trunc((b.lo.x - o.x) / c)));
    const long c1 = std::min(n - 1, static_cast<long>(std::trunc((b.hi.x - o.x) / c)));
    const long r0 = std::max(0L, static_cast<long>(std::trunc((b.lo.y - o.y) / c)));
    const long r1 = std::min(n - 1, static_cast<long>(std::trunc((b.hi.y - o.y) / c)));
    for (long r = r0; r <= r1; ++r)
      for (long col = c0; col <= c1; ++col)
        cells[static_cast<std::size_t>(col + n * r)].push_back(static_cast<std::int32_t>(k));
  }
  const double radius = std::round(0.72 * c);
  std::map<std::string, int> numbers;
  std::vector<MapFile::Region> out;
  for (long row = 0; row < n; ++row) {
    for (long col = 0; col < n; ++col) {
      const auto& candidates = cells[static_cast<std::size_t>(col + n * row)];
      std::map<Cover, int> counts;
      std::vector<double> heights;
      for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
          Point2 p{(static_cast<double>(col) + (j + 0.5) / 10) * c + o.x,
                   (static_cast<double>(row) + (i + 0.5) / 10) * c + o.y};
          ++counts[cover(p, coasts, world.areas, candidates)];
          if ((i == 1 || i == 4 || i == 7) && (j == 1 || j == 4 || j == 7) && ground)
            if (auto h = ground(p)) heights.push_back(*h);
        }
      const double sea = counts[Cover::sea] / 100.0, water = counts[Cover::water] / 100.0;
      const double land = 1 - sea - water;
      if (sea > 0.6 || land <= 0.05) continue;
      const std::string biome = biomeOf(counts, heights, land);
      const Point2 centre{(static_cast<double>(col) + 0.5) * c + o.x,
                          (static_cast<double>(row) + 0.5) * c + o.y};
      std::optional<double> mean;
      if (!heights.empty()) {
        double sum = 0;
        for (double h : heights) sum += h;
        mean = sum / static_cast<double>(heights.size());
      }
      const auto ll = geo.latLon(centre);
      const std::string flavour(feelName(feel(ll.lat, ll.lon, mean)));
      const std::string name = std::string(nameBase(biome)) + " " + std::to_string(++numbers[biome]);
      JSONValue region = JSONValue::object({{"name", JSONValue::string(name)},
                                            {"biome", JSONValue::string(biome)},
                                            {"centre", JSONValue::pt({tenth(centre.x), tenth(centre.y)})},
                                            {"radius", JSONValue::number(radius)},
                                            {"flavour", JSONValue::string(flavour)}});
      auto w = OSMScenery::Parts::world(JSONObject{{"regions", JSONValue::array({std::move(region)})}});
      if (w && !w->regions.empty()) out.push_back(w->regions.front());
    }
  }
  return out;
}

std::vector<MapFile::Village> OSMLand::villages(const OSMWorld& world, const MapFile::Box& box,
                                                const SegmentIndex& route, const SegmentIndex& coastline,
                                                const std::vector<MapFile::Lake>& lakes,
                                                const OSMScenery::Ground& ground, std::size_t limit) {
  struct Found {
    MapFile::Village village;
    double d;
  };
  std::set<std::string> claimed;
  std::vector<Found> found;
  const Point2 o = box.origin;
  for (const auto& place : world.places) {
    const Point2 p = place.at;
    if (!(o.x < p.x && p.x < o.x + box.size && o.y < p.y && p.y < o.y + box.size)) continue;
    auto label = OSMNames::label(place.name, 48);
    if (!label || !claimed.insert(*label).second) continue;
    double r = placeRadius(place.kind);
    if (place.population && *place.population > 0)
      r = std::min(2 * r, std::max(7 * std::sqrt(static_cast<double>(*place.population)), 0.6 * r));
    auto coast = coastline.segments.empty() ? std::nullopt : coastline.nearest(p, 900);
    const bool nearCoast = coast && coast->distance < 900;
    bool nearLake = false;
    for (const auto& lake : lakes)
      for (auto q : lake.points) nearLake = nearLake || plane::distance(p, q) < 350;
    std::string kind;
    if (nearCoast)
      kind = oneOf(place.kind, {"city", "town", "suburb"}) ? "harbour" : "fishing";
    else if (nearLake)
      kind = "lakeside";
    else if (auto h = ground ? ground(p) : std::nullopt; h && *h > 1000)
      kind = "alpine";
    else
      kind = oneOf(place.kind, {"city", "town", "suburb", "quarter"}) ? "market" : "hill";
    auto near = route.nearest(p, 1500);
    const double d = near ? near->distance : 1500;
    if (!(d < 1500)) continue;
    auto village = OSMScenery::Parts::village(*label, kind, {tenth(p.x), tenth(p.y)},
                                              r <= 20 ? 20 : std::round(std::min(r, 5000.0)));
    if (village) found.push_back({std::move(*village), d});
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.d < b.d; });
  std::vector<MapFile::Village> out;
  for (std::size_t i = 0; i < found.size() && i < limit; ++i) out.push_back(std::move(found[i].village));
  return out;
}

std::vector<OSMLand::Verge> OSMLand::townVerges(const std::vector<MapFile::Region>& regions,
                                                const std::vector<Points>& routes,
                                                const SegmentIndex& route) {
  if (std::none_of(regions.begin(), regions.end(),
                   [](const MapFile::Region& r) { return r.biome == "city"; }))
    return {};
  auto radiusAt = [&](Point2 v) {
    auto near = route.nearest(v, 15);
    if (!near) return 13.5;
    const double e = near->distance - 1;
    return e >= 9 && e < 13.5 ? e : 13.5;
  };
  std::vector<Verge> out;
  for (const auto& r : routes) {
    if (r.size() < 2) continue;
    auto dense = Geo2::densify(r, 12);
    for (std::size_t k = 0; k + 1 < dense.size(); ++k) {
      const Point2 p = dense[k], q = dense[k + 1];
      double town = 0, total = 0;
      for (const auto& region : regions) {
        const double s = plane::distance(p, region.centre) / std::max(region.radius, 1.0);
        const double w = std::exp(-2.2 * s * s);
        total += w;
        if (region.biome == "city") town += w;
      }
      if (total <= 1e-9 || town / total < 0.12) continue;
      const Point2 d = q - p;
      const double l = plane::norm(d);
      if (l <= 1e-6) continue;
      const Point2 n{d.y / l, -d.x / l};
      for (Point2 v : {p - n * 26, p + n * 26}) out.push_back({v, radiusAt(v)});
    }
  }
  return out;
}

}  // namespace tavik
