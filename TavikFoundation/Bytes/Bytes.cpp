#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

std::string hex(ByteView bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out(bytes.size() * 2, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 0xF];
  }
  return out;
}

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Bytes> bytesFromHex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes out(text.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int hi = hexDigit(text[2 * i]);
    int lo = hexDigit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return out;
}

namespace {
// The bytes a sequence takes after its lead byte, and the smallest second
// byte and largest second byte allowed (which rule out overlong forms,
// surrogates and code points past U+10FFFF); 0 continuation bytes for ASCII.
struct Lead {
  int continuations;
  std::uint8_t low;
  std::uint8_t high;
};

std::optional<Lead> lead(std::uint8_t b) {
  if (b < 0x80) return Lead{0, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return Lead{1, 0x80, 0xBF};
  if (b == 0xE0) return Lead{2, 0xA0, 0xBF};
  if (b == 0xED) return Lead{2, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return Lead{2, 0x80, 0xBF};
  if (b == 0xF0) return Lead{3, 0x90, 0xBF};
  if (b == 0xF4) return Lead{3, 0x80, 0x8F};
  if (b >= 0xF1 && b <= 0xF3) return Lead{3, 0x80, 0xBF};
  return std::nullopt;
}
}  // namespace

bool isUTF8(ByteView bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    auto l = lead(bytes[i]);
    if (!l || bytes.size() - i - 1 < static_cast<std::size_t>(l->continuations)) return false;
    for (int k = 1; k <= l->continuations; ++k) {
      std::uint8_t c = bytes[i + k];
      bool ok = k == 1 ? (c >= l->low && c <= l->high) : (c >= 0x80 && c <= 0xBF);
      if (!ok) return false;
    }
    i += 1 + l->continuations;
  }
  return true;
}

}  // namespace tavik
