#include "TavikCore/Books/ChartBook.h"

#include <algorithm>

namespace tavik {

bool ChartBook::isSymbol(std::string_view text) {
  if (text.empty() || text.size() > 64 || text.front() == '.') return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'; });
}

}  // namespace tavik
