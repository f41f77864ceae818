#pragma once

#include <cstdint>
#include <vector>

namespace tavik {

// A rendered picture: 8-bit RGBA, rows top first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool operator==(const Image&) const = default;
  const std::uint8_t* pixel(int x, int y) const { return rgba.data() + (std::size_t(y) * width + x) * 4; }
};

}  // namespace tavik
