#pragma once
// Small text rules the gallery's readers share: hex keys, cuts to a number of
// user-perceived characters, and the folding its search and author pages use.
#include <string>
#include <string_view>

namespace tavik::galleryText {

// ASCII lower case; other bytes stay as they are.
std::string lower(std::string_view text);
// Exactly 64 hex digits, either case.
bool isHex64(std::string_view text);
// The first `most` user-perceived characters.
std::string firstCharacters(const std::string& text, std::size_t most);
// Folded without case or diacritics, lower-cased, and split into words at
// every character that is neither a letter nor a number, joined by one space.
std::string normalised(std::string_view text);
// Names in the order a file browser lists them in the current locale: case
// ignored, runs of digits compared by their value.
bool nameLess(std::string_view a, std::string_view b);
// Rounded to the nearest whole, halves away from zero.
double whole(double x);

}  // namespace tavik::galleryText
