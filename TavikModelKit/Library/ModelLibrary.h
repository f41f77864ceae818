#pragma once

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
  };

  // A parsed OBJ model with its library's materials as the library's own
  // model: one piece per mesh, colours and texture coordinates rewritten into
  // the codes the renderer and the world-surface shader read. Never fails.
  static Model convert(const OBJModel& model, const std::string& name, const ModelMaterials& materials,
                       Level level, const std::string& library);
  // The uv look codes of a mesh's vertices for a look, one per position.
  static std::vector<glm::vec2> flags(const OBJModel::Mesh& mesh, ModelMaterials::Look look);
};

}  // namespace tavik
