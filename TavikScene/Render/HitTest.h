#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "TavikScene/Render/View.h"

namespace tavik {

class Node;
class Scene;

// Ray hits against the triangles of the visible geometry, nearest first.
// Hidden subtrees are skipped; both faces of a triangle count.
struct Hit {
  std::shared_ptr<Node> node;
  glm::vec3 worldPosition;
  glm::vec3 localPosition;
  float distance;  // from the ray's origin, in world metres
  int face;        // triangle index in the geometry's element
};

// Hits along the segment from `from` to `to` (world space).
std::vector<Hit> rayHits(const Scene& scene, glm::vec3 from, glm::vec3 to);
// Hits under a screen point of a view (pixels from the top-left).
std::vector<Hit> hitTest(const Scene& scene, const View& view, glm::vec2 point);

}  // namespace tavik
