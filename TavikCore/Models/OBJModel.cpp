#include "TavikCore/Models/OBJModel.h"

#include <algorithm>

namespace tavik {

std::string OBJError::description() const {
  return line >= 1 ? "line " + std::to_string(line) + ": " + message : message;
}

const char* OBJError::what() const noexcept {
  described_ = description();
  return described_.c_str();
}

std::string_view OBJModel::Opening::rawValue(Way way) {
  switch (way) {
    case Way::up:
      return "up";
    case Way::down:
      return "down";
    case Way::left:
      return "left";
    case Way::right:
      return "right";
    case Way::turn:
      return "turn";
  }
  return "";
}

std::optional<OBJModel::Opening::Way> OBJModel::Opening::parseWay(std::string_view text) {
  for (Way w : allWays)
    if (rawValue(w) == text) return w;
  return std::nullopt;
}

std::int64_t OBJModel::Part::triangles() const {
  std::int64_t sum = 0;
  for (const Mesh& mesh : meshes) sum += mesh.triangles();
  return sum;
}

std::int64_t OBJModel::triangles() const {
  std::int64_t sum = 0;
  for (const Part& part : parts) sum += part.triangles();
  return sum;
}

std::vector<std::string> OBJModel::materials() const {
  std::vector<std::string> names;
  for (const Part& part : parts)
    for (const Mesh& mesh : part.meshes)
      if (std::find(names.begin(), names.end(), mesh.material) == names.end()) names.push_back(mesh.material);
  return names;
}

OBJModel::Bounds OBJModel::bounds() const {
  bool any = false;
  Bounds b;
  for (const Part& part : parts)
    for (const Mesh& mesh : part.meshes)
      for (Vec3f p : mesh.positions) {
        Vec3f q = p + part.pivot;
        if (!any) {
          b = {q, q};
          any = true;
          continue;
        }
        b.lo = {std::min(b.lo.x, q.x), std::min(b.lo.y, q.y), std::min(b.lo.z, q.z)};
        b.hi = {std::max(b.hi.x, q.x), std::max(b.hi.y, q.y), std::max(b.hi.z, q.z)};
      }
  return b;
}

bool OBJModel::hasVertexColours() const {
  for (const Part& part : parts)
    for (const Mesh& mesh : part.meshes)
      if (!mesh.colors.empty()) return true;
  return false;
}

const std::set<std::string, std::less<>>& OBJModel::movingParts() {
  static const std::set<std::string, std::less<>> names = {
      "crank", "wheel-front", "wheel-rear", "leg-left", "leg-right", "arm-left", "arm-right",
      "sails", "rotor",       "propeller",  "door",     "stage-1",   "stage-2",  "flag"};
  return names;
}

}  // namespace tavik
