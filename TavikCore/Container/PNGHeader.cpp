#include "TavikCore/Container/PNGHeader.h"

#include <algorithm>
#include <array>

namespace tavik {

namespace {
constexpr std::array<std::uint8_t, 16> signatureAndHeader = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A,
                                                             0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52};
}

std::optional<PictureSize> PNGHeader::size(ByteView bytes) {
  if (bytes.size() < 24 || !std::equal(signatureAndHeader.begin(), signatureAndHeader.end(), bytes.begin()))
    return std::nullopt;
  std::int64_t width = readBE<std::uint32_t>(bytes, 16);
  std::int64_t height = readBE<std::uint32_t>(bytes, 20);
  if (width < 1 || width > maxSide || height < 1 || height > maxSide) return std::nullopt;
  return PictureSize{width, height};
}

}  // namespace tavik
