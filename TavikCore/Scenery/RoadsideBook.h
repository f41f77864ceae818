#pragma once
// The roadside book ("roadside.json"): scenes set beside the road. Only the
// fields that other books' checks read are here so far.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavik {

struct RoadsideBook {
  // A scene that stands on water rather than on the ground.
  enum class Water { sea, lake };
  struct Variant {
    // Names of prop scenes.
    std::vector<std::string> scenes;
    friend bool operator==(const Variant&, const Variant&) = default;
  };
  struct Scene {
    std::optional<Water> water;
    std::vector<Variant> variants;
    friend bool operator==(const Scene&, const Scene&) = default;
  };
  std::map<std::string, Scene> scenes;
  friend bool operator==(const RoadsideBook&, const RoadsideBook&) = default;
};

}  // namespace tavik
