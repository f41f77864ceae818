#pragma once
// Byte strings and the little-endian fields every trainer protocol uses.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavik {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Appends a 16-bit value, low byte first; a signed value goes as its
// two's-complement pattern.
inline void appendLE(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The unsigned 16-bit value at `offset`, low byte first, or nothing when the
// bytes run out there.
inline std::optional<std::uint16_t> readU16LE(ByteView bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return std::nullopt;
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

inline std::optional<std::int16_t> readS16LE(ByteView bytes, std::size_t offset) {
  auto value = readU16LE(bytes, offset);
  if (!value) return std::nullopt;
  return static_cast<std::int16_t>(*value);
}

// Rounds half away from zero into [lower, upper]. The clamping happens on the
// real number first, so infinities and huge values never reach an integer
// conversion; a value that is not a number becomes `ifNaN`.
inline std::int64_t clampRound(double value, std::int64_t lower, std::int64_t upper, std::int64_t ifNaN = 0) {
  if (std::isnan(value)) return ifNaN;
  double clamped = std::fmin(std::fmax(value, static_cast<double>(lower)), static_cast<double>(upper));
  return static_cast<std::int64_t>(std::round(clamped));
}

}  // namespace tavik
