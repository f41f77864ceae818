#include "TavikCore/JSON/JSONFields.h"

#include <algorithm>

namespace tavik {

JSONFields::JSONFields(const JSONValue& value, std::string path) : path_(std::move(path)), object_(value) {
  dict_ = object_.asObject();
  if (!dict_) throw MapDecodeError(path_, "expected an object { \u2026 }, found " + std::string(value.kindName()));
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

const JSONValue* JSONFields::find(std::string_view key) {
  if (used_.find(key) == used_.end()) used_.emplace(key);
  const JSONValue* v = dict_->find(key);
  return v && !v->isNull() ? v : nullptr;
}

const JSONValue& JSONFields::need(std::string_view key) {
  if (const JSONValue* v = find(key)) return *v;
  throw MapDecodeError(at(key), "is missing (it's required)");
}

std::optional<JSONValue> JSONFields::value(std::string_view key) {
  if (const JSONValue* v = find(key)) return *v;
  return std::nullopt;
}

bool JSONFields::boolean(std::string_view key, bool fallback) {
  const JSONValue* v = find(key);
  return v ? JSONValue::boolean(*v, at(key)) : fallback;
}

double JSONFields::number(std::string_view key) { return JSONValue::number(need(key), at(key)); }

double JSONFields::number(std::string_view key, double fallback) {
  const JSONValue* v = find(key);
  return v ? JSONValue::number(*v, at(key)) : fallback;
}

std::int64_t JSONFields::integer(std::string_view key) { return JSONValue::integer(need(key), at(key)); }

std::optional<std::int64_t> JSONFields::optInteger(std::string_view key) {
  const JSONValue* v = find(key);
  if (!v) return std::nullopt;
  return JSONValue::integer(*v, at(key));
}

std::string JSONFields::string(std::string_view key) { return JSONValue::string(need(key), at(key)); }

std::optional<std::string> JSONFields::optString(std::string_view key) {
  const JSONValue* v = find(key);
  if (!v) return std::nullopt;
  return JSONValue::string(*v, at(key));
}

std::vector<std::string> JSONFields::strings(std::string_view key) {
  const JSONValue* v = find(key);
  if (!v) return {};
  return JSONValue::list(*v, at(key), [](const JSONValue& e, const std::string& p) { return JSONValue::string(e, p); });
}

Point2 JSONFields::point(std::string_view key) { return JSONValue::point(need(key), at(key)); }

namespace {
Point2 readPoint(const JSONValue& e, const std::string& p) { return JSONValue::point(e, p); }
}  // namespace

std::vector<Point2> JSONFields::points(std::string_view key) { return JSONValue::list(need(key), at(key), readPoint); }

std::vector<Point2> JSONFields::optPoints(std::string_view key) {
  const JSONValue* v = find(key);
  if (!v) return {};
  return JSONValue::list(*v, at(key), readPoint);
}

std::vector<std::string> JSONFields::unknownKeys() const {
  std::vector<std::string> out;
  for (const auto& m : dict_->members())
    if (used_.find(m.key) == used_.end()) out.push_back(m.key);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace tavik
