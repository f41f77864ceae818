// The world's terrain object: base height or height grid, hills, coasts,
// lakes, islets, sea rocks, snow line and roughness.
#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapFileJSON.h"

namespace tavik {

namespace {

using Terrain = MapFile::Terrain;

MapFile::TerrainRoughness readRoughness(const JSONValue& value, const std::string& path,
                                        std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::TerrainRoughness r;
  r.seed = f.integer("seed");
  r.origin = f.point("origin");
  r.scale = f.number("scale", 1);
  MapFile::unknown(f, issues);
  return r;
}

MapFile::TerrainBase readGrid(const JSONValue& value, const std::string& path,
                              std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::TerrainBase g;
  g.origin = f.point("origin");
  g.cell = f.number("cell");
  g.low = f.number("low");
  g.high = f.number("high");
  MapFile::unknown(f, issues);
  return g;
}

MapFile::Hill readHill(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Hill h;
  h.centre = f.point("centre");
  h.sigma = f.point("sigma");
  h.rotation = f.number("rotation", 0);
  h.height = f.number("height");
  MapFile::unknown(f, issues);
  return h;
}

std::vector<Point2> readCoast(const JSONValue& value, const std::string& path, std::vector<MapIssue>&) {
  return points2(value, path);
}

MapFile::Lake readLake(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Lake l;
  l.name = f.optString("name");
  l.points = needPoints(f, "points");
  l.level = f.number("level");
  l.bank = optNumber(f, "bank");
  l.depth = optNumber(f, "depth");
  l.shore = f.optString("shore");
  MapFile::unknown(f, issues);
  return l;
}

MapFile::Islet readIslet(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Islet i;
  i.at = f.point("at");
  i.radius = f.number("radius");
  i.height = f.number("height");
  i.wooded = f.boolean("wooded", false);
  MapFile::unknown(f, issues);
  return i;
}

MapFile::SeaRock readRock(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::SeaRock r;
  r.at = f.point("at");
  r.radius = f.number("radius");
  r.height = f.number("height");
  r.seed = f.optInteger("seed").value_or(0);
  MapFile::unknown(f, issues);
  return r;
}

JSONValue gridJSON(const MapFile::TerrainBase& g) {
  return JSONValue::object({{"origin", JSONValue::pt(g.origin)},
                            {"cell", JSONValue::num(g.cell)},
                            {"low", JSONValue::num(g.low)},
                            {"high", JSONValue::num(g.high)}});
}

JSONValue roughnessJSON(const MapFile::TerrainRoughness& r) {
  JSONObjectBuilder b;
  b.set("seed", JSONValue::num(static_cast<double>(r.seed)));
  b.set("origin", JSONValue::pt(r.origin));
  b.set("scale", r.scale, 1);
  return b.value();
}

JSONValue hillJSON(const MapFile::Hill& h) {
  JSONObjectBuilder b;
  b.set("centre", JSONValue::pt(h.centre));
  b.set("sigma", JSONValue::pt(h.sigma));
  b.set("rotation", h.rotation, 0);
  b.set("height", JSONValue::num(h.height));
  return b.value();
}

JSONValue lakeJSON(const MapFile::Lake& l) {
  JSONObjectBuilder b;
  b.set("name", l.name);
  b.set("points", JSONValue::pts(l.points));
  b.set("level", JSONValue::num(l.level));
  setOptional(b, "bank", l.bank);
  setOptional(b, "depth", l.depth);
  b.set("shore", l.shore);
  return b.value();
}

JSONValue isletJSON(const MapFile::Islet& i) {
  JSONObjectBuilder b;
  b.set("at", JSONValue::pt(i.at));
  b.set("radius", JSONValue::num(i.radius));
  b.set("height", JSONValue::num(i.height));
  setIfTrue(b, "wooded", i.wooded);
  return b.value();
}

JSONValue rockJSON(const MapFile::SeaRock& r) {
  // The seed is always written, also when it is 0.
  return JSONValue::object({{"at", JSONValue::pt(r.at)},
                            {"radius", JSONValue::num(r.radius)},
                            {"height", JSONValue::num(r.height)},
                            {"seed", JSONValue::num(static_cast<double>(r.seed))}});
}

}  // namespace

Terrain Terrain::fromJSON(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  Terrain t;
  if (const JSONValue* r = f.find("roughness")) t.roughness = readRoughness(*r, f.at("roughness"), issues);
  // "base" holds either the base height or the height grid's object.
  if (const JSONValue* b = f.find("base"); b && b->asObject())
    t.grid = readGrid(*b, f.at("base"), issues);
  else
    t.base = f.number("base", 0);
  t.hills = readRecords<MapFile::Hill>(f, "hills", issues, readHill);
  t.coasts = readRecords<std::vector<Point2>>(f, "coasts", issues, readCoast);
  t.lakes = readRecords<MapFile::Lake>(f, "lakes", issues, readLake);
  t.islets = readRecords<MapFile::Islet>(f, "islets", issues, readIslet);
  t.rocks = readRecords<MapFile::SeaRock>(f, "rocks", issues, readRock);
  t.snowline = optNumber(f, "snowline");
  MapFile::unknown(f, issues);
  return t;
}

JSONValue Terrain::json() const {
  JSONObjectBuilder b;
  if (grid)
    b.set("base", gridJSON(*grid));
  else
    b.set("base", base, 0);
  b.setList("hills", jsonRecords(hills, hillJSON));
  b.setList("coasts", jsonRecords(coasts, [](const std::vector<Point2>& c) { return JSONValue::pts(c); }));
  b.setList("lakes", jsonRecords(lakes, lakeJSON));
  b.setList("islets", jsonRecords(islets, isletJSON));
  b.setList("rocks", jsonRecords(rocks, rockJSON));
  setOptional(b, "snowline", snowline);
  if (roughness) b.set("roughness", roughnessJSON(*roughness));
  return b.value();
}

}  // namespace tavik
