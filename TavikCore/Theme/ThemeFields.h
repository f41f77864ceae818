#pragma once
// The typed reads that theme.json and the other map books share on top of
// JSONFields: colours, numbers within a range, nested objects with warnings,
// and texture names.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Model/MapIssue.h"

namespace tavik {

struct ThemeFields {
  // A "#rrggbb" colour; absent or null give nothing.
  static std::optional<std::uint32_t> colour(JSONFields& fields, std::string_view key);
  // A number within [low, high], never clamped; absent or null give nothing.
  static std::optional<double> ranged(JSONFields& fields, std::string_view key, double low, double high);
  // Runs `body` over the nested object, then warns (as "theme.json <path>")
  // about every key the body did not read. Absent or null: nothing happens.
  static void object(JSONFields& fields, std::string_view key, std::vector<MapIssue>& issues,
                     const std::function<void(JSONFields&)>& body);
  // A texture name that must be one of the map's textures.
  static std::optional<std::string> texture(JSONFields& fields, std::string_view key,
                                            const std::set<std::string, std::less<>>& textures);
  // A build photograph: "base:" and any name, or a map file name ending in ".png".
  static std::optional<std::string> buildPhoto(JSONFields& fields, std::string_view key);
};

}  // namespace tavik
