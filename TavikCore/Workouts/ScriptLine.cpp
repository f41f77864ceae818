#include "TavikCore/Workouts/ScriptLine.h"

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

std::optional<double> ScriptLine::time(double start, double seconds) const {
  if (!(seconds > 0)) return std::nullopt;
  const double d = anchor.seconds;
  switch (anchor.kind) {
    case Anchor::Kind::start:
      if (d == 0 || d < seconds - 2) return start + d;
      return std::nullopt;
    case Anchor::Kind::end:
      if (d <= seconds - 3) return start + seconds - d;
      return std::nullopt;
    case Anchor::Kind::ahead:
      return start - d;
  }
  return std::nullopt;
}

JSONValue ScriptLine::toJSON() const {
  JSONObject payload{{"_0", JSONValue::number(anchor.seconds)}};
  JSONObject anchorObject;
  anchorObject.set(std::string(rawValue(anchor.kind)), JSONValue::object(std::move(payload)));
  return JSONValue::object({{"anchor", JSONValue::object(std::move(anchorObject))}, {"call", call.toJSON()}});
}

ScriptLine ScriptLine::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  JSONFields anchorFields(f.need("anchor"), f.at("anchor"));
  std::optional<Anchor::Kind> kind;
  int found = 0;
  for (auto candidate : allCases<Anchor::Kind>()) {
    if (anchorFields.find(rawValue(candidate))) {
      kind = candidate;
      ++found;
    }
  }
  if (found != 1) throw MapDecodeError(anchorFields.path(), "Invalid number of keys found, expected one.");
  std::string key(rawValue(*kind));
  JSONFields payload(anchorFields.need(key), anchorFields.at(key));
  ScriptLine line;
  line.anchor = {*kind, payload.number("_0")};
  line.call = CoachCall::fromJSON(f.need("call"), f.at("call"));
  return line;
}

}  // namespace tavik
