#include "TavikNet/Bytes/UUID.h"

#include <algorithm>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

namespace {

constexpr std::array<std::size_t, 4> hyphenAt{8, 13, 18, 23};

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
  std::string digits;
  digits.reserve(32);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool hyphen = std::find(hyphenAt.begin(), hyphenAt.end(), i) != hyphenAt.end();
    if (hyphen != (text[i] == '-')) return std::nullopt;
    if (!hyphen) digits.push_back(text[i]);
  }
  auto bytes = bytesFromHex(digits);
  if (!bytes) return std::nullopt;
  UUID id;
  std::copy_n(bytes->begin(), id.bytes.size(), id.bytes.begin());
  return id;
}

}  // namespace tavik
