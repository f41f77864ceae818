#include <cmath>

#include "TavikModelKit/Library/ModelLibrary.h"

namespace tavik {

std::string_view ModelLibrary::rawValue(Level level) {
  switch (level) {
    case Level::near:
      return "";
    case Level::mid:
      return ".mid";
    case Level::far:
      return ".far";
    case Level::distant:
      return ".distant";
    case Level::hi:
      return ".hi";
  }
  return "";
}

std::optional<ModelLibrary::Level> ModelLibrary::level(std::string_view raw) {
  for (Level l : allLevels)
    if (rawValue(l) == raw) return l;
  return std::nullopt;
}

const OBJLimits& ModelLibrary::limits(Level level) {
  return level == Level::far || level == Level::distant ? OBJLimits::far : OBJLimits::model;
}

long long ModelLibrary::Model::triangles() const {
  long long n = 0;
  for (const auto& part : parts)
    for (const auto& piece : part.pieces) n += (long long)(piece.mesh.indices.size() / 3);
  return n;
}

const ModelLibrary::Part* ModelLibrary::Model::part(std::string_view name) const {
  for (const auto& p : parts)
    if (p.name && *p.name == name) return &p;
  return nullptr;
}

MeshData ModelLibrary::Model::merged() const {
  MeshData out;
  for (const auto& part : parts) {
    glm::mat4 move(1);
    move[3] = glm::vec4(part.pivot, 1);
    for (const auto& piece : part.pieces) {
      if (piece.glow != 0) continue;
      glm::vec3 tint = piece.tint ? piece.colour : glm::vec3(1);
      if (piece.texture) {
        MeshData plain = piece.mesh;
        for (auto& uv : plain.uvs) uv = glm::vec2(0);
        out.append(plain, move, tint);
      } else {
        out.append(piece.mesh, move, tint);
      }
    }
  }
  return out;
}

bool ModelLibrary::Model::sways() const {
  using Look = ModelMaterials::Look;
  for (const auto& part : parts)
    for (const auto& piece : part.pieces)
      if (piece.look == Look::sway || piece.look == Look::leaves || piece.look == Look::flutter) return true;
  return false;
}

ModelLibrary::Model::Bounds ModelLibrary::Model::bounds() const {
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  bool any[3] = {};
  for (const auto& part : parts)
    for (const auto& piece : part.pieces)
      for (const auto& p : piece.mesh.positions)
        for (int c = 0; c < 3; ++c) {
          float v = p[c] + part.pivot[c];
          if (std::isnan(v)) continue;
          lo[c] = std::min(lo[c], v);
          hi[c] = std::max(hi[c], v);
          any[c] = true;
        }
  for (int c = 0; c < 3; ++c)
    if (!any[c]) lo[c] = hi[c] = 0;
  return {lo, hi};
}

}  // namespace tavik
