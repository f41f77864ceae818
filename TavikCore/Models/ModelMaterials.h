#pragma once
// The materials book of a model folder ("materials.json"): how the faces of
// its OBJ models are drawn, read strictly and written in a fixed layout.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Models/Vec3f.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct ModelMaterials {
  // The faces are drawn with the model kit's building materials.
  struct Build {
    std::string wall;
    std::string roof;
    // Picks the variation of the building material, 0 to 1.
    float seed = 0;
    friend bool operator==(const Build&, const Build&) = default;
  };

  // A texture laid on by projection instead of by the model's texture coordinates.
  struct Projection {
    enum class Axis { x, y, z };
    enum class Space { box, world };
    static constexpr std::array<Axis, 3> allAxes = {Axis::x, Axis::y, Axis::z};
    static constexpr std::array<Space, 2> allSpaces = {Space::box, Space::world};
    static std::string_view rawValue(Axis axis);
    static std::string_view rawValue(Space space);

    struct Range {
      float lo, hi;
    };
    static constexpr Range tiles{0.05f, 100};
    static constexpr Range contrasts{0, 3};
    static constexpr Range bumps{0, 3};

    // Metres one copy of the picture covers, across and along.
    Vec2f tile{1, 1};
    // The model's axis along which the picture's height runs (box only).
    Axis grain = Axis::y;
    // Degrees (box only).
    float rotate = 0;
    float contrast = 1;
    // The picture's own colours, untinted.
    bool own = false;
    std::optional<std::string> normal;
    float bump = 1;
    Space space = Space::box;
    friend bool operator==(const Projection&, const Projection&) = default;
  };

  struct Material {
    std::optional<std::string> texture;
    // Linear light, from `hex`.
    std::optional<Vec3f> color;
    std::optional<std::string> hex;
    std::optional<float> roughness;
    float glow = 0;
    bool doubleSided = false;
    std::optional<Build> build;
    std::optional<Projection> project;

    Material() = default;
    // Takes the colour as its text: `color` is set when it is a colour.
    Material(std::optional<std::string> texture, std::optional<std::string> hex,
             std::optional<float> roughness, float glow, bool doubleSided, std::optional<Build> build,
             std::optional<Projection> project);
    friend bool operator==(const Material&, const Material&) = default;
  };

  // A texture laid in the world's surface atlas.
  struct WorldLook {
    std::string texture;
    std::optional<std::string> normal;
    Vec2f tile;
    float contrast = 1;
    float bump = 0;
    WorldLook(std::string texture, std::optional<std::string> normal, Vec2f tile, float contrast, float bump);
    friend bool operator==(const WorldLook&, const WorldLook&) = default;
  };

  // The special look a material's name chooses.
  enum class Look {
    plain,
    sway,
    leaves,
    windows,
    water,
    falls,
    halo,
    flutter,
    board,
    light,
    drape,
    screen,
    lamplight
  };
  static constexpr std::array<Look, 13> allLooks = {
      Look::plain,   Look::sway,  Look::leaves, Look::windows, Look::water,  Look::falls,    Look::halo,
      Look::flutter, Look::board, Look::light,  Look::drape,   Look::screen, Look::lamplight};
  static std::string_view rawValue(Look look);

  struct Limits {
    std::int64_t bytes;
    std::int64_t materials;
  };
  static constexpr Limits limits{16'777'216, 4'096};
  static constexpr std::string_view basePrefix = "base:";
  // A name's place here is its number in the model kit's table, so the order is part of the format.
  static constexpr std::array<std::string_view, 16> buildMaterials = {
      "brick",   "flint", "ashlar",  "rubble", "render",  "limewash",   "weatherboard", "logs",
      "battens", "adobe", "pantile", "slate",  "shingle", "stone-slab", "plain-tile",   "screed"};
  static constexpr std::array<std::string_view, 8> tints = {"kit",     "accent", "skin",   "hair",
                                                            "clothes", "paint",  "shorts", "socks"};
  static constexpr std::size_t worldLooksLimit = 16;
  static constexpr std::array<std::string_view, 7> projectionFields = {"normal",   "tile", "grain", "rotate",
                                                                       "contrast", "own",  "bump"};

  // By name: a plain material name, or "model/material" for one model only.
  std::map<std::string, Material> materials;

  ModelMaterials() = default;
  explicit ModelMaterials(std::map<std::string, Material> materials) : materials(std::move(materials)) {}
  friend bool operator==(const ModelMaterials&, const ModelMaterials&) = default;

  // Throws MapDecodeError at the first fault.
  static ModelMaterials read(ByteView data);
  // The book as "materials.json" bytes, one line a material in name order.
  Bytes encoded() const;

  // "model/name" when a model is given and has its own entry, else "name".
  std::optional<Material> material(std::string_view name, std::optional<std::string_view> model = {}) const;
  // The distinct world looks, in material-name order.
  std::vector<WorldLook> worldLooks() const;
  // The slot of the material's world look among the first `worldLooksLimit`.
  std::optional<std::size_t> worldLook(const Material& material) const;

  static Look look(std::string_view name);
  static bool isTint(std::string_view name);
  // "#rrggbb" (either case) to linear light.
  static std::optional<Vec3f> colour(std::string_view text);
  // "name.png" or "base:name.png", the stem 1 to 64 of A-Z a-z 0-9 _ - . and not starting with ".".
  static bool validTexture(std::string_view name);
};

}  // namespace tavik
