#pragma once
// Single-precision vectors for model geometry: positions, colours, normals
// and texture coordinates as the model files and the 3-D scene hold them.
#include <cmath>

namespace tavik {

struct Vec2f {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vec2f&, const Vec2f&) = default;
};

struct Vec3f {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const Vec3f&, const Vec3f&) = default;
  float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
  friend Vec3f operator+(Vec3f a, Vec3f b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3f operator-(Vec3f a, Vec3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3f operator*(Vec3f a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  Vec3f& operator+=(Vec3f b) { return *this = *this + b; }
};

inline float dot(Vec3f a, Vec3f b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3f cross(Vec3f a, Vec3f b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(Vec3f a) {
  return std::sqrt(dot(a, a));
}

}  // namespace tavik
