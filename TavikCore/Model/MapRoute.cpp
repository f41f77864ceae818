// One route of map.json with its legs, forks, wind zones and streets.
#include "TavikCore/Model/AllowedChoices.h"
#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapFileJSON.h"

namespace tavik {

namespace {

MapFile::Fork readFork(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Fork fork;
  fork.start = f.number("start");
  fork.end = f.number("end");
  fork.points = optPoints(f, "points");
  fork.legs = needRecords<MapFile::Leg>(f, "legs", issues, MapFile::Leg::fromJSON);
  fork.name = f.optString("name");
  fork.nodes = f.strings("nodes");
  MapFile::unknown(f, issues);
  return fork;
}

MapFile::Wind readWind(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Wind w;
  w.start = f.number("start");
  w.end = f.number("end");
  w.speed = f.number("speed");
  w.from = f.number("from");
  MapFile::unknown(f, issues);
  return w;
}

MapFile::Street readStreet(const JSONValue& value, const std::string& path, std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  MapFile::Street s;
  s.start = f.number("start");
  s.name = f.string("name");
  MapFile::unknown(f, issues);
  return s;
}

JSONValue forkJSON(const MapFile::Fork& fork) {
  JSONObjectBuilder b;
  b.set("start", JSONValue::num(fork.start));
  b.set("end", JSONValue::num(fork.end));
  if (!fork.points.empty()) b.set("points", JSONValue::pts(fork.points));
  b.set("legs", JSONValue::array(jsonRecords(fork.legs)));
  b.set("name", fork.name);
  setTexts(b, "nodes", fork.nodes);
  return b.value();
}

JSONValue windJSON(const MapFile::Wind& w) {
  return JSONValue::object({{"start", JSONValue::num(w.start)},
                            {"end", JSONValue::num(w.end)},
                            {"speed", JSONValue::num(w.speed)},
                            {"from", JSONValue::num(w.from)}});
}

JSONValue streetJSON(const MapFile::Street& s) {
  return JSONValue::object({{"start", JSONValue::num(s.start)}, {"name", JSONValue::string(s.name)}});
}

// Nothing for "any", the one name for one value, else the list of names.
template <class T>
void setChoices(JSONObjectBuilder& b, std::string key, const std::vector<T>& values) {
  if (values.empty()) return;
  if (values.size() == 1) return b.set(std::move(key), JSONValue::string(std::string(rawName(values[0]))));
  JSONArray names;
  for (T v : values) names.push_back(JSONValue::string(std::string(rawName(v))));
  b.set(std::move(key), JSONValue::array(std::move(names)));
}

}  // namespace

MapFile::Leg MapFile::Leg::fromJSON(const JSONValue& value, const std::string& path,
                                    std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  Leg leg;
  leg.length = f.number("length");
  leg.grade = f.number("grade");
  leg.name = f.optString("name");
  leg.kind = f.optString("kind").value_or("road");
  MapFile::unknown(f, issues);
  return leg;
}

JSONValue MapFile::Leg::json() const {
  JSONObjectBuilder b;
  b.set("length", JSONValue::num(length));
  b.set("grade", JSONValue::num(grade));
  b.set("name", name);
  if (kind != "road") b.set("kind", JSONValue::string(kind));
  return b.value();
}

MapFile::Route MapFile::Route::fromJSON(const JSONValue& value, const std::string& path,
                                        std::vector<MapIssue>& issues) {
  JSONFields f(value, path);
  Route r;
  r.id = f.string("id");
  r.index = f.optInteger("index");
  r.name = f.string("name");
  r.blurb = f.optString("blurb").value_or("");
  r.scenery = f.strings("scenery");
  r.suits = f.strings("suits");
  r.multiplayer = f.boolean("multiplayer", false);
  r.racing = f.boolean("racing", true);
  r.labels = f.boolean("labels", false);
  r.time = AllowedChoices::read(f, "time", timeOfDayNamed, "sunrise, day, sunset, night or any");
  r.weather = AllowedChoices::read(f, "weather", weatherNamed, "clear, rain or any");
  r.points = needPoints(f, "points");
  r.startAt = f.number("startAt", 0);
  r.startHeight = f.number("startHeight", 0);
  r.legs = needRecords<Leg>(f, "legs", issues, Leg::fromJSON);
  r.forks = readRecords<Fork>(f, "forks", issues, readFork);
  r.wind = readRecords<Wind>(f, "wind", issues, readWind);
  r.streets = readRecords<Street>(f, "streets", issues, readStreet);
  r.nodes = f.strings("nodes");
  r.box = readOptional<Box>(f, "box", issues, Box::fromJSON);
  r.city = f.optString("city");
  MapFile::unknown(f, issues);
  return r;
}

JSONValue MapFile::Route::json() const {
  JSONObjectBuilder b;
  b.set("id", JSONValue::string(id));
  if (index) b.set("index", JSONValue::num(static_cast<double>(*index)));
  b.set("name", JSONValue::string(name));
  if (!blurb.empty()) b.set("blurb", JSONValue::string(blurb));
  setTexts(b, "scenery", scenery);
  setTexts(b, "suits", suits);
  setIfTrue(b, "multiplayer", multiplayer);
  if (!racing) b.set("racing", JSONValue::boolean(false));
  setIfTrue(b, "labels", labels);
  setChoices(b, "time", time);
  setChoices(b, "weather", weather);
  b.set("points", JSONValue::pts(points));
  b.set("startAt", startAt, 0);
  b.set("startHeight", startHeight, 0);
  b.set("legs", JSONValue::array(jsonRecords(legs)));
  b.setList("forks", jsonRecords(forks, forkJSON));
  b.setList("wind", jsonRecords(wind, windJSON));
  b.setList("streets", jsonRecords(streets, streetJSON));
  setTexts(b, "nodes", nodes);
  if (box) b.set("box", box->json());
  b.set("city", city);
  return b.value();
}

}  // namespace tavik
