#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Models/OBJLimits.h"
#include "TavikCore/Models/OBJModel.h"
#include "TavikModelKit/MeshData/MeshData.h"

namespace tavik {

// The 3-D model library's records: a model is a list of parts, a part a list
// of material pieces, each piece one mesh in its part's frame.
struct ModelLibrary {
  // Level of detail; its raw value is the suffix it adds to a model's file name.
  enum class Level { near, mid, far, distant, hi };
  static constexpr std::array<Level, 5> allLevels = {Level::near, Level::mid, Level::far, Level::distant,
                                                     Level::hi};
  static std::string_view rawValue(Level level);
  static std::optional<Level> level(std::string_view rawValue);
  static const OBJLimits& limits(Level level);

  struct Piece {
    std::string material;
    std::optional<std::string> tint;  // the material name when it names a tint slot
    ModelMaterials::Look look = ModelMaterials::Look::plain;
    glm::vec3 colour{1};  // linear; also the default of its tint slot
    float glow = 0;
    bool doubleSided = false;
    MeshData mesh;  // in the part's frame
    std::optional<std::string> texture;
    std::optional<std::string> surface;  // the bucket key of a projected texture
  };

  struct Part {
    std::optional<std::string> name;
    glm::vec3 pivot{0};
    std::vector<Piece> pieces;
    std::optional<OBJModel::Opening> opens;
  };

  // The buckets a pour fills; one scene geometry is made per bucket.
  struct Sink {
    struct Door {
      std::string model;
      int part = 0;
      glm::mat4 transform{1};
      std::map<std::string, glm::vec3> tints;
    };
    MeshData props, glow, animated, windows, water, falls, halos, boards, pools, screens;
    std::vector<glm::vec3> lamps;
    std::vector<Door> doors;
    std::map<std::string, MeshData> textured;

    long long triangles() const;
    // "glow:" + texture when glowing, else "lit:" + texture.
    static std::string key(const std::string& texture, bool glow);
    static bool glows(std::string_view key);
    // The text after the key's first ":" up to the next "|".
    static std::string texture(std::string_view key);
  };

  struct Model;
  // Ground height at a world (x, z).
  using Ground = std::function<float(float x, float z)>;

  struct Model {
    struct Bounds {
      glm::vec3 lo{0};
      glm::vec3 hi{0};
    };
    std::string name;
    std::vector<Part> parts;

    long long triangles() const;
    const Part* part(std::string_view name) const;
    // Every piece that does not glow, in model space, in one mesh.
    MeshData merged() const;
    bool sways() const;
    Bounds bounds() const;

    // Pours the model, placed by `placement`, into the sink's buckets: tint
    // slots from `tints`, stands and footings fitted to the ground, building
    // codes from `builds`, and door parts left aside when `doors` is set.
    void add(Sink& sink, const glm::mat4& placement, const std::map<std::string, glm::vec3>& tints = {},
             std::optional<float> phase = std::nullopt, const Ground& ground = nullptr,
             const std::map<std::string, glm::vec2>& builds = {}, bool doors = false) const;
  };

  using ModelRef = std::shared_ptr<const Model>;

  // "name" (the base library) or "library:name"; both must be valid model
  // file names, and neither "." nor "..". Null when not found; misses are
  // remembered until release().
  static ModelRef model(std::string_view name, Level level);
  static ModelRef model(std::string_view name, Level level, bool exactly);
  static std::optional<std::filesystem::path> url(std::string_view name, Level level);
  static std::optional<std::filesystem::path> baseFile(std::string_view fileName);
  static void registerFolder(const std::string& library, std::filesystem::path folder);
  static std::optional<std::filesystem::path> folder(const std::string& library);
  // The library's "materials.json", through its cache; the empty table when it is missing or broken.
  static ModelMaterials materials(const std::string& library);
  // Reads and converts one file; no lookup, no cache.
  static ModelRef load(const std::filesystem::path& file, const std::string& name,
                       const ModelMaterials& materials, Level level, const std::string& library);
  static bool prefersHi();
  static void setPrefersHi(bool hi);
  // Empties the model and material caches, then runs the release hooks here.
  static void release();
  // Keeps the first hook registered under a key.
  static void onRelease(const std::string& key, std::function<void()> hook);

  // The application's read-only resources ("Base/models", "Zaza/<map>/models");
  // found beside the built-in map packs unless set here.
  static void useResources(std::filesystem::path root);
  static std::optional<std::filesystem::path> resources();

  // A parsed OBJ model with its library's materials as the library's own
  // model: one piece per mesh, colours and texture coordinates rewritten into
  // the codes the renderer and the world-surface shader read. Never fails.
  static Model convert(const OBJModel& model, const std::string& name, const ModelMaterials& materials,
                       Level level, const std::string& library);
  // The uv look codes of a mesh's vertices for a look, one per position.
  static std::vector<glm::vec2> flags(const OBJModel::Mesh& mesh, ModelMaterials::Look look);
};

}  // namespace tavik
