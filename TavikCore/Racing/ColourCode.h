#pragma once
// Colours typed as codes: "#FF8000", "#F80" or "rgb(255, 128, 0)". A colour
// is 0xRRGGBB in the low 24 bits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tavik {

struct ColourCode {
  enum class Problem { empty, notACode, outOfRange };
  using Result = std::variant<std::uint32_t, Problem>;

  struct Bytes {
    int r, g, b;
  };
  struct Components {
    double red, green, blue;
  };

  static Result parse(std::string_view text);
  static std::optional<std::uint32_t> colour(std::string_view text);
  static std::string message(Problem problem);
  static std::string hex(std::uint32_t colour);  // "#RRGGBB"
  static std::string rgb(std::uint32_t colour);  // "rgb(R, G, B)"
  static Bytes bytes(std::uint32_t colour);
  static Components components(std::uint32_t colour);
  // Shares of 0 to 1 (capped; not-a-number and below 0 give 0), rounded half away from zero.
  static std::uint32_t colour(double red, double green, double blue);
};

}  // namespace tavik
