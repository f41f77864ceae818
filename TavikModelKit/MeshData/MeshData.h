#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "TavikModelKit/MeshData/GeometryBox.h"

namespace tavik {

struct SeededRNG;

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

  // The single-precision value one step below π that ring angles use.
  static constexpr float pi = 3.1415925f;

  // Appends one vertex (no normal, no second uv) and returns its index.
  std::uint32_t vertex(glm::vec3 position, glm::vec3 colour, glm::vec2 uv, float alpha);
  void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // Triangles (a, b, c) and (b, d, c): a, b one edge, c, d the opposite edge.
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

  // Another mesh placed by a transform and tinted; a phase rewrites u codes.
  void append(const MeshData& other, const glm::mat4& m, glm::vec3 tint = glm::vec3(1),
              std::optional<float> phase = std::nullopt);
  void append(const MeshData& other) { append(other, glm::mat4(1)); }
  // A crowd person: normals copied as they are, u set to the stamp.
  void appendPerson(const MeshData& person, const glm::mat4& m, glm::vec3 tint, float stamp);

  // An open-bottomed box standing on its base centre, turned by yaw.
  void box(glm::vec3 base, glm::vec3 size, float yaw, glm::vec3 colour, std::optional<glm::vec3> top,
           glm::vec2 uv);
  void prism(glm::vec3 base, float r0, float r1, float height, int sides, glm::vec3 colour,
             std::optional<glm::vec3> top, glm::vec2 uv, std::optional<glm::vec2> uvTop, float twist,
             bool cap);
  // An open tube between two points.
  void frustum(glm::vec3 a, glm::vec3 b, float r0, float r1, int sides, glm::vec3 colour,
               std::optional<glm::vec3> top, glm::vec2 uv, std::optional<glm::vec2> uvTop);
  // A pitched roof whose ridge runs along local x.
  void gable(glm::vec3 base, float width, float depth, float rise, float yaw, glm::vec3 colour,
             glm::vec3 gableColour, float overhang, glm::vec2 uv);
  // A flat-shaded, jittered icosahedron.
  void blob(glm::vec3 centre, glm::vec3 radius, glm::vec3 colour, SeededRNG& rng, float jitter, glm::vec2 uv,
            std::optional<glm::vec2> uvTop, std::optional<glm::vec3> topColour);
  void panel(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 colour, const glm::vec2 (&uvs)[4],
             float alpha);
  // A flat polygon at height y (outline in x, z), filled by ear clipping.
  void cap(const std::vector<glm::vec2>& outline, float y, glm::vec3 colour, glm::vec2 uv, bool down);
  // A square tube without end caps.
  void beam(glm::vec3 a, glm::vec3 b, float width, glm::vec3 colour, glm::vec2 uv);

  // translate(p) × rotate-y(yaw) × scale.
  static glm::mat4 place(glm::vec3 position, float yaw, glm::vec3 scale);
  static glm::mat4 place(glm::vec3 position, float yaw, float scale) {
    return place(position, yaw, glm::vec3(scale));
  }
  // The yaw that turns a model's local -z along a horizontal direction (x, z).
  static float yawFacing(glm::vec2 direction);

  // Scene geometry of the mesh, or none when it has no indices. Any thread.
  std::optional<GeometryBox> makeGeometry() const;
  // The same with one material as its only material.
  std::shared_ptr<Geometry> geometry(std::shared_ptr<Material> material) const;
  // A new node showing it (the scene tree's thread only).
  std::shared_ptr<Node> node(std::shared_ptr<Material> material) const;
};

}  // namespace tavik
