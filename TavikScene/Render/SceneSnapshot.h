#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "TavikScene/Graph/Camera.h"
#include "TavikScene/Graph/Light.h"
#include "TavikScene/Graph/Material.h"
#include "TavikScene/Graph/ParticleSystem.h"

namespace tavik {

class Geometry;
class Node;
class Scene;

// What one frame draws, copied out of the tree under its lock so that the
// drawing itself runs without it.
struct SceneSnapshot {
  struct Draw {
    glm::mat4 world;
    std::shared_ptr<Geometry> geometry;
    std::shared_ptr<const Material::Description> material;
    float opacity;
    int order;
    bool castsShadow;
  };
  struct Lamp {
    Light light;
    glm::vec3 position;
    glm::vec3 direction;  // the way the light travels (the node's -z)
  };
  struct Emitter {
    glm::mat4 world;
    ParticleSystem::Settings settings;
    std::vector<ParticleSystem::Particle> particles;
  };

  std::vector<Draw> draws;
  std::vector<Lamp> lights;
  std::vector<Emitter> emitters;
  Camera camera;
  glm::mat4 cameraWorld{1};
  glm::vec4 background{0, 0, 0, 1};
  double time = 0;

  // Throws std::invalid_argument when the point of view has no camera.
  static SceneSnapshot take(const Scene& scene, const Node& pointOfView);

  // The drawing order: by rendering order; within one, opaque draws grouped
  // by material and geometry, then blending draws from far to near.
  std::vector<int> order(const glm::mat4& view) const;

 private:
  static void collect(const Node& node, const glm::mat4& parent, float opacity, SceneSnapshot& out);
};

}  // namespace tavik
