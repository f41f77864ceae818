#pragma once
// Text steps shared by the cleaners that turn outside names into map labels.
#include <cstddef>
#include <string>
#include <string_view>

namespace tavik::labeltext {

constexpr std::size_t labelMost = 48;

// Without white space and line breaks at either end.
std::string trimmed(std::string_view text);
// Split at spaces, empty pieces dropped, joined with single spaces.
std::string singleSpaced(std::string_view text);
// Whether the text holds a scalar beyond the Latin blocks (above U+024F).
bool hasNonLatin(std::string_view text);
// The number of user-perceived characters.
std::size_t length(std::string_view text);
// A Latin letter, an ASCII digit or one of the marks a label may hold.
bool isLabelScalar(char32_t c);

}  // namespace tavik::labeltext
