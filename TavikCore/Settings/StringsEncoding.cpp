#include "TavikCore/Settings/StringsEncoding.h"

namespace tavik::utf {

namespace {

// One scalar from `bytes` at `i`; none (with `i` past the first byte) when ill-formed.
std::optional<char32_t> nextUTF8(std::string_view bytes, std::size_t& i) {
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  unsigned char lead = at(i++);
  if (lead < 0x80) return lead;
  int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4) return std::nullopt;
  char32_t value = lead & (0x7F >> length);
  std::size_t start = i;
  for (int k = 1; k < length; ++k) {
    if (start + k - 1 >= bytes.size() || (at(start + k - 1) & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (at(start + k - 1) & 0x3F);
  }
  static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return std::nullopt;
  i = start + length - 1;
  return value;
}

}  // namespace

std::optional<std::u32string> decodeUTF8(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::optional<char32_t> scalar = nextUTF8(bytes, i);
    if (!scalar) return std::nullopt;
    out += *scalar;
  }
  return out;
}

std::u32string decodeUTF8Lenient(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) out += nextUTF8(bytes, i).value_or(U'\uFFFD');
  return out;
}

std::optional<std::u32string> decodeUTF16(std::string_view bytes, bool bigEndian) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  auto unit = [&](std::size_t k) -> char32_t {
    auto hi = static_cast<unsigned char>(bytes[2 * k + (bigEndian ? 0 : 1)]);
    auto lo = static_cast<unsigned char>(bytes[2 * k + (bigEndian ? 1 : 0)]);
    return (char32_t{hi} << 8) | lo;
  };
  std::u32string out;
  std::size_t count = bytes.size() / 2;
  out.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    char32_t u = unit(k);
    if (u >= 0xDC00 && u <= 0xDFFF) return std::nullopt;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (k + 1 >= count) return std::nullopt;
      char32_t low = unit(++k);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
    }
    out += u;
  }
  return out;
}

void appendUTF8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string encodeUTF8(std::u32string_view scalars) {
  std::string out;
  out.reserve(scalars.size());
  for (char32_t c : scalars) appendUTF8(out, c);
  return out;
}

}  // namespace tavik::utf
