#pragma once

#include <glm/glm.hpp>

#include "TavikScene/Graph/Camera.h"

namespace tavik {

class Node;

// What a camera sees in a viewport: its view and projection matrices. Screen
// points are in pixels from the top-left corner; depth runs 0 (near) to 1 (far).
struct View {
  glm::mat4 view{1};
  glm::mat4 projection{1};
  glm::ivec2 size{1, 1};

  static View of(const Camera& camera, const glm::mat4& cameraWorld, glm::ivec2 size);
  // Throws std::invalid_argument when the node carries no camera.
  static View of(const Node& cameraNode, glm::ivec2 size);

  glm::vec3 project(glm::vec3 world) const;
  glm::vec3 unproject(glm::vec3 screen) const;
  glm::vec3 eye() const;
};

}  // namespace tavik
