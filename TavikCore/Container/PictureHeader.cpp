#include "TavikCore/Container/PictureHeader.h"

namespace tavik {

namespace {

bool isFrame(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureSize> jpegSize(ByteView bytes) {
  if (bytes.size() < 5 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
  std::size_t at = 2;
  while (at + 9 < bytes.size()) {
    if (bytes[at] != 0xFF) return std::nullopt;
    std::uint8_t marker = bytes[at + 1];
    if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (marker == 0xFF) {
      at += 1;
      continue;
    }
    std::size_t length = readBE<std::uint16_t>(bytes, at + 2);
    if (length < 2) return std::nullopt;
    if (isFrame(marker)) {
      std::int64_t height = readBE<std::uint16_t>(bytes, at + 5);
      std::int64_t width = readBE<std::uint16_t>(bytes, at + 7);
      if (width == 0 || height == 0) return std::nullopt;
      return PictureSize{width, height};
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;
    at += length + 2;
  }
  return std::nullopt;
}

}  // namespace

std::optional<PictureSize> PictureHeader::size(ByteView bytes) {
  if (auto png = PNGHeader::size(bytes)) return png;
  return jpegSize(bytes.first(std::min(bytes.size(), jpegScanBytes)));
}

}  // namespace tavik
