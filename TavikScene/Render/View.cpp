#include "TavikScene/Render/View.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "TavikScene/Graph/Node.h"

namespace tavik {

View View::of(const Camera& camera, const glm::mat4& cameraWorld, glm::ivec2 size) {
  View v;
  v.size = glm::max(size, glm::ivec2(1));
  v.view = glm::inverse(cameraWorld);
  float aspect = float(v.size.x) / float(v.size.y);
  v.projection = glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect,
                                  camera.zNear, std::max(camera.zFar, camera.zNear * 1.001f));
  return v;
}

View View::of(const Node& cameraNode, glm::ivec2 size) {
  auto g = cameraNode.guard();
  auto camera = cameraNode.camera();
  if (!camera) throw std::invalid_argument("the point of view has no camera");
  return of(*camera, cameraNode.worldTransform(), size);
}

glm::vec3 View::project(glm::vec3 world) const {
  glm::vec4 clip = projection * view * glm::vec4(world, 1);
  glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y, ndc.z * 0.5f + 0.5f};
}

glm::vec3 View::unproject(glm::vec3 screen) const {
  glm::vec4 ndc(screen.x / size.x * 2 - 1, 1 - screen.y / size.y * 2, screen.z * 2 - 1, 1);
  glm::vec4 world = glm::inverse(projection * view) * ndc;
  return glm::vec3(world) / world.w;
}

glm::vec3 View::eye() const {
  return glm::vec3(glm::inverse(view)[3]);
}

}  // namespace tavik
