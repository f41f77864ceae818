#pragma once
// Bytes from outside files as text for messages: valid UTF-8 stays as it is,
// each invalid sequence becomes U+FFFD.
#include <string>
#include <string_view>

namespace tavik {

// Replaces each maximal ill-formed subsequence with U+FFFD.
std::string lossyUTF8(std::string_view bytes);

}  // namespace tavik
