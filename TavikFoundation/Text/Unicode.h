#pragma once
// Unicode services over UTF-8 text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::unicode {

bool isASCII(std::string_view text);
// Strict UTF-8: no overlong forms, surrogates or code points above U+10FFFF.
bool isValidUTF8(std::string_view text);
// Canonical composition (NFC). ASCII text comes back unchanged without ICU.
std::string nfc(std::string_view text);
bool isNFC(std::string_view text);
// Equal under Unicode canonical equivalence.
bool canonicallyEqual(std::string_view a, std::string_view b);
// Orders texts by their UTF-16 code units (the order of RFC 8785).
bool utf16Less(std::string_view a, std::string_view b);
// User-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view text);
// The text cut into user-perceived characters, in order.
std::vector<std::string> graphemes(std::string_view text);
// Full upper-case mapping under the root locale ("straße" gives "STRASSE").
std::string upperCased(std::string_view text);

}  // namespace tavik::unicode
