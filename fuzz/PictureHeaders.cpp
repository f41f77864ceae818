// fuzz-links: TavikCore
// The PNG and JPEG header readers over arbitrary bytes: they answer with a
// size in range or nothing, and never read past the input.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Container/PNGHeader.h"
#include "TavikCore/Container/PictureHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tavik::ByteView bytes(data, size);
  if (auto png = tavik::PNGHeader::size(bytes))
    if (png->width < 1 || png->height < 1 || png->width > tavik::PNGHeader::maxSide) std::abort();
  if (auto picture = tavik::PictureHeader::size(bytes))
    if (picture->width < 1 || picture->height < 1) std::abort();
  return 0;
}
