#pragma once
// Byte buffers and their text forms, shared by every module that moves bytes.
#include <concepts>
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

// Strict UTF-8: no overlong forms, surrogates or code points above U+10FFFF.
bool isUTF8(ByteView bytes);

// A fixed-width unsigned integer read most significant byte first from
// `offset`; 0 when the bytes there run out (callers that must tell a stored 0
// apart check the length first).
template <std::unsigned_integral T>
T readBE(ByteView bytes, std::int64_t offset) {
  if (offset < 0 || static_cast<std::uint64_t>(offset) + sizeof(T) > bytes.size()) return 0;
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>(value << 8 | bytes[offset + i]);
  return value;
}

// Appends a fixed-width unsigned integer, most significant byte first.
template <std::unsigned_integral T>
void appendBE(Bytes& bytes, T value) {
  for (std::size_t i = sizeof(T); i-- > 0;) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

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
