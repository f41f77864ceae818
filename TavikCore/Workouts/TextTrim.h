#pragma once
// The character classes the workout readers trim by: spaces and tabs are the
// Unicode space separators and the tab; line breaks add LF, VT, FF, CR, NEL
// and the line and paragraph separators.
#include <cstddef>
#include <string>
#include <string_view>

namespace tavik::textTrim {

bool isSpace(char32_t c);
bool isLineBreak(char32_t c);
// Trims spaces and tabs at both ends.
std::string_view spaces(std::string_view text);
// Trims spaces, tabs and line breaks at both ends.
std::string_view white(std::string_view text);
// The first `count` user-perceived characters.
std::string prefix(std::string_view text, std::size_t count);
// Lower-cased by the root locale's rules.
std::string lowerCased(std::string_view text);
// Decodes one UTF-8 code point at `at`, moving past it; a bad byte is read as
// U+FFFD and skipped alone.
char32_t next(std::string_view text, std::size_t& at);

}  // namespace tavik::textTrim
