#pragma once
// Paths of keys and array positions into one of the map's JSON files, and
// the reads, writes, appends and removals every plan edit goes through: the
// plan never edits a typed model, only the files' JSON at such paths.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

// One step of a path: an object member by key, or an array element by position.
struct PlanStep {
  std::variant<std::string, std::int64_t> kind;

  PlanStep(const char* key) : kind(std::string(key)) {}
  PlanStep(std::string key) : kind(std::move(key)) {}
  PlanStep(int index) : kind(std::int64_t(index)) {}
  PlanStep(std::int64_t index) : kind(index) {}

  const std::string* key() const { return std::get_if<std::string>(&kind); }
  const std::int64_t* index() const { return std::get_if<std::int64_t>(&kind); }
  // The key itself, or "[3]" for index 3.
  std::string description() const;
  friend bool operator==(const PlanStep&, const PlanStep&) = default;
};

using PlanPath = std::vector<PlanStep>;

struct PlanJSON {
  // The value at the path, or nothing.
  static std::optional<JSONValue> get(const JSONValue& value, const PlanPath& path);
  // Sets, replaces, appends (an index one past the end) or, with nothing,
  // removes at the path. Key steps make objects of what they meet; index
  // steps out of range change nothing.
  static void set(JSONValue& value, const PlanPath& path, const std::optional<JSONValue>& newValue);
  static void append(JSONValue& value, const JSONValue& element, const PlanPath& path);
  // Removes at the path; with `dropEmpty`, an array left empty goes too, and
  // then an object above it left empty.
  static void remove(JSONValue& value, const PlanPath& path, bool dropEmpty);

  static std::optional<Point2> point(const JSONValue& value);
  static std::vector<Point2> points(const JSONValue& value);
  // Metres to the centimetre, halves away from zero, never -0.
  static double centimetres(double metres);
  static JSONValue metresList(const std::vector<Point2>& points);
  static JSONValue metresPoint(Point2 p);
  // "Region 1", "Region 2", …: numbered from one above the number of names.
  static std::string uniqueName(const std::string& base, const std::vector<std::string>& among);
};

}  // namespace tavik
