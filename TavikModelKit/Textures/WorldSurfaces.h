#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "TavikScene/Graph/Texture.h"

namespace tavik {

// Up to 32 texture looks per world (16 from the base library, 16 from the
// map's own) packed into one atlas with a parameter table; a vertex names its
// look through its colour alpha, and a surface hook lays the look over the
// world's lit surfaces.
struct WorldSurfaces {
  static constexpr int perLibrary = 16;
  static constexpr int slots = 32;
  static constexpr int cellSize = 256;
  static constexpr int tileSize = 240;
  static constexpr int border = 8;

  struct Atlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;  // RGBA, rows top first
    int rows = 0;
    bool normals = false;
    std::array<glm::vec4, slots> params{};
    int filled = 0;
  };

  // The atlas as an 8-bit RGBA texture with mip levels, or none when its bytes
  // do not match its size.
  static std::shared_ptr<const Texture> gpu(const Atlas& atlas);
  // The parameter table as a one-row 32-bit float RGBA texture, or none when empty.
  static std::shared_ptr<const Texture> gpu(const std::vector<glm::vec4>& params);
  // GPU memory of the atlas: four bytes a pixel plus a third for the mip levels.
  static std::int64_t gpuBytes(const Atlas& atlas);
  // How the surface hook samples the atlas: clamped, linear, linear between mip levels.
  static Texture::Sampler atlasSampler();
  // How it reads the parameter table: exact texels.
  static Texture::Sampler paramSampler();

  // Shader texts (GLSL 330) for the world's lit surface hook: `args` declares
  // the three uniforms (atlas "wSurf", parameters "wSurfP", control "wSurfK"),
  // `decl` the function "vxSurfLay", `body` the block run after the host has
  // set `albedo`. The host provides albedo, N (world normal, may be bent),
  // P (world position), C (camera position), dist, iv (inverse view), nv
  // (view-space normal) and, for crowd people, the input "vxRest".
  static const std::string& args();
  static const std::string& decl();
  static std::string body(bool foliage, const std::string& clock);
};

}  // namespace tavik
