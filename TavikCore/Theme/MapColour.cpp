#include "TavikCore/Theme/MapColour.h"

#include <cstdio>

namespace tavik {

namespace {

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::uint32_t> MapColour::parse(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t colour = 0;
  for (char c : text.substr(1)) {
    const int d = digitValue(c);
    if (d < 0) return std::nullopt;
    colour = colour << 4 | static_cast<std::uint32_t>(d);
  }
  return colour;
}

std::string MapColour::hex(std::uint32_t colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
  return text;
}

}  // namespace tavik
