#pragma once
// A named mood for a map in one step: time of day, weather and music, and
// for some presets the sky, sun, light, fog, ground, road and water colours
// or the pixel-art look. Applying one clears the mood of any earlier preset
// while the author's own textures, tiles and blocks stay.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct LookPreset {
  std::string id;
  std::string name;
  std::string symbol;
  std::string summary;
  JSONValue theme;                        // an object of theme.json members
  std::array<std::uint32_t, 3> swatch{};  // 0xRRGGBB: top of the sky, horizon, ground

  friend bool operator==(const LookPreset&, const LookPreset&) = default;
  std::size_t hash() const;

  // The eleven presets, in the order they are offered.
  static const std::vector<LookPreset>& all();
  // By id exactly; names are not matched.
  static std::optional<LookPreset> named(std::string_view id);

  // The theme with this preset applied; always an object.
  JSONValue applied(const std::optional<JSONValue>& theme) const;
};

}  // namespace tavik
