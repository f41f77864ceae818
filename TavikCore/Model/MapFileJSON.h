#pragma once
// Helpers shared by the map.json readers and writers (not part of the model's interface).
#include <string>
#include <vector>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Model/MapIssue.h"

namespace tavik {

// Element reader signature of the map model: (value, path, issues) -> record.
template <class T>
using MapRecordReader = T (*)(const JSONValue&, const std::string&, std::vector<MapIssue>&);

// An optional list of records: absent or null give an empty list.
template <class T>
std::vector<T> readRecords(JSONFields& fields, std::string_view key, std::vector<MapIssue>& issues,
                           MapRecordReader<T> read) {
  return fields.optList(key, [&](const JSONValue& v, const std::string& p) { return read(v, p, issues); });
}

// An optional object: absent or null give nothing.
template <class T>
std::optional<T> readOptional(JSONFields& fields, std::string_view key, std::vector<MapIssue>& issues,
                              MapRecordReader<T> read) {
  if (const JSONValue* v = fields.find(key)) return read(*v, fields.at(key), issues);
  return std::nullopt;
}

// A required list of records.
template <class T>
std::vector<T> needRecords(JSONFields& fields, std::string_view key, std::vector<MapIssue>& issues,
                           MapRecordReader<T> read) {
  return fields.list(key, [&](const JSONValue& v, const std::string& p) { return read(v, p, issues); });
}

template <class T, class Write>
JSONArray jsonRecords(const std::vector<T>& records, Write&& write) {
  JSONArray out;
  out.reserve(records.size());
  for (const T& r : records) out.push_back(write(r));
  return out;
}

template <class T>
JSONArray jsonRecords(const std::vector<T>& records) {
  return jsonRecords(records, [](const T& r) { return r.json(); });
}

inline void setOptional(JSONObjectBuilder& b, std::string key, const std::optional<double>& n) {
  if (n) b.set(std::move(key), JSONValue::number(*n));
}

inline void setIfTrue(JSONObjectBuilder& b, std::string key, bool flag) {
  if (flag) b.set(std::move(key), JSONValue::boolean(true));
}

inline std::vector<Point2> points2(const JSONValue& value, const std::string& path) {
  return JSONValue::points(value, path);
}

inline std::vector<Point3> points3(const JSONValue& value, const std::string& path) {
  return JSONValue::points3(value, path);
}

inline std::vector<Point2> needPoints(JSONFields& fields, std::string_view key) {
  return points2(fields.need(key), fields.at(key));
}

inline std::vector<Point2> optPoints(JSONFields& fields, std::string_view key) {
  const JSONValue* v = fields.find(key);
  return v ? points2(*v, fields.at(key)) : std::vector<Point2>{};
}

inline std::vector<Point3> needPoints3(JSONFields& fields, std::string_view key) {
  return points3(fields.need(key), fields.at(key));
}

inline void setTexts(JSONObjectBuilder& b, std::string key, const std::vector<std::string>& texts) {
  if (!texts.empty()) b.set(std::move(key), JSONValue::strs(texts));
}

inline std::optional<double> optNumber(JSONFields& fields, std::string_view key) {
  if (!fields.find(key)) return std::nullopt;
  return fields.number(key);
}

}  // namespace tavik
