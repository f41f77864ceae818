#include "TavikScene/Render/HitTest.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "TavikScene/Graph/Scene.h"

namespace tavik {

namespace {

// Möller–Trumbore; the ray parameter of the hit, if any, along a unit direction.
std::optional<float> intersect(glm::vec3 o, glm::vec3 d, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  glm::vec3 e1 = b - a, e2 = c - a;
  glm::vec3 p = glm::cross(d, e2);
  float det = glm::dot(e1, p);
  if (std::abs(det) < 1e-12f) return std::nullopt;
  float inv = 1 / det;
  glm::vec3 s = o - a;
  float u = glm::dot(s, p) * inv;
  if (u < 0 || u > 1) return std::nullopt;
  glm::vec3 q = glm::cross(s, e1);
  float v = glm::dot(d, q) * inv;
  if (v < 0 || u + v > 1) return std::nullopt;
  float t = glm::dot(e2, q) * inv;
  if (t < 0) return std::nullopt;
  return t;
}

bool boxHit(glm::vec3 o, glm::vec3 d, const Geometry::Bounds& b, float length) {
  float t0 = 0, t1 = length;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
      continue;
    }
    float a = (b.min[i] - o[i]) / d[i], c = (b.max[i] - o[i]) / d[i];
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return false;
  }
  return true;
}

void walk(const std::shared_ptr<Node>& node, const glm::mat4& parent, glm::vec3 from, glm::vec3 to,
          std::vector<Hit>& hits) {
  if (node->hidden()) return;
  glm::mat4 world = parent * node->transform();
  if (auto g = node->geometry(); g && glm::determinant(glm::mat3(world)) != 0) {
    glm::mat4 inv = glm::inverse(world);
    glm::vec3 o = glm::vec3(inv * glm::vec4(from, 1));
    glm::vec3 e = glm::vec3(inv * glm::vec4(to, 1));
    float length = glm::length(e - o);
    const auto* vs = g->source(Geometry::Source::Semantic::vertex);
    if (vs && length > 0 && boxHit(o, (e - o) / length, g->bounds(), length)) {
      glm::vec3 d = (e - o) / length;
      std::vector<float> seen;  // a ray through a shared edge meets both triangles: count it once
      const auto& idx = g->element().indices;
      for (int f = 0; f < g->element().primitiveCount; ++f) {
        std::uint32_t i0 = idx[3 * f], i1 = idx[3 * f + 1], i2 = idx[3 * f + 2];
        auto n = std::uint32_t(vs->vectorCount);
        if (i0 >= n || i1 >= n || i2 >= n) continue;
        auto t = intersect(o, d, glm::vec3(vs->read(i0)), glm::vec3(vs->read(i1)), glm::vec3(vs->read(i2)));
        if (!t || *t > length) continue;
        if (std::any_of(seen.begin(), seen.end(),
                        [&](float s) { return std::abs(s - *t) <= 1e-5f * length; }))
          continue;
        seen.push_back(*t);
        glm::vec3 local = o + d * *t;
        glm::vec3 w = glm::vec3(world * glm::vec4(local, 1));
        hits.push_back({node, w, local, glm::length(w - from), f});
      }
    }
  }
  for (const auto& c : node->children()) walk(c, world, from, to, hits);
}

}  // namespace

std::vector<Hit> rayHits(const Scene& scene, glm::vec3 from, glm::vec3 to) {
  auto guard = scene.lock();
  std::vector<Hit> hits;
  walk(scene.root(), glm::mat4(1), from, to, hits);
  std::stable_sort(hits.begin(), hits.end(),
                   [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
  return hits;
}

std::vector<Hit> hitTest(const Scene& scene, const View& view, glm::vec2 point) {
  return rayHits(scene, view.unproject({point, 0}), view.unproject({point, 1}));
}

}  // namespace tavik
