#include "TavikNet/Bytes/UUID.h"

#include <algorithm>

#include "TavikNet/Crypto/Crypto.h"

namespace tavik {

namespace {

constexpr std::array<std::size_t, 4> hyphenAt{8, 13, 18, 23};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

UUID UUID::random() {
  Bytes random = crypto::randomBytes(16);
  UUID id;
  std::copy_n(random.begin(), 16, id.bytes.begin());
  id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40);
  id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80);
  return id;
}

std::string UUID::uuidString() const {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(digits[bytes[i] >> 4]);
    out.push_back(digits[bytes[i] & 0x0F]);
  }
  return out;
}

std::optional<UUID> UUID::parse(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  UUID id;
  std::size_t nibble = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool hyphen = std::find(hyphenAt.begin(), hyphenAt.end(), i) != hyphenAt.end();
    if (hyphen) {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    int digit = hexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    auto& byte = id.bytes[nibble / 2];
    byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? digit << 4 : byte | digit);
    ++nibble;
  }
  return id;
}

}  // namespace tavik
