#include "TavikCore/Courses/CourseRequest.h"

#include <cmath>

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {

// JSON numbers are doubles here, so a seed above 2^53 is written rounded and
// may come back as 2^64; that reads as the largest seed rather than failing
// the whole record.
std::uint64_t readSeed(const JSONValue& json, const std::string& path) {
  double n = JSONValue::number(json, path);
  if (n < 0 || std::trunc(n) != n || n > 18446744073709551616.0) {
    throw MapDecodeError(path, "expected a whole number from 0 to 2^64 - 1");
  }
  return n >= 18446744073709551616.0 ? UINT64_MAX : static_cast<std::uint64_t>(n);
}

}  // namespace

JSONValue CourseRequest::toJSON() const {
  JSONObject o;
  o.set("type", enumJSON(type));
  o.set("intervalStyle", enumJSON(intervalStyle));
  o.set("durationMin", JSONValue::number(static_cast<double>(durationMin)));
  o.set("intensity", enumJSON(intensity));
  o.set("seed", JSONValue::number(static_cast<double>(seed)));
  o.set("mapID", JSONValue::string(mapID));
  o.set("isLap", JSONValue::boolean(isLap));
  if (solo) o.set("solo", solo->toJSON());
  return JSONValue::object(std::move(o));
}

CourseRequest CourseRequest::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  CourseRequest r;
  if (const JSONValue* v = f.find("type")) r.type = readEnum<CourseType>(*v, f.at("type"));
  if (const JSONValue* v = f.find("intervalStyle"))
    r.intervalStyle = readEnum<IntervalStyle>(*v, f.at("intervalStyle"));
  if (const JSONValue* v = f.find("durationMin")) r.durationMin = JSONValue::integer(*v, f.at("durationMin"));
  if (const JSONValue* v = f.find("intensity")) r.intensity = readEnum<Intensity>(*v, f.at("intensity"));
  if (const JSONValue* v = f.find("seed")) r.seed = readSeed(*v, f.at("seed"));
  if (const JSONValue* v = f.find("mapID")) r.mapID = JSONValue::string(*v, f.at("mapID"));
  if (const JSONValue* v = f.find("isLap")) r.isLap = JSONValue::boolean(*v, f.at("isLap"));
  if (const JSONValue* v = f.find("solo")) {
    try {
      r.solo = SoloPlan::fromJSON(*v, f.at("solo"));
    } catch (const MapDecodeError&) {
      r.solo.reset();  // a plan that cannot be read is taken as absent
    }
  }
  return r;
}

}  // namespace tavik
