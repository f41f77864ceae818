#pragma once
// The pixel size of a JPEG from its sequential frame header, found by walking
// the markers of a bounded prefix; nothing is decoded.
#include <cstddef>
#include <optional>

#include "TavikCore/Container/PNGHeader.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct JPEGHeader {
  // Only this many leading bytes are looked at.
  static constexpr std::size_t scanBytes = 1'048'576;
  // The width and height of a baseline or extended sequential frame (SOF0 or
  // SOF1) met before the scan; nothing for anything else, progressive frames
  // included, or for a side of 0.
  static std::optional<PictureSize> size(ByteView bytes);
};

}  // namespace tavik
