#include "TavikCore/Books/JPEGHeader.h"

#include <algorithm>

namespace tavik {

namespace {

std::size_t be16(ByteView b, std::size_t at) {
  return std::size_t{b[at]} << 8 | b[at + 1];
}

}  // namespace

std::optional<PictureSize> JPEGHeader::size(ByteView bytes) {
  const ByteView b = bytes.first(std::min(bytes.size(), scanBytes));
  const std::size_t n = b.size();
  if (n < 5 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  std::size_t i = 2;
  // Every index read below is under n: the loop keeps i + 4 <= n and the
  // frame test asks for n >= i + 9 before reading the sides.
  while (i + 4 <= n) {
    if (b[i] != 0xFF) return std::nullopt;
    const std::uint8_t m = b[i + 1];
    if (m == 0xFF) {  // fill byte
      i += 1;
      continue;
    }
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // markers without a length
      i += 2;
      continue;
    }
    if (m == 0xDA || m == 0xD9) return std::nullopt;  // scan or end reached without a frame
    const std::size_t length = be16(b, i + 2);
    if (length < 2) return std::nullopt;
    if (m == 0xC0 || m == 0xC1) {
      if (n < i + 9) return std::nullopt;
      const auto height = static_cast<std::int64_t>(be16(b, i + 5));
      const auto width = static_cast<std::int64_t>(be16(b, i + 7));
      if (width == 0 || height == 0) return std::nullopt;
      return PictureSize{width, height};
    }
    i += 2 + length;  // any other segment, progressive frames among them
  }
  return std::nullopt;
}

}  // namespace tavik
