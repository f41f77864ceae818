#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "TavikModelKit/MeshData/GeometryBox.h"

namespace tavik {

class Material;
class Node;

// Three floats padded to 16 bytes, so that a mesh's position and normal
// arrays go to the scene layer byte for byte with a 16-byte stride.
struct alignas(16) MeshFloat3 : glm::vec3 {
  MeshFloat3() : glm::vec3(0) {}
  MeshFloat3(float x, float y, float z) : glm::vec3(x, y, z) {}
  MeshFloat3(const glm::vec3& v) : glm::vec3(v) {}  // NOLINT: converts like the vector it extends
};
static_assert(sizeof(MeshFloat3) == 16);

// The one growable triangle mesh every scene builder pours its geometry into,
// usually on a background task, before handing it to the scene layer.
struct MeshData {
  std::vector<MeshFloat3> positions;
  std::vector<glm::vec4> colors;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  std::vector<MeshFloat3> normals;  // empty, or per vertex (at most the vertex count)
  std::vector<glm::vec2> uvs2;      // empty, or a second set of texture coordinates

  bool isEmpty() const { return indices.empty(); }
  std::size_t vertexCount() const { return positions.size(); }

  // Scene geometry of the mesh, or none when it has no indices. Any thread.
  std::optional<GeometryBox> makeGeometry() const;
  // The same with one material as its only material.
  std::shared_ptr<Geometry> geometry(std::shared_ptr<Material> material) const;
  // A new node showing it (the scene tree's thread only).
  std::shared_ptr<Node> node(std::shared_ptr<Material> material) const;
};

}  // namespace tavik
