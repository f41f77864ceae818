// The checks of a city file: JSON within limits, the members the city needs,
// and list sizes within the map limits.
#include <array>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/JSON/JSONValue.h"

namespace tavik {

namespace {

constexpr JSONValue::ParseLimits cityLimits{8, 8'000'000, 65'536};

constexpr std::array requiredLists{"route", "thames", "thamesCentre", "lakes", "buildings",
                                   "greens", "trees",  "bridges",      "rails", "footprints"};
constexpr std::array featureLists{"lakes", "greens", "bridges", "rails", "footprints", "stations"};

// The elements of a member that is a list; 0 when it is missing or is not one.
std::size_t listSize(const JSONObject& city, std::string_view key) {
  const JSONValue* member = city.find(key);
  const JSONArray* list = member ? member->asArray() : nullptr;
  return list ? list->size() : 0;
}

}  // namespace

std::vector<MapIssue> MapValidation::cityIssues(ByteView bytes, const std::string& path, const MapLimits& limits) {
  JSONValue root;
  try {
    root = JSONValue::parse(bytes, cityLimits);
  } catch (const JSONParseError& e) {
    return {MapIssue::error(path, "isn't valid JSON (" + e.description() + ")")};
  }
  const JSONObject* city = root.asObject();
  if (!city) return {MapIssue::error(path, "expected an object { … }")};
  std::vector<MapIssue> issues;
  auto member = [&](std::string_view key) { return path + "." + std::string(key); };
  for (const char* key : requiredLists) {
    const JSONValue* value = city->find(key);
    if (!value || !value->asArray()) issues.push_back(MapIssue::error(member(key), "is missing or isn't a list"));
  }
  const JSONValue* lap = city->find("lap");
  if (!lap || !lap->asNumber()) issues.push_back(MapIssue::error(member("lap"), "is missing or isn't a number"));
  auto over = [&](std::string_view key, std::int64_t limit, const std::string& what) {
    if (static_cast<std::int64_t>(listSize(*city, key)) > limit)
      issues.push_back(MapIssue::error(member(key), "more than " + std::to_string(limit) + what));
  };
  over("buildings", limits.cityBuildings, " buildings");
  const JSONValue* stations = city->find("stations");
  if (stations && !stations->asArray()) issues.push_back(MapIssue::error(member("stations"), "isn't a list"));
  for (const char* key : featureLists) over(key, limits.cityFeatures, "");
  over("trees", limits.cityTrees, " trees");
  // The scan of every string for links and filtered words belongs to the map
  // text rules, which judge each string.
  return issues;
}

}  // namespace tavik
