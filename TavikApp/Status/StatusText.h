#pragma once
// Trimming and counting rules shared by the status file's readers.
#include <cstddef>
#include <string>
#include <string_view>

namespace tavik {

struct StatusText {
  // Removes Unicode space separators and tabs from both ends; line breaks stay.
  static std::string trimBlanks(std::string_view text);
  // Removes spaces, tabs and Unicode line breaks from both ends.
  static std::string trimAll(std::string_view text);
  // User-perceived characters.
  static std::size_t characters(std::string_view text);
};

}  // namespace tavik
