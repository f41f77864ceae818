#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "TavikScene/Graph/Texture.h"

namespace tavik {

// How a surface is drawn. The description is a plain value; a Material holds
// the current one behind its own lock and replaces it whole on every edit, so
// the render thread takes a consistent snapshot with one pointer copy.
class Material {
 public:
  enum class Lighting { constant, lit };
  enum class Blend { alpha, add, multiply, replace };
  enum class Cull { back, front, none };

  struct Contents {
    glm::vec4 color{1, 1, 1, 1};
    std::shared_ptr<const Texture> texture;  // multiplies the colour when present
    int uvSet = 0;                           // 0 or 1: which texture coordinates read it
    Texture::Sampler sampler;
  };

  struct TextureBinding {
    std::shared_ptr<const Texture> texture;
    Texture::Sampler sampler;
  };
  // Raw bytes for a uniform block of the same name, laid out by the shader (std140).
  struct Block {
    std::vector<std::byte> bytes;
  };
  using Uniform = std::variant<float, glm::vec4, glm::mat4, std::vector<glm::vec4>, TextureBinding, Block>;

  // GLSL 330 texts run at the entry points of the material's shaders. The
  // declarations go before both stages (uniforms, functions); TAVIK_VERTEX or
  // TAVIK_FRAGMENT is defined in each, for what only one stage may hold.
  //  - geometry: in model space, may change `_geometry.position` (vec4),
  //    `.normal`, `.uv0`, `.uv1`, `.color`;
  //  - surface: before lighting, may change `_surface.diffuse`, `.emission`,
  //    `.normal`, reading `.position` (view space), `.worldPosition`, `.uv0`,
  //    `.uv1`, `.color`;
  //  - fragment: after lighting, may change `_output.color`.
  // Every stage sees `u_time` (seconds) and `u_inverseView`, `u_view`, `u_projection`.
  struct Hooks {
    std::string declarations;
    std::string geometry;
    std::string surface;
    std::string fragment;
    bool operator==(const Hooks&) const = default;
    bool empty() const {
      return declarations.empty() && geometry.empty() && surface.empty() && fragment.empty();
    }
  };

  struct Description {
    Lighting lighting = Lighting::lit;
    Contents diffuse;
    Contents emission{glm::vec4(0, 0, 0, 1), nullptr, 0, {}};
    float transparency = 1;  // multiplies the output alpha
    Blend blend = Blend::alpha;
    bool readsDepth = true;
    bool writesDepth = true;
    Cull cull = Cull::back;
    // Red, green, blue, alpha switches of the colour output.
    glm::bvec4 colorMask{true, true, true, true};
    bool receivesShadows = true;
    std::map<std::string, Uniform> uniforms;
    Hooks hooks;
  };

  Material() : desc_(std::make_shared<Description>()) {}
  explicit Material(Description d) : desc_(std::make_shared<Description>(std::move(d))) {}

  std::shared_ptr<const Description> description() const;
  void edit(const std::function<void(Description&)>& change);
  void setUniform(const std::string& key, Uniform value);

  // True when the material's pixels must blend with what lies behind them.
  static bool blends(const Description& d, float opacity);

 private:
  std::mutex editLock_;  // one edit at a time, so none is lost
  mutable std::mutex lock_;
  std::shared_ptr<const Description> desc_;
};

}  // namespace tavik
