#include "TavikCore/Courses/LapRoad.h"

#include <charconv>

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

const RoadProfile& LapRoad::profile(std::int64_t line) const {
  if (line < 0 || forkCount <= 0 || branches.empty()) return main;
  auto found = branches.find(line % forkCount);
  return found == branches.end() ? main : found->second;
}

JSONValue LapRoad::toJSON() const {
  JSONObject byID;
  for (const auto& [id, profile] : branches) byID.set(std::to_string(id), profile.toJSON());
  return JSONValue::object({{"length", JSONValue::number(length)},
                            {"main", main.toJSON()},
                            {"branches", JSONValue::object(std::move(byID))},
                            {"forkCount", JSONValue::number(static_cast<double>(forkCount))}});
}

LapRoad LapRoad::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  LapRoad road;
  road.length = f.number("length");
  road.main = RoadProfile::fromJSON(f.need("main"), f.at("main"));
  JSONFields branches(f.need("branches"), f.at("branches"));
  for (const auto& member : f.need("branches").asObject()->members()) {
    const std::string& key = member.key;
    std::int64_t id = 0;
    auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
    if (error != std::errc() || end != key.data() + key.size()) {
      throw MapDecodeError(branches.at(key), "a branch is named by its decimal fork id");
    }
    road.branches[id] = RoadProfile::fromJSON(member.value, branches.at(key));
  }
  road.forkCount = f.integer("forkCount");
  return road;
}

}  // namespace tavik
