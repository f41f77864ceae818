#include "TavikCore/Check/MapText.h"

#include <algorithm>

namespace tavik {

bool MapText::isIdentifier(std::string_view text) {
  if (text.size() < 2 || text.size() > 40 || text.front() == '-') return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

}  // namespace tavik
