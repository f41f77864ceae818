// fuzz-links: Tavik_Zaza
// The elevation tiles' PNG reader over arbitrary bytes: every input decodes
// or fails with a TerrainError, and what decodes has exactly its pixels.
#include <cstdint>
#include <cstdlib>

#include "Tavik_Zaza/Maker/RGBPNG.h"
#include "Tavik_Zaza/Maker/TerrainTiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavik::ByteView bytes(data, size);
  try {
    auto image = tavik::RGBPNG::decode(bytes);
    if (image.pixels.size() != std::size_t(image.width) * image.height * image.channels) std::abort();
    if (tavik::TerrainTiles::decode(bytes).size() != tavik::TerrainTiles::tileSamples) std::abort();
  } catch (const tavik::TerrainError&) {
  }
  return 0;
}
