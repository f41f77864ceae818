#pragma once
// Lays a texture on by box projection: every triangle takes its texture
// coordinates from the side of an imaginary box that its outward face looks
// at most squarely, whatever the model's own coordinates say.
#include <cstdint>
#include <span>
#include <vector>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Models/Vec3f.h"

namespace tavik {

struct BoxProjection {
  struct Side {
    int axis = 1;  // 0 x, 1 y, 2 z
    float sign = 1;
    Vec3f normal() const;
    friend bool operator==(const Side&, const Side&) = default;
  };

  // Texture u runs along `right`, v against `up`.
  struct Frame {
    Vec3f right;
    Vec3f up;
    friend bool operator==(const Frame&, const Frame&) = default;
  };

  // Triangles that share welded corners.
  struct Piece {
    // Three times each triangle's number, ascending.
    std::vector<std::size_t> triangles;
    Vec3f lo, hi, middle;
  };

  struct Turn {
    float cos = 1;
    float sin = 0;
  };

  struct Mesh {
    std::span<const Vec3f> positions;
    std::span<const std::uint32_t> indices;
  };

  struct Result {
    // For each new vertex, the input vertex it copies.
    std::vector<std::uint32_t> source;
    std::vector<Vec2f> uvs;
    std::vector<std::uint32_t> indices;
  };

  // `normals` is one per position or empty; `wound` is the model's winding.
  static Result apply(std::span<const Vec3f> positions, std::span<const std::uint32_t> indices,
                      std::span<const Vec3f> normals, float wound, Vec3f offset,
                      const ModelMaterials::Projection& projection);
  // +1 when the closed pieces of the meshes mostly wind outward, -1 when inward.
  static float winding(std::span<const Mesh> meshes);
  // +1 or -1 per triangle: whether its winding normal points out of the model.
  static std::vector<float> outsides(std::span<const Vec3f> positions, std::span<const std::uint32_t> indices,
                                     std::span<const Vec3f> normals, float wound);
  static std::vector<Piece> pieces(std::span<const Vec3f> positions, std::span<const std::uint32_t> indices);
  static Side side(Vec3f direction);
  static Frame frame(Side side, ModelMaterials::Projection::Axis grain);
  static Vec2f uv(Vec3f point, const Frame& frame, const ModelMaterials::Projection& projection, Turn turn);
};

}  // namespace tavik
