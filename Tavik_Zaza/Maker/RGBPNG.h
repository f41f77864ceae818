#pragma once
// The small PNG reader of the elevation tiles: 8-bit truecolour with or
// without alpha, no interlacing, every chunk's CRC checked. Everything else is
// refused with a TerrainError.
#include <cstdint>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "Tavik_Zaza/Maker/TerrainError.h"

namespace tavik {

struct RGBPNG {
  struct Image {
    int width = 0;
    int height = 0;
    int channels = 0;                  // 3 (RGB) or 4 (RGBA)
    std::vector<std::uint8_t> pixels;  // rows top first, channels red, green, blue(, alpha)
  };

  static constexpr int maxSide = 8192;

  // Throws TerrainError; nothing is returned in part.
  static Image decode(ByteView png);
};

}  // namespace tavik
