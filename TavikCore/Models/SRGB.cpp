#include "TavikCore/Models/SRGB.h"

#include <cmath>

namespace tavik {

float SRGB::linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Vec3f SRGB::linear(std::uint32_t rgb, float scale) {
  auto channel = [&](int shift) {
    return linear(static_cast<float>((rgb >> shift) & 0xff) / 255.0f) * scale;
  };
  return {channel(16), channel(8), channel(0)};
}

float SRGB::encode(float c) {
  if (!(c > 0)) return 0;  // also not-a-number
  if (c > 1) c = 1;
  return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

}  // namespace tavik
