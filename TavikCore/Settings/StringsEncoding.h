#pragma once
// Decoding and encoding of the Unicode forms strings files come in.
#include <optional>
#include <string>
#include <string_view>

namespace tavik::utf {

// Strict UTF-8: none for overlong forms, surrogates, values above U+10FFFF or cut sequences.
std::optional<std::u32string> decodeUTF8(std::string_view bytes);
// UTF-8 with every ill-formed sequence replaced by U+FFFD.
std::u32string decodeUTF8Lenient(std::string_view bytes);
// Strict UTF-16 without its byte-order mark; none for an odd length or an unpaired surrogate.
std::optional<std::u32string> decodeUTF16(std::string_view bytes, bool bigEndian);
std::string encodeUTF8(std::u32string_view scalars);
void appendUTF8(std::string& out, char32_t scalar);

}  // namespace tavik::utf
