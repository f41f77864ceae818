#include "TavikWorld/Shared/Noise.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tavik {
namespace {

constexpr float pi = 3.1415925f;

struct Grad {
  float x, y;
};

const std::array<Grad, 16>& grads() {
  static const std::array<Grad, 16> table = [] {
    std::array<Grad, 16> g{};
    for (int i = 0; i < 16; ++i) {
      float theta = ((static_cast<float>(i) * 0.0625f) * 2.0f) * pi;
      g[i] = {std::cos(theta), std::sin(theta)};
    }
    return g;
  }();
  return table;
}

float fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

// A floor usable as a lattice corner: finite, and with room for the next corner.
bool latticeSafe(float f) {
  return std::isfinite(f) && f >= -2147483648.0f && f < 2147483648.0f;
}

}  // namespace

std::uint32_t Noise::hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = (static_cast<std::uint32_t>(x) * 0x8DA6B343u) ^
                    (static_cast<std::uint32_t>(y) * 0xD8163841u) ^ (seed * 0xCB1AB31Fu);
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  return h ^ (h >> 15);
}

float Noise::cell(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  return static_cast<float>(static_cast<double>(hash(x, y, seed) & 0xFFFFFFu) * 0x1p-24);
}

float Noise::gradient(float x, float y, std::uint32_t seed) {
  float x0 = std::floor(x);
  float y0 = std::floor(y);
  if (!latticeSafe(x0) || !latticeSafe(y0)) return 0;
  auto ix = static_cast<std::int32_t>(x0);
  auto iy = static_cast<std::int32_t>(y0);
  float fx = x - x0;
  float fy = y - y0;
  const auto& g = grads();
  auto corner = [&](int i, int j) {
    const Grad& c = g[hash(ix + i, iy + j, seed) & 15u];
    return c.x * (fx - static_cast<float>(i)) + c.y * (fy - static_cast<float>(j));
  };
  float a00 = corner(0, 0), a10 = corner(1, 0), a01 = corner(0, 1), a11 = corner(1, 1);
  float u = fade(fx), v = fade(fy);
  float a = a00 + u * (a10 - a00);
  float b = a01 + u * (a11 - a01);
  return (a + v * (b - a)) * 1.414f;
}

float Noise::fbm(float x, float y, std::uint32_t seed, int octaves) {
  float amplitude = 0.5f, total = 0, weight = 0;
  float px = x, py = y;
  std::uint32_t s = seed;
  for (int o = 0; o < octaves; ++o) {
    total += gradient(px, py, s) * amplitude;
    weight += amplitude;
    amplitude *= 0.5f;
    float nx = 1.6f * px - 1.2f * py + 3.1f;
    float ny = 1.2f * px + 1.6f * py - 1.7f;
    px = nx;
    py = ny;
    s += 101u;
  }
  return weight > 0 ? total / weight : 0;
}

float sstep(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace tavik
