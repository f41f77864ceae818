#pragma once
// The looser name rules of the crowd and herd books and of a model's parts:
// any case, and dots allowed, as OBJ object names and model files have them.
#include <algorithm>
#include <string_view>

namespace tavik::loose {

// 1 to 64 ASCII letters, digits, "-", "." and "_".
inline bool isName(std::string_view text) {
  return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
  });
}

// A model reference whose last part after a ":" (the whole text without one)
// is such a name. Only the last part is tested, so the text is a reference
// to look up in the model library by its library and name, never a path.
inline bool isModelRef(std::string_view text) {
  const auto colon = text.rfind(':');
  return isName(colon == std::string_view::npos ? text : text.substr(colon + 1));
}

}  // namespace tavik::loose
