#include "TavikNet/Bytes/ByteWriter.h"

#include <algorithm>
#include <bit>

namespace tavik {

void ByteWriter::float32(float v) {
  u32(std::bit_cast<std::uint32_t>(v));
}

void ByteWriter::shortField(ByteView v) {
  auto n = std::min<std::size_t>(v.size(), 255);
  u8(static_cast<std::uint8_t>(n));
  bytes(v.first(n));
}

void ByteWriter::blob(ByteView v) {
  auto n = std::min<std::size_t>(v.size(), 65535);
  u16(static_cast<std::uint16_t>(n));
  bytes(v.first(n));
}

}  // namespace tavik
