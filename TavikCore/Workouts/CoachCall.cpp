#include "TavikCore/Workouts/CoachCall.h"

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

int CoachCall::rank(Style style) {
  switch (style) {
    case Style::done:
      return 4;
    case Style::go:
      return 3;
    case Style::push:
      return 2;
    case Style::relax:
      return 1;
    case Style::info:
      return 0;
  }
  return 0;
}

JSONValue CoachCall::toJSON() const {
  JSONObject object;
  object.set("text", JSONValue::string(text));
  if (detail) object.set("detail", JSONValue::string(*detail));
  object.set("style", enumJSON(style));
  if (spoken) object.set("spoken", JSONValue::string(*spoken));
  return JSONValue::object(std::move(object));
}

CoachCall CoachCall::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  CoachCall call;
  call.text = f.string("text");
  call.detail = f.optString("detail");
  call.style = readEnum<Style>(f.need("style"), f.at("style"));
  call.spoken = f.optString("spoken");
  return call;
}

}  // namespace tavik
