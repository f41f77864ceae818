#pragma once
// The sRGB transfer curve: colours are sRGB in files and linear light in memory.
#include <cstdint>

#include "TavikCore/Models/Vec3f.h"

namespace tavik {

struct SRGB {
  // c / 12.92 up to 0.04045, else ((c + 0.055) / 1.055)^2.4.
  static float linear(float c);
  static Vec3f linear(Vec3f c) { return {linear(c.x), linear(c.y), linear(c.z)}; }
  // 0xRRGGBB to linear light times `scale`.
  static Vec3f linear(std::uint32_t rgb, float scale);
  // Clamped to 0 to 1 (not-a-number as 0), then 12.92 c up to 0.0031308, else 1.055 c^(1/2.4) - 0.055.
  static float encode(float linear);
  static Vec3f encode(Vec3f c) { return {encode(c.x), encode(c.y), encode(c.z)}; }
};

}  // namespace tavik
