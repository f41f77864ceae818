#pragma once
// One photograph layer of a map's ground, chosen by steepness.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavik {

struct GroundLayer {
  static constexpr int most = 3;

  std::string texture;
  std::optional<std::string> normal;
  double tile = 4;   // metres of ground one copy covers
  double from = 0;   // steepness in degrees where this layer takes over; 0 for the first
  double blend = 5;  // degrees either side of `from`
  bool own = false;  // shows in its own colour rather than the ground's
  std::optional<std::uint32_t> color;
  double contrast = 1;
  double bump = 1;

  // The texture, then the normal map when there is one.
  std::vector<std::string> textures() const;
  friend bool operator==(const GroundLayer&, const GroundLayer&) = default;
};

}  // namespace tavik
