#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "TavikCore/Models/ModelMaterials.h"

namespace tavik {

// Projected textures of models travel as synthetic texture names
// "proj:<texture>|<normal>|<contrast>|<bump>"; the engine's texture store
// reads them back. Also holds the process-wide hook giving a texture's mean colour.
struct ModelTextures {
  struct Look {
    std::string texture;
    std::optional<std::string> normal;
    float contrast = 0;
    float bump = 0;
    friend bool operator==(const Look&, const Look&) = default;
  };

  // Library name, texture name → average colour in linear light, if known.
  using Means =
      std::function<std::optional<glm::vec3>(const std::string& library, const std::string& texture)>;

  static bool isProjected(std::string_view name);
  static std::string key(std::string_view texture, const ModelMaterials::Projection& projection);
  static std::optional<Look> look(std::string_view name);

  // Installed once by the engine at start-up; copied out under its lock and
  // called outside it.
  static void installMeans(Means means);
  static Means means();
};

}  // namespace tavik
