// fuzz-links: TavikCore
// The height grid's PNG decoder over arbitrary bytes: every input decodes or
// fails with a PNGError, and what decodes encodes to a picture that decodes
// to the same samples.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Model/HeightGrid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavik::ByteView bytes(data, size);
  tavik::HeightGrid::pngHeader(bytes);
  try {
    auto picture = tavik::HeightGrid::decodePNG(bytes, 512);
    auto again = tavik::HeightGrid::decodePNG(
        tavik::HeightGrid::encodePNG(picture.width, picture.height, picture.samples), 512);
    if (again.samples != picture.samples) std::abort();
  } catch (const tavik::HeightGrid::PNGError&) {
  }
  return 0;
}
