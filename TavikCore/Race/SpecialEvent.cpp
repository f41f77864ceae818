#include "TavikCore/Race/SpecialEvent.h"

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

JSONValue SpecialEvent::Tag::json() const {
  JSONObjectBuilder out;
  out.set("id", JSONValue::string(id));
  out.set("title", JSONValue::string(title));
  out.set("about", JSONValue::string(about));
  out.set("link", link);
  return out.value();
}

SpecialEvent::Tag SpecialEvent::Tag::read(const JSONValue& json, const std::string& path) {
  JSONFields fields(json, path);
  return {fields.string("id"), fields.string("title"), fields.string("about"), fields.optString("link")};
}

}  // namespace tavik
