// The world's road network: junctions and the roads between them.
#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapFileJSON.h"

namespace tavik {

namespace {

MapFile::Node readNode(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Node n;
  n.id = f.string("id");
  n.at = f.point("at");
  n.height = f.number("height");
  MapFile::unknown(f, issues);
  return n;
}

MapFile::Road readRoad(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Road r;
  r.name = f.string("name");
  r.kind = f.string("kind");
  r.from = f.string("from");
  r.to = f.string("to");
  r.points = needPoints3(f, "points");
  r.surface = f.optString("surface");
  MapFile::unknown(f, issues);
  return r;
}

JSONValue nodeJSON(const MapFile::Node& n) {
  return JSONValue::object(
      {{"id", JSONValue::string(n.id)}, {"at", JSONValue::pt(n.at)}, {"height", JSONValue::num(n.height)}});
}

JSONValue roadJSON(const MapFile::Road& r) {
  JSONObjectBuilder b;
  b.set("name", JSONValue::string(r.name));
  b.set("kind", JSONValue::string(r.kind));
  b.set("from", JSONValue::string(r.from));
  b.set("to", JSONValue::string(r.to));
  b.set("points", JSONValue::array(jsonRecords(r.points, JSONValue::pt3)));
  b.set("surface", r.surface);
  return b.value();
}

}  // namespace

MapFile::Network MapFile::Network::fromJSON(const JSONValue& value, const std::string& path,
                                            std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  Network n;
  n.nodes = needRecords<Node>(f, "nodes", issues, readNode);
  n.roads = needRecords<Road>(f, "roads", issues, readRoad);
  MapFile::unknown(f, issues);
  return n;
}

JSONValue MapFile::Network::json() const {
  // Both keys are always written, also when a list is empty.
  return JSONValue::object({{"nodes", JSONValue::array(jsonRecords(nodes, nodeJSON))},
                            {"roads", JSONValue::array(jsonRecords(roads, roadJSON))}});
}

}  // namespace tavik
