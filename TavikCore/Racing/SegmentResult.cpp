#include "TavikCore/Racing/SegmentResult.h"

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

JSONValue SegmentResult::toJSON() const {
  JSONObject o;
  o.set("id", JSONValue::number(static_cast<double>(id)));
  o.set("kind", enumJSON(kind));
  o.set("name", JSONValue::string(name));
  o.set("time", JSONValue::number(time));
  if (previousBest) o.set("previousBest", JSONValue::number(*previousBest));
  if (leaderName) o.set("leaderName", JSONValue::string(*leaderName));
  if (leaderTime) o.set("leaderTime", JSONValue::number(*leaderTime));
  o.set("wonOverall", JSONValue::boolean(wonOverall));
  return JSONValue::object(std::move(o));
}

SegmentResult SegmentResult::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  SegmentResult r;
  r.id = f.integer("id");
  r.kind = readEnum<RaceSegment::Kind>(f.need("kind"), f.at("kind"));
  r.name = f.string("name");
  r.time = f.number("time");
  if (const JSONValue* v = f.find("previousBest"))
    r.previousBest = JSONValue::number(*v, f.at("previousBest"));
  r.leaderName = f.optString("leaderName");
  if (const JSONValue* v = f.find("leaderTime")) r.leaderTime = JSONValue::number(*v, f.at("leaderTime"));
  r.wonOverall = JSONValue::boolean(f.need("wonOverall"), f.at("wonOverall"));
  return r;
}

}  // namespace tavik
