#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikScene/Graph/Texture.h"
#include "TavikScene/Render/Image.h"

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

  // One look to place: its slot, the look, and its pictures as read (8-bit
  // sRGB RGBA, rows top first; the alpha is ignored).
  struct Source {
    int place = 0;
    ModelMaterials::WorldLook look;
    std::shared_ptr<const Image> picture;
    std::shared_ptr<const Image> normal;
  };

  struct Atlas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes;  // RGBA, rows top first
    int rows = 0;
    bool normals = false;
    std::array<glm::vec4, slots> params{};
    int filled = 0;
  };

  // The world looks of a model folder's materials, at most 16, through a
  // cache of the 8 tables asked for last.
  static std::vector<ModelMaterials::WorldLook> looks(const ModelMaterials& materials);
  // The slot of a world-projected material: its look's index among the
  // table's looks, plus 16 outside the base library.
  static std::optional<int> place(const ModelMaterials::Material& material, const ModelMaterials& materials,
                                  const std::string& library);
  // The slot a vertex colour alpha in [0.25, 0.5) names.
  static std::optional<int> place(float alpha);
  // Packs the sources' pictures into cells of 256 × 256 (a 240 × 240 tile with
  // an 8-pixel wrapped border), four to a row, with a normal half below when
  // asked; none when no source in 0 … 31 has a picture.
  static std::optional<Atlas> atlas(const std::vector<Source>& sources, bool normals);
  // A picture scaled to 240 × 240 and divided by its own mean linear colour
  // (times 0.25, as the shader multiplies by 4); none when it cannot be read.
  static std::optional<Image> detailTile(const Image& picture);
  // A picture scaled to size × size with a separable tent filter (wider when shrinking).
  static std::optional<Image> scaled(const Image& picture, int size);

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
