#include "TavikWorld/Terrain/TerrainWorld.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Theme/Atmosphere.h"
#include "TavikCore/Theme/MapColour.h"

namespace tavik {
namespace {

// Map points into world space, in doubles until stored.
struct Placement {
  Point2 dataLo;
  double dataSize = 1;
  double scale = 1;
  Point2 centre;

  GroundPoint operator()(Point2 p) const {
    return {static_cast<float>((p.x - dataLo.x) / dataSize * scale - centre.x),
            static_cast<float>((p.y - dataLo.y) / dataSize * scale - centre.y)};
  }
};

// Per-axis extent of the points, skipping components that are not numbers;
// an empty result has lo above hi.
TerrainWorld::Bounds extent(const std::vector<GroundPoint>& pts) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  TerrainWorld::Bounds b{{inf, inf}, {-inf, -inf}};
  for (const auto& p : pts) {
    if (!std::isnan(p.x)) b.lo.x = std::min(b.lo.x, p.x), b.hi.x = std::max(b.hi.x, p.x);
    if (!std::isnan(p.z)) b.lo.z = std::min(b.lo.z, p.z), b.hi.z = std::max(b.hi.z, p.z);
  }
  return b;
}

GroundPolygon ring(const std::vector<Point2>& points, const Placement& place, std::string name) {
  std::vector<GroundPoint> pts;
  pts.reserve(points.size());
  for (const auto& p : points) pts.push_back(place(p));
  GroundPolygon poly;
  TerrainWorld::Bounds b = extent(pts);
  // A ring without usable points still has a box, at the origin.
  if (b.lo.x > b.hi.x) b.lo.x = b.hi.x = 0;
  if (b.lo.z > b.hi.z) b.lo.z = b.hi.z = 0;
  poly.pts = std::move(pts);
  poly.lo = b.lo;
  poly.hi = b.hi;
  poly.name = std::move(name);
  return poly;
}

RoadSurface surfaceNamed(const std::optional<std::string>& text) {
  if (!text) return RoadSurface::tarmac;
  if (*text == "gravel") return RoadSurface::gravel;
  if (*text == "cobbles") return RoadSurface::cobbles;
  if (*text == "boardwalk") return RoadSurface::boardwalk;
  if (*text == "concrete") return RoadSurface::concrete;
  return RoadSurface::tarmac;
}

// The roads of one kind reduced to their ground paths, each with a box
// padded by 20 m.
void spans(const std::vector<TerrainWorld::Road>& roads, const char* kind,
           std::vector<std::vector<GroundPoint>>& lines, std::vector<TerrainWorld::Bounds>& boxes,
           std::vector<std::string>* names) {
  for (const auto& road : roads) {
    if (road.kind != kind) continue;
    std::vector<GroundPoint> path;
    path.reserve(road.pts.size());
    for (const auto& p : road.pts) path.push_back({p.x, p.z});
    TerrainWorld::Bounds b = extent(path);
    if (path.empty()) b = {{0, 0}, {0, 0}};
    boxes.push_back({{b.lo.x - 20, b.lo.z - 20}, {b.hi.x + 20, b.hi.z + 20}});
    lines.push_back(std::move(path));
    if (names) names->push_back(road.name);
  }
}

}  // namespace

std::optional<TerrainWorld::Flavour> TerrainWorld::flavourNamed(std::string_view text) {
  if (text == "mediterranean") return Flavour::mediterranean;
  if (text == "alpine") return Flavour::alpine;
  if (text == "temperate") return Flavour::temperate;
  if (text == "other") return Flavour::other;
  return std::nullopt;
}

TerrainWorld::TerrainWorld(const Source& source, const RouteDesign& design, const RouteMap& map) {
  const MapFile::World& w = source.world;
  const MapFile::Terrain* terrain = w.terrain ? &*w.terrain : nullptr;
  Placement place{design.dataLo, design.dataSize, map.scale, map.centre};
  double kd = map.scale / design.dataSize;
  k = static_cast<float>(kd);
  relief = static_cast<float>(map.relief);
  origin = place({0, 0});

  if (w.network) {
    for (const auto& r : w.network->roads) {
      Road road{r.name, r.kind, r.from, r.to, {}, surfaceNamed(r.surface)};
      road.pts.reserve(r.points.size());
      for (const auto& p : r.points) {
        GroundPoint g = place({p.x, p.y});
        road.pts.push_back({g.x, static_cast<float>(p.height * map.relief), g.z});
      }
      roads.push_back(std::move(road));
    }
  }

  if (terrain)
    for (const auto& c : terrain->coasts) coasts.push_back(ring(c, place, "coast"));
  coastIndex = CoastIndex(coasts, static_cast<float>(200 * kd));

  for (const auto& v : w.villages) {
    std::optional<float> square;
    if (v.square) square = static_cast<float>(*v.square * kd);
    villages.push_back(
        {v.name, PlaceKind{v.kind}, place(v.centre), static_cast<float>(v.radius * kd), square});
  }

  spans(roads, "tunnel", tunnels, tunnelBounds, nullptr);
  spans(roads, "bridge", bridges, bridgeBounds, &bridgeNames);

  if (terrain) {
    for (const auto& l : terrain->lakes) {
      lakes.push_back(ring(l.points, place, l.name.value_or("")));
      Lake info;
      info.level = static_cast<float>(l.level * map.relief);
      info.bank = static_cast<float>(l.bank.value_or(8));
      info.depth = static_cast<float>(l.depth.value_or(1.2));
      if (l.shore)
        if (auto colour = MapColour::parse(*l.shore)) info.shore = Atmosphere::lin(*colour, 1);
      lakeInfo.push_back(info);
    }
  }

  for (const auto& r : w.regions) {
    std::optional<Flavour> flavour;
    if (r.flavour) flavour = flavourNamed(*r.flavour);
    regions.push_back({r.name, biomeNamed(r.biome).value_or(Biome::village), place(r.centre),
                       static_cast<float>(r.radius * kd), flavour});
  }
  followGround = w.regionsFollowGround && source.grid && !regions.empty();

  if (terrain) {
    for (const auto& i : terrain->islets)
      islets.push_back({place(i.at), static_cast<float>(i.radius * kd),
                        static_cast<float>(i.height * map.relief), i.wooded});
    // A negative seed keeps its bits: the rock's shape only needs them fixed.
    for (const auto& r : terrain->rocks)
      rocks.push_back({place(r.at), static_cast<float>(r.radius), static_cast<float>(r.height),
                       static_cast<std::uint64_t>(r.seed)});
    if (terrain->snowline) snowline = static_cast<float>(*terrain->snowline * map.relief);
    if (const auto& rough = terrain->roughness)
      roughness = Roughness{static_cast<std::uint32_t>(static_cast<std::uint64_t>(rough->seed)),
                            {static_cast<float>(rough->origin.x), static_cast<float>(rough->origin.y)},
                            static_cast<float>(rough->scale)};
  }

  grid = source.grid;
  if (grid) {
    gScale = static_cast<float>(1 / (kd * grid->cell));
    gOffset = {static_cast<float>(-(grid->origin.x + origin.x / kd) / grid->cell),
               static_cast<float>(-(grid->origin.y + origin.z / kd) / grid->cell)};
  }

  Bounds b;
  if (!coasts.empty()) {
    b = {coasts[0].lo, coasts[0].hi};
    for (const auto& c : coasts) {
      b.lo = {std::min(b.lo.x, c.lo.x), std::min(b.lo.z, c.lo.z)};
      b.hi = {std::max(b.hi.x, c.hi.x), std::max(b.hi.z, c.hi.z)};
    }
  } else {
    std::vector<GroundPoint> all;
    for (const auto& r : roads)
      for (const auto& p : r.pts) all.push_back({p.x, p.z});
    b = extent(all);
  }
  if (b.lo.x <= b.hi.x) {
    lo = {b.lo.x - 400, b.lo.z - 400};
    hi = {b.hi.x + 400, b.hi.z + 400};
  } else {
    lo = map.lo;
    hi = map.hi;
    if (map.worldLo) lo = {std::min(lo.x, map.worldLo->x), std::min(lo.z, map.worldLo->z)};
    if (map.worldHi) hi = {std::max(hi.x, map.worldHi->x), std::max(hi.z, map.worldHi->z)};
  }
}

}  // namespace tavik
