#include <algorithm>
#include <limits>

#include "TavikModelKit/Library/ModelLibrary.h"

namespace tavik {

namespace {

using Look = ModelMaterials::Look;

bool named(const std::optional<std::string>& name, std::string_view exact) {
  return name && (*name == exact || name->starts_with(std::string(exact) + "-"));
}

glm::vec3 apply(const glm::mat4& m, glm::vec3 p) {
  return glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[2]) * p.z + glm::vec3(m[3]);
}

// Raises a stand or footing part so that it reaches the ground under itself.
void fitToGround(glm::mat4& M, const glm::mat4& T, const ModelLibrary::Part& part,
                 const ModelLibrary::Ground& ground) {
  auto at = [&](glm::vec3 p) { return ground(p.x, p.z); };
  glm::vec3 origin(M[3]);
  float g;
  if (named(part.name, "stand")) {
    g = at(origin);
  } else if (named(part.name, "footing")) {
    g = at(origin);
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (const auto& piece : part.pieces)
      for (const auto& p : piece.mesh.positions) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    if (lo <= hi) g = std::min({g, at(origin + lo * glm::vec3(M[0])), at(origin + hi * glm::vec3(M[0]))});
  } else {
    return;
  }
  M[3].y += g - ground(T[3].x, T[3].z);
}

}  // namespace

long long ModelLibrary::Sink::triangles() const {
  long long n = 0;
  for (const MeshData* m :
       {&props, &glow, &animated, &windows, &water, &falls, &halos, &boards, &pools, &screens})
    n += (long long)(m->indices.size() / 3);
  for (const auto& [k, m] : textured) n += (long long)(m.indices.size() / 3);
  return n;
}

std::string ModelLibrary::Sink::key(const std::string& texture, bool glow) {
  return (glow ? "glow:" : "lit:") + texture;
}

bool ModelLibrary::Sink::glows(std::string_view key) {
  return key.starts_with("glow:");
}

std::string ModelLibrary::Sink::texture(std::string_view key) {
  auto colon = key.find(':');
  if (colon == std::string_view::npos) return std::string(key);
  auto rest = key.substr(colon + 1);
  return std::string(rest.substr(0, rest.find('|')));
}

void ModelLibrary::Model::add(Sink& sink, const glm::mat4& T, const std::map<std::string, glm::vec3>& tints,
                              std::optional<float> phase, const Ground& ground,
                              const std::map<std::string, glm::vec2>& builds, bool doors) const {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Part& part = parts[i];
    glm::mat4 M = T;
    M[3] = glm::vec4(apply(T, part.pivot), 1);
    if (doors && part.name && *part.name == "door") {
      sink.doors.push_back({name, int(i), M, tints});
      continue;
    }
    if (ground && part.name) fitToGround(M, T, part, ground);
    for (const auto& piece : part.pieces) {
      glm::vec3 H(1);
      if (piece.tint) {
        auto it = tints.find(*piece.tint);
        H = it != tints.end() ? it->second : piece.colour;
      }
      glm::vec3 lit = piece.glow > 0 ? H * piece.glow : H;
      MeshData* into = nullptr;
      std::optional<float> givenPhase;
      glm::vec3 tint = H;
      switch (piece.look) {
        case Look::sway:
        case Look::leaves:
        case Look::flutter:
          into = &sink.animated, givenPhase = phase;
          break;
        case Look::windows:
          into = &sink.windows;
          break;
        case Look::water:
          into = &sink.water;
          break;
        case Look::falls:
          into = &sink.falls;
          break;
        case Look::halo:
          into = &sink.halos, tint = lit;
          break;
        case Look::board:
          into = &sink.boards;
          break;
        case Look::light:
          into = &sink.pools;
          break;
        case Look::screen:
          into = &sink.screens;
          break;
        case Look::lamplight: {
          const auto& idx = piece.mesh.indices;
          for (std::size_t t = 0; t + 3 <= idx.size(); t += 3) {
            glm::vec3 mean =
                (glm::vec3(piece.mesh.positions[idx[t]]) + glm::vec3(piece.mesh.positions[idx[t + 1]]) +
                 glm::vec3(piece.mesh.positions[idx[t + 2]])) /
                3.0f;
            sink.lamps.push_back(apply(M, mean));
          }
          continue;
        }
        default:
          if (piece.texture) {
            std::string key =
                piece.glow > 0 ? "glow:" + *piece.texture : piece.surface.value_or("lit:" + *piece.texture);
            into = &sink.textured[key];
            tint = lit;
          } else if (piece.glow > 0) {
            into = &sink.glow, tint = H * piece.glow, givenPhase = phase;
          } else {
            into = &sink.props, givenPhase = phase;
          }
      }
      std::size_t first = into->positions.size();
      into->append(piece.mesh, M, tint, givenPhase);
      if (piece.look == Look::drape && ground)
        for (std::size_t v = first; v < into->positions.size(); ++v)
          into->positions[v].y =
              ground(into->positions[v].x, into->positions[v].z) + piece.mesh.positions[v - first].y * M[1].y;
      if (into == &sink.props)
        if (auto b = builds.find(piece.material); b != builds.end())
          for (std::size_t v = first; v < into->uvs.size(); ++v) into->uvs[v] = b->second;
    }
  }
}

}  // namespace tavik
