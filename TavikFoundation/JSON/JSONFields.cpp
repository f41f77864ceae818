#include "TavikFoundation/JSON/JSONFields.h"

#include <algorithm>

namespace tavik {

JSONFields::JSONFields(const JSONValue& value, std::string path) : path_(std::move(path)), object_(value) {
  dict_ = object_.asObject();
  if (!dict_)
    throw MapDecodeError(path_, "expected an object { \u2026 }, found " + std::string(value.kindName()));
  used_.assign(dict_->size(), false);
}

std::string JSONFields::at(std::string_view key) const {
  if (path_.empty()) return std::string(key);
  std::string out;
  out.reserve(path_.size() + 1 + key.size());
  out += path_;
  out += '.';
  out += key;
  return out;
}

// Keys that the object doesn't hold need no record: only present members
// can be reported as unknown.
const JSONValue* JSONFields::find(std::string_view key) {
  auto i = dict_->indexOf(key);
  if (!i) return nullptr;
  used_[*i] = true;
  const JSONValue& v = dict_->members()[*i].value;
  return v.isNull() ? nullptr : &v;
}

const JSONValue& JSONFields::need(std::string_view key) {
  if (const JSONValue* v = find(key)) return *v;
  throw MapDecodeError(at(key), "is missing (it's required)");
}

std::optional<JSONValue> JSONFields::value(std::string_view key) {
  if (const JSONValue* v = find(key)) return *v;
  return std::nullopt;
}

// The member's path is built only when a read fails.
bool JSONFields::boolean(std::string_view key, bool fallback) {
  const JSONValue* v = find(key);
  if (!v) return fallback;
  if (const bool* b = v->asBool()) return *b;
  return JSONValue::boolean(*v, at(key));
}

double JSONFields::number(std::string_view key) {
  const JSONValue& v = need(key);
  if (const double* n = v.asNumber()) return *n;
  return JSONValue::number(v, at(key));
}

double JSONFields::number(std::string_view key, double fallback) {
  const JSONValue* v = find(key);
  if (!v) return fallback;
  if (const double* n = v->asNumber()) return *n;
  return JSONValue::number(*v, at(key));
}

std::int64_t JSONFields::integer(std::string_view key) {
  return JSONValue::integer(need(key), at(key));
}

std::optional<std::int64_t> JSONFields::optInteger(std::string_view key) {
  const JSONValue* v = find(key);
  if (!v) return std::nullopt;
  return JSONValue::integer(*v, at(key));
}

std::string JSONFields::string(std::string_view key) {
  const JSONValue& v = need(key);
  if (const std::string* s = v.asString()) return *s;
  return JSONValue::string(v, at(key));
}

std::optional<std::string> JSONFields::optString(std::string_view key) {
  const JSONValue* v = find(key);
  if (!v) return std::nullopt;
  if (const std::string* s = v->asString()) return *s;
  return JSONValue::string(*v, at(key));
}

std::vector<std::string> JSONFields::strings(std::string_view key) {
  const JSONValue* v = find(key);
  if (!v) return {};
  return JSONValue::list(*v, at(key),
                         [](const JSONValue& e, const std::string& p) { return JSONValue::string(e, p); });
}

Point2 JSONFields::point(std::string_view key) {
  return JSONValue::point(need(key), at(key));
}

std::vector<Point2> JSONFields::points(std::string_view key) {
  return JSONValue::points(need(key), at(key));
}

std::vector<Point2> JSONFields::optPoints(std::string_view key) {
  const JSONValue* v = find(key);
  if (!v) return {};
  return JSONValue::points(*v, at(key));
}

std::vector<std::string> JSONFields::unknownKeys() const {
  std::vector<std::string> out;
  const auto& members = dict_->members();
  for (std::size_t i = 0; i < members.size(); ++i)
    if (!used_[i]) out.push_back(members[i].key);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tavik
