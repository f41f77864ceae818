#pragma once
// Custom maps on the peer network: the map channel a rider's live state
// carries, and the wire name "<route>@<64 hex digits of the map id>".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

struct CustomMapNet {
  // Map channels of custom maps; the game's own maps use their library index.
  static constexpr std::int64_t firstChannel = 64;
  static constexpr std::int64_t lastChannel = 127;

  struct Parsed {
    std::string route;
    std::string mapID;
    friend bool operator==(const Parsed&, const Parsed&) = default;
  };

  // Exactly 64 characters, each a digit or a lower-case a to f.
  static bool isMapID(std::string_view text);
  // 64 plus the low six bits of the identity's first byte; 64 when that is not hex.
  static std::uint8_t channel(std::string_view mapID);
  static std::string name(std::string_view route, std::string_view mapID);
  // None unless the text splits at one "@" into a map identifier (2 to 40 of
  // a-z, 0-9 and "-", not starting with "-") and a map identity.
  static std::optional<Parsed> parse(std::string_view text);
};

}  // namespace tavik
