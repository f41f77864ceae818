#pragma once

#include <memory>

namespace tavik {

class Geometry;
class Material;
class Node;

// Carries finished scene geometry from the task that made it to the thread
// that owns the scene tree; nothing touches the geometry in between.
struct GeometryBox {
  std::shared_ptr<Geometry> geometry;

  // A new node holding the boxed geometry with the material as its only one.
  // The geometry is shared, not copied: a second call re-materials it.
  std::shared_ptr<Node> node(std::shared_ptr<Material> material, bool shadow) const;
};

}  // namespace tavik
