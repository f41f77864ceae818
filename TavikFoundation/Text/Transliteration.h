#pragma once
// Script conversions of the platform: any script into Latin letters, and the
// removal of combining marks (accents).
#include <optional>
#include <string>
#include <string_view>

namespace tavik::unicode {

// The text in Latin script; nothing when the conversion is unavailable.
std::optional<std::string> toLatin(std::string_view text);
// The text without combining marks, recomposed (NFC); nothing when unavailable.
std::optional<std::string> withoutMarks(std::string_view text);

}  // namespace tavik::unicode
