#pragma once
#include <cstdint>
#include <optional>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct PictureSize {
  std::int64_t width = 0;
  std::int64_t height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The size a PNG's header gives, read from its first 24 bytes only.
struct PNGHeader {
  static constexpr std::int64_t maxSide = 1048575;
  // Nothing unless the bytes start with the signature and a 13-byte IHDR,
  // and both sides lie from 1 to 1,048,575.
  static std::optional<PictureSize> size(ByteView bytes);
};

}  // namespace tavik
