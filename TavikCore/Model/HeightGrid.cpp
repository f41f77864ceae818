#include "TavikCore/Model/HeightGrid.h"

#include <algorithm>
#include <cmath>

namespace tavik {

HeightGrid HeightGrid::fromPNG(Point2 origin, double cell, double low, double high, ByteView png) {
  Picture picture = decodePNG(png, maxSide);
  return {picture.width, picture.height, origin, cell, low, high, std::move(picture.samples)};
}

double HeightGrid::heightAtMetres(Point2 metres) const {
  auto gx = static_cast<float>((metres.x - origin.x) / cell);
  auto gy = static_cast<float>((metres.y - origin.y) / cell);
  return heightAtGrid(gx, gy);
}

float HeightGrid::heightAtGrid(float gx, float gy) const {
  // Clamped into the grid; a coordinate that is no number counts as 0.
  auto clampTo = [](float f, std::int64_t side) {
    float last = static_cast<float>(side - 1);
    return f >= 0 ? std::min(f, last) : 0.0f;
  };
  // A grid made by hand may lack samples for its sides; it has no heights.
  if (width < 1 || height < 1 ||
      samples.size() < static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height))
    return static_cast<float>(low);
  float fx = clampTo(gx, width);
  float fy = clampTo(gy, height);
  // One column or row of samples has no cell; its neighbour is itself.
  std::int64_t ix = std::max<std::int64_t>(0, std::min(static_cast<std::int64_t>(fx), width - 2));
  std::int64_t iy = std::max<std::int64_t>(0, std::min(static_cast<std::int64_t>(fy), height - 2));
  std::int64_t nx = std::min(ix + 1, width - 1), ny = std::min(iy + 1, height - 1);
  auto sample = [&](std::int64_t c, std::int64_t r) { return static_cast<float>(samples[r * width + c]); };
  float s00 = sample(ix, iy), s10 = sample(nx, iy), s01 = sample(ix, ny), s11 = sample(nx, ny);
  float tx = fx - static_cast<float>(ix);
  float ty = fy - static_cast<float>(iy);
  float r0 = s00 + tx * (s10 - s00);
  float r1 = s01 + tx * (s11 - s01);
  float v = r0 + ty * (r1 - r0);
  auto range = static_cast<float>(high - low);
  return range * v / 65535.0f + static_cast<float>(low);
}

}  // namespace tavik
