#include "TavikCore/Courses/Segment.h"

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {

void setOptional(JSONObject& o, const char* key, const std::optional<std::string>& text) {
  if (text) o.set(key, JSONValue::string(*text));
}

void setOptional(JSONObject& o, const char* key, const std::optional<std::int64_t>& n) {
  if (n) o.set(key, JSONValue::number(static_cast<double>(*n)));
}

JSONValue segmentsJSON(const std::vector<Segment>& segments) {
  JSONArray out;
  out.reserve(segments.size());
  for (const auto& s : segments) out.push_back(s.toJSON());
  return JSONValue::array(std::move(out));
}

}  // namespace

JSONValue Segment::toJSON() const {
  JSONObject o;
  o.set("kind", enumJSON(kind));
  o.set("length", JSONValue::number(length));
  o.set("grade", JSONValue::number(grade));
  o.set("targetPct", JSONValue::number(targetPct));
  o.set("estDuration", JSONValue::number(estDuration));
  setOptional(o, "label", label);
  setOptional(o, "rep", rep);
  setOptional(o, "repCount", repCount);
  return JSONValue::object(std::move(o));
}

Segment Segment::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  Segment s;
  s.kind = readEnum<Kind>(f.need("kind"), f.at("kind"));
  s.length = f.number("length");
  s.grade = f.number("grade");
  s.targetPct = f.number("targetPct");
  s.estDuration = f.number("estDuration");
  s.label = f.optString("label");
  s.rep = f.optInteger("rep");
  s.repCount = f.optInteger("repCount");
  return s;
}

JSONValue CourseFeature::toJSON() const {
  JSONObject o;
  o.set("id", JSONValue::number(static_cast<double>(id)));
  o.set("kind", enumJSON(kind));
  o.set("start", JSONValue::number(start));
  o.set("end", JSONValue::number(end));
  o.set("avgGrade", JSONValue::number(avgGrade));
  o.set("estDuration", JSONValue::number(estDuration));
  setOptional(o, "name", name);
  setOptional(o, "rep", rep);
  setOptional(o, "repCount", repCount);
  return JSONValue::object(std::move(o));
}

CourseFeature CourseFeature::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  CourseFeature c;
  c.id = f.integer("id");
  c.kind = readEnum<Kind>(f.need("kind"), f.at("kind"));
  c.start = f.number("start");
  c.end = f.number("end");
  c.avgGrade = f.number("avgGrade");
  c.estDuration = f.number("estDuration");
  c.name = f.optString("name");
  c.rep = f.optInteger("rep");
  c.repCount = f.optInteger("repCount");
  return c;
}

JSONValue CourseFork::toJSON() const {
  JSONObject o;
  o.set("id", JSONValue::number(static_cast<double>(id)));
  o.set("start", JSONValue::number(start));
  o.set("baseStart", JSONValue::number(baseStart));
  o.set("mainLength", JSONValue::number(mainLength));
  o.set("altSegments", segmentsJSON(altSegments));
  o.set("altLength", JSONValue::number(altLength));
  o.set("mainTitle", JSONValue::string(mainTitle));
  o.set("altTitle", JSONValue::string(altTitle));
  o.set("mainClimbs", JSONValue::number(static_cast<double>(mainClimbs)));
  o.set("altClimbs", JSONValue::number(static_cast<double>(altClimbs)));
  o.set("mainAscent", JSONValue::number(mainAscent));
  o.set("altAscent", JSONValue::number(altAscent));
  o.set("altSide", JSONValue::number(static_cast<double>(altSide)));
  if (tookAlt) o.set("tookAlt", JSONValue::boolean(*tookAlt));
  o.set("u0", JSONValue::number(u0));
  o.set("u1", JSONValue::number(u1));
  return JSONValue::object(std::move(o));
}

CourseFork CourseFork::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  CourseFork c;
  c.id = f.integer("id");
  c.start = f.number("start");
  c.baseStart = f.number("baseStart");
  c.mainLength = f.number("mainLength");
  c.altSegments =
      f.list("altSegments", [](const JSONValue& v, const std::string& p) { return Segment::fromJSON(v, p); });
  c.altLength = f.number("altLength");
  c.mainTitle = f.string("mainTitle");
  c.altTitle = f.string("altTitle");
  c.mainClimbs = f.integer("mainClimbs");
  c.altClimbs = f.integer("altClimbs");
  c.mainAscent = f.number("mainAscent");
  c.altAscent = f.number("altAscent");
  c.altSide = f.integer("altSide");
  if (const JSONValue* v = f.find("tookAlt")) c.tookAlt = JSONValue::boolean(*v, f.at("tookAlt"));
  c.u0 = f.number("u0");
  c.u1 = f.number("u1");
  return c;
}

}  // namespace tavik
