#pragma once
// Byte buffers and their text forms, shared by every module that moves bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Two lower-case hexadecimal digits a byte, first byte first.
std::string hex(ByteView bytes);

// Bytes from hexadecimal text (either case). An odd length or any other
// character gives nothing; the empty text gives empty bytes.
std::optional<Bytes> bytesFromHex(std::string_view text);

inline ByteView asBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline Bytes toBytes(std::string_view text) {
  auto view = asBytes(text);
  return Bytes(view.begin(), view.end());
}

inline std::string_view asText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace tavik
