#pragma once
// Colours in map books: "#rrggbb" text, held as 0xRRGGBB.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

struct MapColour {
  // Exactly "#" and six hexadecimal digits of either case; anything else gives nothing.
  static std::optional<std::uint32_t> parse(std::string_view text);
  // "#" and six lower-case digits of the colour's low 24 bits.
  static std::string hex(std::uint32_t colour);
};

}  // namespace tavik
