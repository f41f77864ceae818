#pragma once
// The one seeded 2-D gradient noise of the world, with its fractal sum, and
// the smooth step and blend that go with it. Pure functions over a fixed
// 16-entry gradient table; they allocate nothing.
#include <cstdint>

namespace tavik {

struct Noise {
  static std::uint32_t hash(std::int32_t x, std::int32_t y, std::uint32_t seed);
  // Constant over one integer cell, in [0, 1).
  static float cell(std::int32_t x, std::int32_t y, std::uint32_t seed);
  // About -1 to 1; exactly 0 at integer points. A point whose floors are not
  // finite or leave the 32-bit range gives 0.
  static float gradient(float x, float y, std::uint32_t seed);
  // Octaves of gradient noise summed with gain 0.5 and lacunarity 2, divided
  // by the weight so the range stays that of one octave; 0 for no octaves.
  static float fbm(float x, float y, std::uint32_t seed, int octaves);
};

// 0 below a, 1 above b, smooth between.
float sstep(float a, float b, float x);
inline float mix(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace tavik
