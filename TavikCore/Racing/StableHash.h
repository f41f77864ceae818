#pragma once
// A 47-bit hash of a text's UTF-8 bytes that is the same on every peer and
// every run, for spreading riders the same way everywhere.
#include <cstdint>
#include <string_view>

namespace tavik {

constexpr std::int64_t hashValueStable(std::string_view text) {
  std::uint64_t h = 0x14650FB0739D0383ULL;
  for (unsigned char b : text) h = (h ^ b) * 0x100000001B3ULL;
  return static_cast<std::int64_t>(h & 0x7FFFFFFFFFFFULL);
}

}  // namespace tavik
