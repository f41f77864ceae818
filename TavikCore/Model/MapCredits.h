#pragma once
#include <string_view>

namespace tavik {

// The credit line that maps built from OpenStreetMap data must carry. It is
// shown unchanged: never translated, shortened or re-cased.
struct MapCredits {
  static constexpr std::string_view openStreetMap = "\u00A9 OpenStreetMap contributors";
};

}  // namespace tavik
