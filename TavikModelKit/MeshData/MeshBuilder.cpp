#include <algorithm>
#include <cmath>

#include "TavikCore/Ride/SeededRNG.h"
#include "TavikModelKit/MeshData/MeshData.h"

namespace tavik {

namespace {

glm::vec3 yawed(glm::vec3 v, float yaw) {
  float c = std::cos(yaw), s = std::sin(yaw);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

float ringAngle(int i, int n) {
  return float(i) / float(n) * 2 * MeshData::pi;
}

glm::vec3 transformPoint(const glm::mat4& m, glm::vec3 p) {
  return glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[2]) * p.z + glm::vec3(m[3]);
}

glm::vec3 transformDirection(const glm::mat4& m, glm::vec3 d) {
  return glm::vec3(m[0]) * d.x + glm::vec3(m[1]) * d.y + glm::vec3(m[2]) * d.z;
}

float cross2(glm::vec2 s, glm::vec2 t) {
  return s.x * t.y - s.y * t.x;
}

// Room for `extra` more entries, growing geometrically: reserving the exact
// size on every append would copy the whole mesh each time.
template <class T>
void makeRoom(std::vector<T>& v, std::size_t extra) {
  if (v.capacity() < v.size() + extra) v.reserve(std::max(v.size() + extra, 2 * v.capacity()));
}

}  // namespace

std::uint32_t MeshData::vertex(glm::vec3 position, glm::vec3 colour, glm::vec2 uv, float alpha) {
  positions.emplace_back(position);
  colors.emplace_back(colour, alpha);
  uvs.push_back(uv);
  return std::uint32_t(positions.size() - 1);
}

void MeshData::tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices.insert(indices.end(), {a, b, c});
}

void MeshData::quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  indices.insert(indices.end(), {a, b, c, b, d, c});
}

void MeshData::append(const MeshData& other, const glm::mat4& m, glm::vec3 tint, std::optional<float> phase) {
  auto base = std::uint32_t(positions.size());
  std::size_t n = other.positions.size();
  makeRoom(positions, n);
  makeRoom(colors, n);
  makeRoom(uvs, n);
  makeRoom(indices, other.indices.size());
  if (!normals.empty() || !other.normals.empty()) {
    normals.resize(base, MeshFloat3(0, 1, 0));
    for (std::size_t j = 0; j < n; ++j) {
      glm::vec3 src = j < other.normals.size() ? glm::vec3(other.normals[j]) : glm::vec3(0, 1, 0);
      normals.emplace_back(glm::normalize(transformDirection(m, src)));
    }
  }
  for (std::size_t j = 0; j < n; ++j) {
    positions.emplace_back(transformPoint(m, other.positions[j]));
    const glm::vec4& c = other.colors[j];
    colors.emplace_back(tint.r * c.r, tint.g * c.g, tint.b * c.b, c.a);
    glm::vec2 uv = other.uvs[j];
    if (phase) uv.x = uv.y >= 6 ? uv.x - std::floor(uv.x) + std::floor(8 * *phase) : *phase;
    uvs.push_back(uv);
  }
  for (auto k : other.indices) indices.push_back(base + k);
}

void MeshData::appendPerson(const MeshData& person, const glm::mat4& m, glm::vec3 tint, float stamp) {
  auto base = std::uint32_t(positions.size());
  std::size_t n = person.positions.size();
  makeRoom(positions, n);
  makeRoom(colors, n);
  makeRoom(uvs, n);
  makeRoom(indices, person.indices.size());
  normals.resize(base, MeshFloat3(0, 1, 0));
  for (std::size_t j = 0; j < n; ++j) {
    normals.push_back(j < person.normals.size() ? person.normals[j] : MeshFloat3(0, 0, 0));
    positions.emplace_back(transformPoint(m, person.positions[j]));
    const glm::vec4& c = person.colors[j];
    colors.emplace_back(tint.r * c.r, tint.g * c.g, tint.b * c.b, c.a);
    uvs.emplace_back(stamp, person.uvs[j].y);
  }
  for (auto k : person.indices) indices.push_back(base + k);
}

void MeshData::box(glm::vec3 base, glm::vec3 size, float yaw, glm::vec3 colour, std::optional<glm::vec3> top,
                   glm::vec2 uv) {
  float hx = size.x / 2, hz = size.z / 2, h = size.y;
  const glm::vec3 local[8] = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz},
                              {-hx, h, -hz}, {hx, h, -hz}, {hx, h, hz}, {-hx, h, hz}};
  glm::vec3 c[8];
  for (int i = 0; i < 8; ++i) c[i] = yawed(local[i], yaw) + base;
  for (int k = 0; k < 4; ++k) {
    int k1 = (k + 1) % 4;
    auto a = vertex(c[k], colour, uv, 1), b = vertex(c[k1], colour, uv, 1);
    auto d = vertex(c[k + 4], colour, uv, 1), e = vertex(c[k1 + 4], colour, uv, 1);
    quad(a, b, d, e);
  }
  glm::vec3 tc = top.value_or(colour);
  auto a = vertex(c[4], tc, uv, 1), b = vertex(c[5], tc, uv, 1);
  auto d = vertex(c[7], tc, uv, 1), e = vertex(c[6], tc, uv, 1);
  quad(a, b, d, e);
}

void MeshData::prism(glm::vec3 base, float r0, float r1, float height, int sides, glm::vec3 colour,
                     std::optional<glm::vec3> top, glm::vec2 uv, std::optional<glm::vec2> uvTop, float twist,
                     bool cap) {
  if (sides <= 0) return;
  glm::vec3 tc = top.value_or(colour);
  glm::vec2 tuv = uvTop.value_or(uv);
  auto first = std::uint32_t(positions.size());
  for (int i = 0; i <= sides; ++i) {
    float t = ringAngle(i, sides) + twist;
    vertex(base + glm::vec3(r0 * std::cos(t), 0, r0 * std::sin(t)), colour, uv, 1);
    vertex(base + glm::vec3(r1 * std::cos(t), height, r1 * std::sin(t)), tc, tuv, 1);
  }
  for (int k = 0; k < sides; ++k) {
    std::uint32_t l = first + 2 * k, u = l + 1;
    tri(l, l + 2, u);
    tri(l + 2, u + 2, u);
  }
  if (cap && r1 > 0.001f) {
    auto centre = vertex(base + glm::vec3(0, height, 0), tc, tuv, 1);
    for (int k = 0; k < sides; ++k) tri(first + 2 * k + 1, first + 2 * k + 3, centre);
  }
}

void MeshData::frustum(glm::vec3 a, glm::vec3 b, float r0, float r1, int sides, glm::vec3 colour,
                       std::optional<glm::vec3> top, glm::vec2 uv, std::optional<glm::vec2> uvTop) {
  glm::vec3 d = b - a;
  if (glm::length(d) <= 0.0001f || sides <= 0) return;
  d = glm::normalize(d);
  glm::vec3 h = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  glm::vec3 u = glm::normalize(glm::cross(d, h));
  glm::vec3 w = glm::cross(u, d);
  glm::vec3 tc = top.value_or(colour);
  glm::vec2 tuv = uvTop.value_or(uv);
  auto first = std::uint32_t(positions.size());
  for (int i = 0; i <= sides; ++i) {
    float t = ringAngle(i, sides);
    glm::vec3 ring = std::cos(t) * u + std::sin(t) * w;
    vertex(a + r0 * ring, colour, uv, 1);
    vertex(b + r1 * ring, tc, tuv, 1);
  }
  for (int k = 0; k < sides; ++k) {
    std::uint32_t l = first + 2 * k, up = l + 1;
    tri(l, l + 2, up);
    tri(l + 2, up + 2, up);
  }
}

void MeshData::gable(glm::vec3 base, float width, float depth, float rise, float yaw, glm::vec3 colour,
                     glm::vec3 gableColour, float overhang, glm::vec2 uv) {
  float X = width / 2 + overhang, L = depth / 2 + overhang;
  auto at = [&](glm::vec3 p) { return yawed(p, yaw) + base; };
  for (float s : {-L, L}) {
    auto a = vertex(at({-X, -0.05f, s}), colour, uv, 1), b = vertex(at({X, -0.05f, s}), colour, uv, 1);
    auto c = vertex(at({-X, rise, 0}), colour, uv, 1), d = vertex(at({X, rise, 0}), colour, uv, 1);
    quad(a, b, c, d);
  }
  float apex = rise * (depth / 2) / (depth / 2 + overhang);
  for (float x : {-width / 2, width / 2}) {
    auto a = vertex(at({x, 0, -depth / 2}), gableColour, uv, 1);
    auto b = vertex(at({x, 0, depth / 2}), gableColour, uv, 1);
    auto c = vertex(at({x, apex, 0}), gableColour, uv, 1);
    tri(a, b, c);
  }
}

void MeshData::blob(glm::vec3 centre, glm::vec3 radius, glm::vec3 colour, SeededRNG& rng, float jitter,
                    glm::vec2 uv, std::optional<glm::vec2> uvTop, std::optional<glm::vec3> topColour) {
  const float phi = 1.618034f;
  glm::vec3 p[12] = {{-1, phi, 0},  {1, phi, 0},  {-1, -phi, 0}, {1, -phi, 0}, {0, -1, phi},  {0, 1, phi},
                     {0, -1, -phi}, {0, 1, -phi}, {phi, 0, -1},  {phi, 0, 1},  {-phi, 0, -1}, {-phi, 0, 1}};
  for (auto& v : p) v = glm::normalize(v) * (1 + rng.uniformClosed(-jitter, jitter));
  static const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                   {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                   {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                   {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
  for (const auto& f : faces) {
    float shade = 1 + rng.uniformClosed(-0.09f, 0.09f);
    float meanY = (p[f[0]].y + p[f[1]].y + p[f[2]].y) / 3;
    glm::vec3 c = shade * (topColour && meanY > 0.35f ? *topColour : colour);
    std::uint32_t v[3];
    for (int k = 0; k < 3; ++k) {
      const glm::vec3& q = p[f[k]];
      v[k] = vertex(centre + q * radius, c, uvTop && q.y > 0 ? *uvTop : uv, 1);
    }
    tri(v[0], v[1], v[2]);
  }
}

void MeshData::panel(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 colour,
                     const glm::vec2 (&uv)[4], float alpha) {
  auto ia = vertex(a, colour, uv[0], alpha), ib = vertex(b, colour, uv[1], alpha);
  auto ic = vertex(c, colour, uv[2], alpha), id = vertex(d, colour, uv[3], alpha);
  quad(ia, ib, ic, id);
}

void MeshData::cap(const std::vector<glm::vec2>& outline, float y, glm::vec3 colour, glm::vec2 uv,
                   bool down) {
  std::size_t m = outline.size();
  if (m < 3) return;
  auto first = std::uint32_t(positions.size());
  for (const auto& p : outline) vertex({p.x, y, p.y}, colour, uv, 1);
  auto emit = [&](std::size_t p, std::size_t q, std::size_t r) {
    if (down) std::swap(q, r);
    tri(first + std::uint32_t(p), first + std::uint32_t(q), first + std::uint32_t(r));
  };
  std::vector<std::size_t> w(m);
  for (std::size_t i = 0; i < m; ++i) w[i] = i;
  float area = 0;
  for (std::size_t i = 0; i < m; ++i) area += cross2(outline[i], outline[(i + 1) % m]);
  if (area > 0) std::reverse(w.begin(), w.end());

  auto insideOrOn = [&](glm::vec2 x, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    float d1 = cross2(b - a, x - a), d2 = cross2(c - b, x - b), d3 = cross2(a - c, x - c);
    bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
  };
  for (int pass = 0; w.size() > 3 && pass < 4000; ++pass) {
    bool found = false;
    std::size_t n = w.size();
    for (std::size_t j = 0; j < n && !found; ++j) {
      std::size_t p = w[(j + n - 1) % n], q = w[j], r = w[(j + 1) % n];
      glm::vec2 P = outline[p], Q = outline[q], R = outline[r];
      if (!(cross2(Q - P, R - P) < -0.000001f)) continue;
      bool blocked = false;
      for (std::size_t k : w)
        if (k != p && k != q && k != r && insideOrOn(outline[k], P, Q, R)) {
          blocked = true;
          break;
        }
      if (blocked) continue;
      emit(p, q, r);
      w.erase(w.begin() + std::ptrdiff_t(j));
      found = true;
    }
    if (!found) {
      for (std::size_t i = 1; i + 1 < w.size(); ++i) emit(w[0], w[i], w[i + 1]);
      return;
    }
  }
  if (w.size() == 3) emit(w[0], w[1], w[2]);
}

void MeshData::beam(glm::vec3 a, glm::vec3 b, float width, glm::vec3 colour, glm::vec2 uv) {
  glm::vec3 d = b - a;
  if (glm::length(d) <= 0.0001f) return;
  d = glm::normalize(d);
  glm::vec3 s = glm::cross(d, glm::vec3(0, 1, 0));
  if (glm::length(s) < 0.1f) s = glm::cross(d, glm::vec3(1, 0, 0));
  s = glm::normalize(s) * (width / 2);
  glm::vec3 t = glm::normalize(glm::cross(s, d)) * (width / 2);
  const glm::vec3 k[5] = {s + t, -s + t, -s - t, s - t, s + t};
  auto first = std::uint32_t(positions.size());
  for (const auto& o : k) {
    vertex(a + o, colour, uv, 1);
    vertex(b + o, colour, uv, 1);
  }
  for (std::uint32_t i = 0; i < 4; ++i) {
    tri(first + 2 * i, first + 2 * i + 2, first + 2 * i + 1);
    tri(first + 2 * i + 2, first + 2 * i + 3, first + 2 * i + 1);
  }
}

glm::mat4 MeshData::place(glm::vec3 p, float yaw, glm::vec3 s) {
  float c = std::cos(yaw), n = std::sin(yaw);
  glm::mat4 m(1);
  m[0] = {s.x * c, 0, -s.x * n, 0};
  m[1] = {0, s.y, 0, 0};
  m[2] = {s.z * n, 0, s.z * c, 0};
  m[3] = {p, 1};
  return m;
}

float MeshData::yawFacing(glm::vec2 d) {
  return std::atan2(-d.x, -d.y);
}

}  // namespace tavik
