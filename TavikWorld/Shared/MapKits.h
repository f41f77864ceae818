#pragma once
// The city kit and sign kit of a built-in map, read once per map and kept
// for the process; a map whose file is missing or broken is remembered as a
// miss and not looked for again.
#include <optional>
#include <string>

#include "TavikCore/Books/CityKit.h"
#include "TavikCore/Books/SignKit.h"

namespace tavik {

struct MapKits {
  static std::optional<CityKit> kit(const std::optional<std::string>& map);
  static std::optional<SignKit> signs(const std::optional<std::string>& map);
};

}  // namespace tavik
