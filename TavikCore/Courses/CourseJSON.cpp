// The written form of a course: every field as built, read back as written.
#include "TavikCore/Courses/Course.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {

template <class T>
JSONValue listJSON(const std::vector<T>& items) {
  JSONArray out;
  out.reserve(items.size());
  for (const auto& item : items) out.push_back(item.toJSON());
  return JSONValue::array(std::move(out));
}

JSONValue numbersJSON(const std::vector<double>& numbers) {
  JSONArray out;
  out.reserve(numbers.size());
  for (double n : numbers) out.push_back(JSONValue::number(n));
  return JSONValue::array(std::move(out));
}

double readNumber(const JSONValue& v, const std::string& path) {
  return JSONValue::number(v, path);
}

template <class T>
auto reader() {
  return [](const JSONValue& v, const std::string& path) { return T::fromJSON(v, path); };
}

}  // namespace

JSONValue Course::toJSON() const {
  JSONObject o;
  o.set("id", JSONValue::string(id.uuidString()));
  o.set("name", JSONValue::string(name));
  o.set("subtitle", JSONValue::string(subtitle));
  o.set("request", request.toJSON());
  o.set("segments", listJSON(segments));
  o.set("starts", numbersJSON(starts));
  o.set("totalLength", JSONValue::number(totalLength));
  o.set("raceStart", JSONValue::number(raceStart));
  o.set("raceFinish", JSONValue::number(raceFinish));
  o.set("elevations", numbersJSON(elevations));
  o.set("features", listJSON(features));
  o.set("estDuration", JSONValue::number(estDuration));
  o.set("ascent", JSONValue::number(ascent));
  o.set("forks", listJSON(forks));
  if (road) o.set("road", road->toJSON());
  if (ownProfile) o.set("ownProfile", ownProfile->toJSON());
  o.set("lapStarts", numbersJSON(lapStarts));
  JSONArray laps;
  for (const auto& lap : lapForks) {
    JSONArray indexes;
    for (std::int64_t i : lap) indexes.push_back(JSONValue::number(static_cast<double>(i)));
    laps.push_back(JSONValue::array(std::move(indexes)));
  }
  o.set("lapForks", JSONValue::array(std::move(laps)));
  return JSONValue::object(std::move(o));
}

Course Course::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  Course c;
  std::string idText = f.string("id");
  auto id = UUID::parse(idText);
  if (!id) throw MapDecodeError(f.at("id"), "\"" + idText + "\" is not a UUID");
  c.id = *id;
  c.name = f.string("name");
  c.subtitle = f.string("subtitle");
  c.request = CourseRequest::fromJSON(f.need("request"), f.at("request"));
  c.segments = f.list("segments", reader<Segment>());
  c.starts = f.list("starts", readNumber);
  c.totalLength = f.number("totalLength");
  c.raceStart = f.number("raceStart");
  c.raceFinish = f.number("raceFinish");
  c.elevations = f.list("elevations", readNumber);
  c.features = f.list("features", reader<CourseFeature>());
  c.estDuration = f.number("estDuration");
  c.ascent = f.number("ascent");
  c.forks = f.list("forks", reader<CourseFork>());
  if (const JSONValue* v = f.find("road")) c.road = LapRoad::fromJSON(*v, f.at("road"));
  if (const JSONValue* v = f.find("ownProfile")) c.ownProfile = RoadProfile::fromJSON(*v, f.at("ownProfile"));
  c.lapStarts = f.list("lapStarts", readNumber);
  c.lapForks = f.list("lapForks", [](const JSONValue& v, const std::string& p) {
    return JSONValue::list(v, p,
                           [](const JSONValue& n, const std::string& q) { return JSONValue::integer(n, q); });
  });
  c.validate(path);
  return c;
}

// The queries index these tables directly, so a document whose tables
// disagree is refused here rather than read out of bounds later.
void Course::validate(const std::string& path) const {
  auto at = [&](const char* key) { return path.empty() ? std::string(key) : path + "." + key; };
  if (starts.size() != segments.size()) {
    throw InconsistentTables(at("starts"), "needs one start for each of the " +
                                               std::to_string(segments.size()) + " stretches, found " +
                                               std::to_string(starts.size()));
  }
  const bool laps = road && road->length > 0;
  if (laps ? lapStarts.size() != lapForks.size() + 1 : (lapStarts.empty() || !lapForks.empty())) {
    throw InconsistentTables(at("lapStarts"), laps ? "needs one entry more than \"lapForks\""
                                                   : "needs at least one entry, and \"lapForks\" none");
  }
  for (std::size_t lap = 0; lap < lapForks.size(); ++lap) {
    for (std::int64_t index : lapForks[lap]) {
      if (index < 0 || static_cast<std::size_t>(index) >= forks.size()) {
        throw InconsistentTables(JSONValue::elementPath(at("lapForks"), lap),
                                 "fork index " + std::to_string(index) + " is not one of the " +
                                     std::to_string(forks.size()) + " forks");
      }
    }
  }
}

}  // namespace tavik
