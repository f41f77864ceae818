// The world's regions, rivers, landmarks and villages.
#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapFileJSON.h"

namespace tavik {

MapFile::Region MapFile::Region::fromJSON(const JSONValue& value, const std::string& path,
                                          std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Region r;
  r.name = f.string("name");
  r.biome = f.string("biome");
  r.centre = f.point("centre");
  r.radius = f.number("radius");
  r.flavour = f.optString("flavour");
  MapFile::unknown(f, issues);
  return r;
}

MapFile::River MapFile::River::fromJSON(const JSONValue& value, const std::string& path,
                                        std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::River r;
  r.name = f.optString("name");
  r.points = needPoints(f, "points");
  r.width = f.number("width");
  MapFile::unknown(f, issues);
  return r;
}

MapFile::Landmark MapFile::Landmark::fromJSON(const JSONValue& value, const std::string& path,
                                              std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Landmark l;
  l.kind = f.string("kind");
  l.at = f.point("at");
  l.yaw = f.number("yaw", 0);
  MapFile::unknown(f, issues);
  return l;
}

MapFile::Village MapFile::Village::fromJSON(const JSONValue& value, const std::string& path,
                                            std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Village v;
  v.name = f.string("name");
  v.kind = f.string("kind");
  v.centre = f.point("centre");
  v.radius = f.number("radius");
  v.square = optNumber(f, "square");
  MapFile::unknown(f, issues);
  return v;
}

JSONValue MapFile::Region::json() const {
  JSONObjectBuilder b;
  b.set("name", JSONValue::string(name));
  b.set("biome", JSONValue::string(biome));
  b.set("centre", JSONValue::pt(centre));
  b.set("radius", JSONValue::num(radius));
  b.set("flavour", flavour);
  return b.value();
}

JSONValue MapFile::River::json() const {
  JSONObjectBuilder b;
  b.set("name", name);
  b.set("points", JSONValue::pts(points));
  b.set("width", JSONValue::num(width));
  return b.value();
}

JSONValue MapFile::Landmark::json() const {
  JSONObjectBuilder b;
  b.set("kind", JSONValue::string(kind));
  b.set("at", JSONValue::pt(at));
  b.set("yaw", yaw, 0);
  return b.value();
}

JSONValue MapFile::Village::json() const {
  JSONObjectBuilder b;
  b.set("name", JSONValue::string(name));
  b.set("kind", JSONValue::string(kind));
  b.set("centre", JSONValue::pt(centre));
  b.set("radius", JSONValue::num(radius));
  setOptional(b, "square", square);
  return b.value();
}

}  // namespace tavik
