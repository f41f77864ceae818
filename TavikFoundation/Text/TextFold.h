#pragma once
// Scalar-level Unicode questions and the locale-free folding that the word
// filters and the text rules share.
#include <string>
#include <string_view>

namespace tavik {

struct TextFold {
  // The text's Unicode scalars; a malformed byte reads as U+FFFD.
  static std::u32string scalars(std::string_view utf8);
  static std::string utf8(char32_t scalar);
  static std::string utf8(std::u32string_view scalars);

  // Case folded, diacritics removed (canonical decomposition without its
  // non-spacing marks), lower-cased; with `width`, full-width forms are
  // also brought to their ASCII partners.
  static std::u32string fold(std::string_view text, bool width);

  static char32_t lower(char32_t c);
  static bool isLetter(char32_t c);
  static bool isLetterOrNumber(char32_t c);
  static bool isNumeric(char32_t c);
  static bool isWhiteSpace(char32_t c);
  static bool isEmoji(char32_t c);

  // A to Z, a to z, and U+00C0 to U+024F but the multiplication and division signs.
  static bool isLatinLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
  }
};

}  // namespace tavik
