#pragma once
// Standard Base64 (RFC 4648) with padding, on one line.
#include <optional>
#include <string>
#include <string_view>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

std::string base64(ByteView bytes);
// The bytes of standard Base64 text with its padding; none for any other
// text (a wrong length, a character outside the alphabet, misplaced '=').
std::optional<Bytes> bytesFromBase64(std::string_view text);

}  // namespace tavik
