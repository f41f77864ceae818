#pragma once
// Typed reads of one JSON object's members, with exact paths for errors and
// a record of which keys were asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

class JSONFields {
 public:
  // Fails with "expected an object { … }, found <kind>" at `path`.
  JSONFields(const JSONValue& value, std::string path);

  const std::string& path() const { return path_; }
  // The member's path: the key alone at the root, else "<path>.<key>". Pure.
  std::string at(std::string_view key) const;

  const JSONValue& need(std::string_view key);
  std::optional<JSONValue> value(std::string_view key);
  // The member when present and not null; marks the key used. No copy.
  const JSONValue* find(std::string_view key);

  bool boolean(std::string_view key, bool fallback);
  double number(std::string_view key);
  double number(std::string_view key, double fallback);
  std::int64_t integer(std::string_view key);
  std::optional<std::int64_t> optInteger(std::string_view key);
  std::string string(std::string_view key);
  std::optional<std::string> optString(std::string_view key);
  std::vector<std::string> strings(std::string_view key);
  Point2 point(std::string_view key);
  std::vector<Point2> points(std::string_view key);
  std::vector<Point2> optPoints(std::string_view key);

  template <class Reader>
  auto list(std::string_view key, Reader&& reader) {
    std::string p = at(key);
    return JSONValue::list(need(key), p, reader);
  }
  template <class Reader>
  auto optList(std::string_view key, Reader&& reader) -> decltype(JSONValue::list(JSONValue(), "", reader)) {
    std::string p = at(key);
    const JSONValue* v = find(key);
    if (!v) return {};
    return JSONValue::list(*v, p, reader);
  }

  // Keys never asked for, in ascending order.
  std::vector<std::string> unknownKeys() const;

 private:
  std::string path_;
  JSONValue object_;
  const JSONObject* dict_ = nullptr;
  std::vector<bool> used_;  // one flag a member of the object, in member order
};

// Builds a JSON object, leaving out members that hold nothing or their default.
struct JSONObjectBuilder {
  JSONObject fields;
  void set(std::string key, JSONValue value) { fields.set(std::move(key), std::move(value)); }
  void set(std::string key, const std::optional<std::string>& text) {
    if (text) fields.set(std::move(key), JSONValue::string(*text));
  }
  void set(std::string key, double number, double fallback) {
    if (number != fallback) fields.set(std::move(key), JSONValue::number(number));
  }
  void setList(std::string key, JSONArray list) {
    if (!list.empty()) fields.set(std::move(key), JSONValue::array(std::move(list)));
  }
  JSONValue value() const { return JSONValue::object(fields); }
};

}  // namespace tavik
