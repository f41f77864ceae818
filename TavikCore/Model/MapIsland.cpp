#include "TavikCore/Model/MapIsland.h"

namespace tavik {

namespace {

JSONValue islandJSON(const MapFile::World& world, const MapFile::Terrain& terrain,
                     const MapFile::Network& network) {
  JSONArray roads;
  for (const auto& r : network.roads) {
    JSONArray points;
    for (const auto& p : r.points) points.push_back(JSONValue::pt3(p));
    roads.push_back(JSONValue::object({{"n", JSONValue::string(r.name)},
                                       {"k", JSONValue::string(r.kind)},
                                       {"a", JSONValue::string(r.from)},
                                       {"b", JSONValue::string(r.to)},
                                       {"p", JSONValue::array(std::move(points))}}));
  }
  JSONArray coasts;
  for (const auto& c : terrain.coasts) coasts.push_back(JSONValue::pts(c));
  JSONArray regions;
  for (const auto& r : world.regions)
    regions.push_back(JSONValue::object({{"n", JSONValue::string(r.name)},
                                         {"b", JSONValue::string(r.biome)},
                                         {"c", JSONValue::pt(r.centre)},
                                         {"r", JSONValue::num(r.radius)}}));
  JSONObject nodes;
  for (const auto& n : network.nodes)  // the first junction of an identifier wins
    if (!nodes.contains(n.id)) nodes.set(n.id, JSONValue::pt3({n.at.x, n.at.y, n.height}));

  JSONObject out({{"lo", JSONValue::pt(world.box.origin)},
                  {"size", JSONValue::num(world.box.size)},
                  {"roads", JSONValue::array(std::move(roads))},
                  {"coasts", JSONValue::array(std::move(coasts))},
                  {"regions", JSONValue::array(std::move(regions))},
                  {"nodes", JSONValue::object(std::move(nodes))}});
  if (!terrain.lakes.empty()) {
    out.set("lake", JSONValue::pts(terrain.lakes.front().points));
    out.set("lakeLevel", JSONValue::num(terrain.lakes.front().level));
  }
  return JSONValue::object(std::move(out));
}

}  // namespace

std::optional<MapIsland> MapFile::World::island() const {
  if (!terrain || !network) return std::nullopt;
  MapIsland island;
  island.lo = box.origin;
  island.size = box.size;
  island.base = terrain->base;
  island.hills = terrain->hills;
  island.coasts = terrain->coasts;
  if (!terrain->lakes.empty()) {
    island.lake = terrain->lakes.front().points;
    island.lakeLevel = terrain->lakes.front().level;
  }
  for (const auto& r : regions)
    island.regions.push_back({r.name, biomeNamed(r.biome).value_or(Biome::village), r.centre, r.radius});
  island.networkJSON = islandJSON(*this, *terrain, *network).canonicalData();
  return island;
}

}  // namespace tavik
