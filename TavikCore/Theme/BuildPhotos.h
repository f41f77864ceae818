#pragma once
// Photographs of building materials, laid on walls and roofs from one atlas.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// How one material's photograph is laid on.
struct BuildPhoto {
  double tile = 2;  // metres of wall or roof one copy covers
  double contrast = 1;
  double chroma = 0.5;  // 0 shows the photograph's light and shade only
  double bump = 1;
  friend bool operator==(const BuildPhoto&, const BuildPhoto&) = default;
};

struct BuildPhotos {
  // The atlas: grid × grid cells of `tile` pixels, each photograph inset by `pad`.
  static constexpr int grid = 4;
  static constexpr int tile = 256;
  static constexpr int pad = 8;
  // The building materials of the materials book; a name's place is its atlas cell.
  static constexpr std::array<std::string_view, 16> materialNames = {
      "brick",   "flint", "ashlar",  "rubble", "render",  "limewash",   "weatherboard", "logs",
      "battens", "adobe", "pantile", "slate",  "shingle", "stone-slab", "plain-tile",   "screed"};

  std::string photos;  // "base:<name>" or "<name>.png"
  std::optional<std::string> normals;
  std::map<std::string, BuildPhoto> materials;

  friend bool operator==(const BuildPhotos&, const BuildPhotos&) = default;
};

}  // namespace tavik
