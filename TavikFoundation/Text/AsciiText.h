#pragma once
// Locale-free questions about ASCII text: identifiers, hex keys, file
// extensions and flags are compared the same way on every machine.
#include <cstddef>
#include <string>
#include <string_view>

namespace tavik {

// A to Z lowered; every other byte, UTF-8 included, kept as it is.
std::string asciiLower(std::string_view text);

// Exactly `length` characters, each of 0-9 or a-f.
bool isLowerHex(std::string_view text, std::size_t length);

}  // namespace tavik
