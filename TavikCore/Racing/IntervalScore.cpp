#include "TavikCore/Racing/IntervalScore.h"

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

int IntervalScore::stars() const {
  if (onTarget >= 0.9) return 3;
  if (onTarget >= 0.72) return 2;
  if (onTarget >= 0.45) return 1;
  return 0;
}

namespace {

void setNumber(JSONObjectBuilder& out, const char* key, const std::optional<double>& value) {
  if (value) out.set(key, JSONValue::number(*value));
}

std::optional<double> optNumber(JSONFields& fields, const char* key) {
  const JSONValue* value = fields.find(key);
  if (!value) return std::nullopt;
  return JSONValue::number(*value, fields.at(key));
}

}  // namespace

JSONValue IntervalScore::json() const {
  JSONObjectBuilder out;
  out.set("rep", JSONValue::number(static_cast<double>(rep)));
  out.set("onTarget", JSONValue::number(onTarget));
  out.set("label", label);
  setNumber(out, "seconds", seconds);
  setNumber(out, "target", target);
  setNumber(out, "avgPower", avgPower);
  setNumber(out, "peakPower", peakPower);
  setNumber(out, "avgCadence", avgCadence);
  setNumber(out, "avgHR", avgHR);
  if (cadenceTarget) out.set("cadenceTarget", JSONValue::number(static_cast<double>(*cadenceTarget)));
  setNumber(out, "cadenceOn", cadenceOn);
  if (free) out.set("free", JSONValue::boolean(*free));
  setNumber(out, "endedAt", endedAt);
  return out.value();
}

IntervalScore IntervalScore::read(const JSONValue& json, const std::string& path) {
  JSONFields fields(json, path);
  IntervalScore s;
  s.rep = fields.integer("rep");
  s.onTarget = fields.number("onTarget");
  s.label = fields.optString("label");
  s.seconds = optNumber(fields, "seconds");
  s.target = optNumber(fields, "target");
  s.avgPower = optNumber(fields, "avgPower");
  s.peakPower = optNumber(fields, "peakPower");
  s.avgCadence = optNumber(fields, "avgCadence");
  s.avgHR = optNumber(fields, "avgHR");
  s.cadenceTarget = fields.optInteger("cadenceTarget");
  s.cadenceOn = optNumber(fields, "cadenceOn");
  if (const JSONValue* v = fields.find("free")) s.free = JSONValue::boolean(*v, fields.at("free"));
  s.endedAt = optNumber(fields, "endedAt");
  return s;
}

}  // namespace tavik
