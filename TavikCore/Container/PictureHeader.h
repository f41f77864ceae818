#pragma once
#include <optional>

#include "TavikCore/Container/PNGHeader.h"

namespace tavik {

// A picture's width and height from the first bytes of a PNG or JPEG, without
// decoding it.
struct PictureHeader {
  // How far into a JPEG the markers are walked for its frame.
  static constexpr std::size_t jpegScanBytes = 1048576;
  static std::optional<PictureSize> size(ByteView bytes);
};

}  // namespace tavik
