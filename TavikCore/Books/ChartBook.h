#pragma once
// The map's chart book.
#include <string_view>

namespace tavik {

struct ChartBook {
  // The form of a platform symbol image's name: 1 to 64 bytes of a–z, 0–9
  // and full stops, not starting with a full stop.
  static bool isSymbol(std::string_view text);
};

}  // namespace tavik
