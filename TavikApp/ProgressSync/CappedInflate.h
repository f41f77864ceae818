#pragma once
// Raw DEFLATE streams (no zlib header, no checksum) from peers, unpacked
// with a hard cap on the output: a few kilobytes can otherwise claim
// gigabytes.
#include <cstddef>
#include <optional>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct CappedInflate {
  static constexpr std::size_t defaultCap = 8 * 1024 * 1024;

  // The whole unpacked stream; nothing when it is damaged, has bytes after
  // its end, or unpacks to more than `cap` bytes.
  static std::optional<Bytes> inflate(ByteView stream, std::size_t cap = defaultCap);
  // The stream of the bytes; nothing when the encoder fails.
  static std::optional<Bytes> deflate(ByteView bytes);
};

}  // namespace tavik
