#pragma once
// The network name of a custom map's route: "<route>@<64 hex digits of the map id>".
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

struct CustomMapNet {
  struct Parsed {
    std::string route;
    std::string mapID;
    friend bool operator==(const Parsed&, const Parsed&) = default;
  };
  // None unless the text splits at one "@" into a map identifier (2 to 40 of
  // a-z, 0-9 and "-", not starting with "-") and 64 lower-case hex digits.
  static std::optional<Parsed> parse(std::string_view text);
};

}  // namespace tavik
