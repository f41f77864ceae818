// The compact roads JSON: junctions keyed by identifier, roads with one-letter keys.
#include <algorithm>

#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapFileJSON.h"

namespace tavik {

namespace {

constexpr JSONValue::ParseLimits roadsLimits{48, 8'000'000, 65'536};

MapFile::Node readJunction(const std::string& id, const JSONValue& value, const std::string& path) {
  const JSONArray& xyz = JSONValue::array(value, path);
  if (xyz.size() != 3) throw MapDecodeError(path, "expected [x, y, height]");
  // The coordinates are reported at the junction's own path, with no index.
  const double x = JSONValue::number(xyz[0], path);
  const double y = JSONValue::number(xyz[1], path);
  const double height = JSONValue::number(xyz[2], path);
  return {id, {x, y}, height};
}

std::vector<MapFile::Node> readJunctions(JSONFields& top) {
  const std::string path = top.at("nodes");
  const JSONObject* nodes = top.need("nodes").asObject();
  if (!nodes) throw MapDecodeError(path, "expected an object");
  std::vector<const JSONObject::Member*> members;
  for (const auto& m : nodes->members()) members.push_back(&m);
  std::sort(members.begin(), members.end(), [](auto* a, auto* b) { return a->key < b->key; });
  std::vector<MapFile::Node> out;
  out.reserve(members.size());
  for (const auto* m : members) out.push_back(readJunction(m->key, m->value, path + "." + m->key));
  return out;
}

MapFile::Road readCompactRoad(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  MapFile::Road road;
  road.name = f.string("n");
  road.kind = f.string("k");
  road.from = f.string("a");
  road.to = f.string("b");
  road.points = needPoints3(f, "p");
  return road;
}

}  // namespace

MapFile::Network MapFile::networkFromRoadsJSON(ByteView data, const std::string& name) {
  const JSONValue json = JSONValue::parse(data, roadsLimits);
  JSONFields top(json, name);
  Network network;
  network.nodes = readJunctions(top);
  network.roads = top.list("roads", readCompactRoad);
  return network;
}

}  // namespace tavik
