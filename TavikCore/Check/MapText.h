#pragma once
// The rules for a map's texts and identifiers.
#include <string_view>

namespace tavik {

struct MapText {
  // 2 to 40 bytes of a–z, 0–9 and hyphens, not starting with a hyphen.
  static bool isIdentifier(std::string_view text);
};

}  // namespace tavik
