#include "Tavik_Zaza/OSM/OSMWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "Tavik_Zaza/Maker/Geo2.h"

namespace tavik {

using Points = OSMWorld::Points;
using AreaKind = OSMWorld::AreaKind;

namespace {

constexpr std::array<std::string_view, 19> kindNames = {
    "wood",    "scrub",    "heath",      "park",     "grass",       "meadow",     "farmland",
    "orchard", "vineyard", "allotments", "cemetery", "residential", "commercial", "industrial",
    "water",   "wetland",  "beach",      "rock",     "glacier"};

struct KindRow {
  std::string_view tag;
  std::vector<std::string_view> values;
  AreaKind kind;
};

const std::vector<KindRow>& kindRows() {
  static const std::vector<KindRow> rows = {
      {"natural", {"wood"}, AreaKind::wood},
      {"natural", {"scrub"}, AreaKind::scrub},
      {"natural", {"heath", "grassland", "fell", "moor"}, AreaKind::heath},
      {"natural", {"water"}, AreaKind::water},
      {"natural", {"wetland"}, AreaKind::wetland},
      {"natural", {"beach", "sand", "shingle"}, AreaKind::beach},
      {"natural", {"bare_rock", "scree", "rock"}, AreaKind::rock},
      {"natural", {"glacier"}, AreaKind::glacier},
      {"landuse", {"forest"}, AreaKind::wood},
      {"landuse", {"farmland", "farmyard", "greenhouse_horticulture", "plant_nursery"}, AreaKind::farmland},
      {"landuse", {"orchard"}, AreaKind::orchard},
      {"landuse", {"vineyard"}, AreaKind::vineyard},
      {"landuse", {"meadow", "grass", "greenfield", "village_green"}, AreaKind::meadow},
      {"landuse", {"allotments"}, AreaKind::allotments},
      {"landuse", {"cemetery"}, AreaKind::cemetery},
      {"landuse", {"recreation_ground"}, AreaKind::park},
      {"landuse", {"residential"}, AreaKind::residential},
      {"landuse", {"commercial", "retail"}, AreaKind::commercial},
      {"landuse",
       {"industrial", "railway", "construction", "brownfield", "quarry", "military", "garages", "depot"},
       AreaKind::industrial},
      {"landuse", {"reservoir", "basin"}, AreaKind::water},
      {"leisure", {"park", "garden", "common", "recreation_ground", "playground"}, AreaKind::park},
      {"leisure", {"golf_course", "pitch", "sports_centre"}, AreaKind::grass},
      {"waterway", {"riverbank"}, AreaKind::water},
      {"amenity", {"grave_yard"}, AreaKind::cemetery},
  };
  return rows;
}

const std::string* tag(const OSMTags& tags, const std::string& key) {
  auto found = tags.find(key);
  return found == tags.end() ? nullptr : &found->second;
}

bool has(const OSMTags& tags, const std::string& key) {
  return tags.count(key) != 0;
}

// Latitudes and longitudes on the globe; replies are outside data, and a
// point past the poles or the date line would wreck every sum built on it.
bool onGlobe(Point2 latLon) {
  return latLon.x >= -90 && latLon.x <= 90 && latLon.y >= -180 && latLon.y <= 180;
}

bool onGlobe(const std::vector<Point2>& latLon) {
  return std::all_of(latLon.begin(), latLon.end(), [](Point2 p) { return onGlobe(p); });
}

bool onGlobe(const OSMRelation& relation) {
  return std::all_of(relation.members.begin(), relation.members.end(),
                     [](const OSMRelation::Member& m) { return onGlobe(m.geometry); });
}

Points convert(const std::vector<Point2>& latLon, const OSMGeo& geo) {
  Points out;
  out.reserve(latLon.size());
  for (auto p : latLon) out.push_back(geo.point(p.x, p.y));
  return out;
}

double ringArea(const Points& ring) {
  if (ring.size() < 3) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Point2& a = ring[i];
    const Point2& b = ring[(i + 1) % ring.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return std::fabs(sum / 2);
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

std::vector<Points> turnedRings(const std::vector<Points>& pieces) {
  std::vector<Points> out;
  for (auto& ring : Geo2::rings(pieces)) out.push_back(Geo2::anticlockwise(ring));
  return out;
}

// Digits of a population text read as a whole number, or nothing.
std::optional<std::int64_t> population(const std::string* text) {
  if (!text) return std::nullopt;
  std::string digits;
  for (char c : *text)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.empty() || digits.size() > 19) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(digits.c_str(), &end, 10);
  if (errno == ERANGE || *end != '\0') return std::nullopt;
  return static_cast<std::int64_t>(v);
}

void nearWay(OSMWorld& w, const OSMWay& way, const OSMGeo& geo) {
  const std::string* building = tag(way.tags, "building");
  if (building && *building != "no" && way.closed()) {
    w.buildings.push_back({way.id, Geo2::anticlockwise(convert(way.geometry, geo)), way.tags});
    return;
  }
  if (way.geometry.size() < 2) return;
  if (const std::string* highway = tag(way.tags, "highway")) {
    w.highways.push_back({way.id, *highway, convert(way.geometry, geo), way.tags});
  } else if (const std::string* natural = tag(way.tags, "natural"); natural && *natural == "tree_row") {
    w.treeRows.push_back({way.id, "tree_row", convert(way.geometry, geo), way.tags});
  }
}

void nearRelation(OSMWorld& w, const OSMRelation& relation, const OSMGeo& geo) {
  if (!has(relation.tags, "building")) return;
  std::vector<Points> pieces;
  for (const auto& m : relation.members)
    if (m.type == "way" && m.role == "outer") pieces.push_back(convert(m.geometry, geo));
  OSMTags tags = relation.tags;
  tags.erase("type");
  for (auto& ring : turnedRings(pieces)) w.buildings.push_back({relation.id, std::move(ring), tags});
}

void coverWay(OSMWorld& w, const OSMWay& way, const OSMGeo& geo, std::vector<OSMWorld::CoastChain>& coast) {
  const bool line = way.geometry.size() >= 2;
  const std::string* natural = tag(way.tags, "natural");
  if (natural && *natural == "coastline" && line) {
    std::int64_t first = way.nodes.empty() ? 0 : way.nodes.front();
    std::int64_t last = way.nodes.empty() ? 0 : way.nodes.back();
    coast.push_back({first, last, convert(way.geometry, geo)});
    return;
  }
  if (const std::string* highway = tag(way.tags, "highway"); highway && line) {
    w.mainRoads.push_back({way.id, *highway, convert(way.geometry, geo), way.tags});
    return;
  }
  if (const std::string* railway = tag(way.tags, "railway"); railway && line && !has(way.tags, "tunnel")) {
    w.railways.push_back({way.id, *railway, convert(way.geometry, geo), way.tags});
    return;
  }
  if (const std::string* waterway = tag(way.tags, "waterway"); waterway && *waterway != "riverbank" && line) {
    w.waterways.push_back({way.id, *waterway, convert(way.geometry, geo), way.tags});
    return;
  }
  auto kind = OSMWorld::areaKind(way.tags);
  if (!kind || !way.closed()) return;
  Points ring = Geo2::anticlockwise(convert(way.geometry, geo));
  if (ring.size() < 3) return;
  w.areas.emplace_back(way.id, *kind, std::vector<Points>{std::move(ring)}, std::vector<Points>{}, way.tags);
}

void coverRelation(OSMWorld& w, const OSMRelation& relation, const OSMGeo& geo) {
  auto kind = OSMWorld::areaKind(relation.tags);
  if (!kind) return;
  std::vector<Points> outerPieces, innerPieces;
  for (const auto& m : relation.members) {
    if (m.type != "way") continue;
    (m.role == "inner" ? innerPieces : outerPieces).push_back(convert(m.geometry, geo));
  }
  auto outers = turnedRings(outerPieces);
  if (outers.empty()) return;
  w.areas.emplace_back(relation.id, *kind, std::move(outers), turnedRings(innerPieces), relation.tags);
}

void coverNode(OSMWorld& w, const OSMNode& node, const OSMGeo& geo) {
  const std::string* place = tag(node.tags, "place");
  if (!place) return;
  const std::string* name = tag(node.tags, "name:en");
  if (!name) name = tag(node.tags, "name");
  if (!name) return;
  w.places.push_back(
      {*name, *place, geo.point(node.at.x, node.at.y), population(tag(node.tags, "population"))});
}

}  // namespace

const std::vector<AreaKind>& OSMWorld::allAreaKinds() {
  static const std::vector<AreaKind> all = [] {
    std::vector<AreaKind> kinds;
    for (std::size_t i = 0; i < kindNames.size(); ++i) kinds.push_back(static_cast<AreaKind>(i));
    return kinds;
  }();
  return all;
}

std::string_view OSMWorld::rawValue(AreaKind kind) {
  return kindNames[static_cast<std::size_t>(kind)];
}

std::optional<AreaKind> OSMWorld::areaKindNamed(std::string_view raw) {
  for (std::size_t i = 0; i < kindNames.size(); ++i)
    if (kindNames[i] == raw) return static_cast<AreaKind>(i);
  return std::nullopt;
}

std::optional<AreaKind> OSMWorld::areaKind(const OSMTags& tags) {
  for (const auto& row : kindRows()) {
    auto found = tags.find(std::string(row.tag));
    if (found == tags.end()) continue;
    for (auto v : row.values)
      if (found->second == v) return row.kind;
  }
  return std::nullopt;
}

OSMWorld::Area::Area(std::int64_t id, AreaKind kind, std::vector<Points> outers, std::vector<Points> holes,
                     OSMTags tags)
    : id(id), kind(kind), outers(std::move(outers)), holes(std::move(holes)), tags(std::move(tags)) {
  Points all;
  for (const auto& ring : this->outers) all.insert(all.end(), ring.begin(), ring.end());
  auto b = Geo2::bounds(all);
  lo = b.lo, hi = b.hi;
  for (const auto& ring : this->outers) area += ringArea(ring);
  for (const auto& ring : this->holes) area -= ringArea(ring);
}

bool OSMWorld::Area::contains(Point2 p) const {
  if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) return false;
  for (const auto& ring : outers) {
    if (ring.empty() || !evenOdd(ring, p)) continue;
    for (const auto& hole : holes)
      if (!hole.empty() && evenOdd(hole, p)) return false;
    return true;
  }
  return false;
}

std::vector<Points> OSMWorld::joinCoast(const std::vector<CoastChain>& chains) {
  std::unordered_map<std::int64_t, std::size_t> byFirst;
  std::unordered_set<std::int64_t> lasts;
  for (std::size_t i = 0; i < chains.size(); ++i) {
    byFirst[chains[i].first] = i;  // the highest number wins
    lasts.insert(chains[i].last);
  }
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < chains.size(); ++i)
    if (!lasts.count(chains[i].first)) order.push_back(i);
  for (std::size_t i = 0; i < chains.size(); ++i) order.push_back(i);
  std::vector<bool> used(chains.size(), false);
  std::vector<Points> out;
  for (std::size_t start : order) {
    if (used[start]) continue;
    used[start] = true;
    Points line = chains[start].pts;
    std::size_t current = start;
    for (;;) {
      auto next = byFirst.find(chains[current].last);
      if (next == byFirst.end() || used[next->second]) break;
      current = next->second;
      used[current] = true;
      line.insert(line.end(), chains[current].pts.begin() + 1, chains[current].pts.end());
    }
    out.push_back(std::move(line));
  }
  return out;
}

OSMWorld OSMWorld::make(const OSMData& near, const OSMData& cover, const OSMGeo& geo) {
  OSMWorld w;
  for (const auto& way : near.ways)
    if (onGlobe(way.geometry)) nearWay(w, way, geo);
  for (const auto& relation : near.relations)
    if (onGlobe(relation)) nearRelation(w, relation, geo);
  for (const auto& node : near.nodes) {
    if (!onGlobe(node.at)) continue;
    const std::string* natural = tag(node.tags, "natural");
    if (natural && *natural == "tree") w.trees.push_back({geo.point(node.at.x, node.at.y), node.tags});
  }
  std::vector<CoastChain> coast;
  for (const auto& way : cover.ways)
    if (onGlobe(way.geometry)) coverWay(w, way, geo, coast);
  for (const auto& relation : cover.relations)
    if (onGlobe(relation)) coverRelation(w, relation, geo);
  for (const auto& node : cover.nodes)
    if (onGlobe(node.at)) coverNode(w, node, geo);
  w.coastline = joinCoast(coast);
  return w;
}

}  // namespace tavik
