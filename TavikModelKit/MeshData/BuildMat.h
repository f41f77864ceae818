#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace tavik {

// The 16 wall and roof materials of vernacular buildings. Their numbers are
// written into vertex codes and index the building shader's tables.
enum class BuildMat {
  brick,
  flint,
  ashlar,
  rubble,
  render,
  limewash,
  weatherboard,
  logs,
  battens,
  adobe,
  pantile,
  slate,
  shingle,
  stoneSlab,
  plainTile,
  screed
};

struct BuildMats {
  static constexpr int count = 16;
  static std::optional<BuildMat> fromRaw(int raw);
  // The core's building-material name ("brick" … "screed") of the same number.
  static std::optional<BuildMat> named(std::string_view name);
  static std::array<BuildMat, count> all();

  struct Shading {
    glm::vec4 pattern;  // atlas cell, repeat in metres, spread, relief contrast
    glm::vec4 joint;    // mortar mix (or darkening below 0), accent weight, warm-cool spread
    glm::vec4 accent;   // colour; a multiplier of the base colour when w > 0.5
  };
  static const Shading& shading(BuildMat m);

  // The first texture coordinate coding a building face: u = wall + 0.25 +
  // seed × 0.5 (seed in [0, 0.999]), v = −(roof + 16.5).
  static glm::vec2 uv(BuildMat wall, BuildMat roof, float seed);
};

}  // namespace tavik
