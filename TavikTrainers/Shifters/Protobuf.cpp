#include "TavikTrainers/Shifters/Protobuf.h"

#include <optional>

namespace tavik::Protobuf {

namespace {

// At most 10 bytes; the 10th must end the varint and gives bit 63.
std::optional<std::uint64_t> varint(ByteView bytes, std::size_t& position) {
  std::uint64_t value = 0;
  for (int i = 0; i < 10; ++i) {
    if (position >= bytes.size()) return std::nullopt;
    std::uint8_t byte = bytes[position++];
    if (i == 9) {
      if (byte & 0x80) return std::nullopt;
      return value | static_cast<std::uint64_t>(byte & 1) << 63;
    }
    value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
    if (!(byte & 0x80)) return value;
  }
  return std::nullopt;
}

}  // namespace

Fields fields(ByteView bytes) {
  Fields result;
  std::size_t position = 0;
  while (position < bytes.size()) {
    auto key = varint(bytes, position);
    if (!key) break;
    std::uint64_t number = *key >> 3;
    std::size_t skip = 0;
    switch (*key & 7) {
      case 0: {
        auto value = varint(bytes, position);
        if (!value) return result;
        result.varints[number] = *value;
        continue;
      }
      case 1:
        skip = 8;
        break;
      case 5:
        skip = 4;
        break;
      case 2: {
        auto length = varint(bytes, position);
        if (!length || *length > static_cast<std::uint64_t>(INT64_MAX) || *length > bytes.size() - position)
          return result;
        auto start = bytes.begin() + static_cast<std::ptrdiff_t>(position);
        result.lengthDelimited[number].emplace_back(start, start + static_cast<std::ptrdiff_t>(*length));
        position += *length;
        continue;
      }
      default:
        return result;
    }
    if (skip > bytes.size() - position) return result;
    position += skip;
  }
  return result;
}

}  // namespace tavik::Protobuf
