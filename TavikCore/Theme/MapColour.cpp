#include "TavikCore/Theme/MapColour.h"

#include <cstdio>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

std::optional<std::uint32_t> MapColour::parse(std::string_view text) {
  // Bytes are counted, so a character of several UTF-8 bytes never passes.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  const auto rgb = bytesFromHex(text.substr(1));
  if (!rgb) return std::nullopt;
  return std::uint32_t{(*rgb)[0]} << 16 | std::uint32_t{(*rgb)[1]} << 8 | (*rgb)[2];
}

std::string MapColour::hex(std::uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
  return text;
}

}  // namespace tavik
