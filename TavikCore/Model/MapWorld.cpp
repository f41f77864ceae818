// The world object of map.json: box, place on the Earth, terrain, places,
// road network, lumps and the world-wide settings.
#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapFileJSON.h"

namespace tavik {

namespace {

MapFile::Geo readGeo(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Geo g{f.point("origin")};
  MapFile::unknown(f, issues);
  return g;
}

MapFile::Lump readLump(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Lump l;
  l.name = f.string("name");
  l.kind = f.string("kind");
  l.sha256 = f.string("sha256");
  l.bytes = f.integer("bytes");
  MapFile::unknown(f, issues);
  return l;
}

JSONValue lumpJSON(const MapFile::Lump& l) {
  return JSONValue::object({{"name", JSONValue::string(l.name)},
                            {"kind", JSONValue::string(l.kind)},
                            {"sha256", JSONValue::string(l.sha256)},
                            {"bytes", JSONValue::num(static_cast<double>(l.bytes))}});
}

}  // namespace

MapFile::Box MapFile::Box::fromJSON(const JSONValue& value, const std::string& path,
                                    std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  Box box;
  box.origin = f.point("origin");
  box.size = f.number("size");
  MapFile::unknown(f, issues);
  return box;
}

JSONValue MapFile::Box::json() const {
  return JSONValue::object({{"origin", JSONValue::pt(origin)}, {"size", JSONValue::num(size)}});
}

MapFile::World MapFile::World::fromJSON(const JSONValue& value, const std::string& path,
                                        std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  World w;
  w.box = Box::fromJSON(f.need("box"), f.at("box"), issues);
  w.geo = readOptional<Geo>(f, "geo", issues, readGeo);
  w.terrain = readOptional<Terrain>(f, "terrain", issues, Terrain::fromJSON);
  w.regions = readRecords<Region>(f, "regions", issues, Region::fromJSON);
  w.rivers = readRecords<River>(f, "rivers", issues, River::fromJSON);
  w.landmarks = readRecords<Landmark>(f, "landmarks", issues, Landmark::fromJSON);
  w.network = readOptional<Network>(f, "network", issues, Network::fromJSON);
  w.lumps = readRecords<Lump>(f, "lumps", issues, readLump);
  w.villages = readRecords<Village>(f, "villages", issues, Village::fromJSON);
  w.followRegions = f.boolean("followRegions", false);
  w.regionsFollowGround = f.boolean("regionsFollowGround", false);
  w.tightestBend = optNumber(f, "tightestBend");
  if (f.find("oneRoadBothWays")) w.oneRoadBothWays = f.boolean("oneRoadBothWays", false);
  MapFile::unknown(f, issues);
  return w;
}

JSONValue MapFile::World::json() const {
  JSONObjectBuilder b;
  b.set("box", box.json());
  if (geo) b.set("geo", JSONValue::object({{"origin", JSONValue::pt(geo->origin)}}));
  if (terrain) b.set("terrain", terrain->json());
  b.setList("regions", jsonRecords(regions));
  b.setList("rivers", jsonRecords(rivers));
  b.setList("landmarks", jsonRecords(landmarks));
  if (network) b.set("network", network->json());
  b.setList("lumps", jsonRecords(lumps, lumpJSON));
  b.setList("villages", jsonRecords(villages));
  setIfTrue(b, "followRegions", followRegions);
  setIfTrue(b, "regionsFollowGround", regionsFollowGround);
  setOptional(b, "tightestBend", tightestBend);
  if (oneRoadBothWays) b.set("oneRoadBothWays", JSONValue::boolean(*oneRoadBothWays));
  return b.value();
}

}  // namespace tavik
