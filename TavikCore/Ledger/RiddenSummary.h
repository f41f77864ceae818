#pragma once
// How much every map and course has been ridden by the trusted tallies of a
// ledger survey, with the seal of the latest trusted day: a shareable,
// pretty-printed "tavik-ridden" document.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct LedgerSurvey;

struct RiddenSummary {
  static constexpr std::string_view formatName = "tavik-ridden";

  struct Course {
    std::string id;
    std::string name;
    double riders = 0;
    std::int64_t rides = 0;
    std::int64_t laps = 0;
    std::int64_t metres = 0;
    double riders30 = 0;
    std::int64_t versions = 0;
    friend bool operator==(const Course&, const Course&) = default;
  };
  struct Map {
    std::string id;
    std::string name;
    double riders = 0;
    std::int64_t rides = 0;
    std::int64_t laps = 0;
    std::int64_t metres = 0;
    double riders30 = 0;
    std::vector<Course> courses;  // most ridden first
    friend bool operator==(const Map&, const Map&) = default;
  };

  using MapNames = std::function<std::optional<std::string>(const std::string& map)>;
  using CourseNames =
      std::function<std::optional<std::string>(const std::string& map, const std::string& course)>;

  std::string format{formatName};
  std::int64_t version = 1;
  std::optional<std::string> day;      // the latest trusted day, YYYY-MM-DD
  std::optional<std::int64_t> issued;  // when its tally was issued
  std::optional<std::string> signer;   // short id of its writer
  bool attested = false;
  std::vector<Map> zaza;  // most ridden first

  RiddenSummary() = default;
  RiddenSummary(const LedgerSurvey& survey, const MapNames& mapName, const CourseNames& courseName);

  // A built-in pack's map name, else the id.
  static std::string mapName(const std::string& map);
  // The name of the built-in pack's design of that id, else the course id.
  static std::string courseName(const std::string& map, const std::string& course);

  JSONValue json() const;
  static RiddenSummary read(const JSONValue& json);  // throws for a missing or mistyped key
  // Pretty-printed with sorted keys; empty when it can't be written.
  Bytes encoded() const;

  friend bool operator==(const RiddenSummary&, const RiddenSummary&) = default;
};

}  // namespace tavik
