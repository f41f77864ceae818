#pragma once
#include <string>
#include <string_view>

namespace tavik {

// A name as messages show it: between the typographic quotation marks.
inline std::string quotedName(std::string_view name) {
  return "\u201c" + std::string(name) + "\u201d";
}

}  // namespace tavik
