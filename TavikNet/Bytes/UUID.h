#pragma once
// A 128-bit identifier written in its standard 36-character hyphenated form.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

struct UUID {
  std::array<std::uint8_t, 16> bytes{};

  // A fresh version-4 identifier from the system's secure random source.
  static UUID random();
  // Upper-case hexadecimal digits, hyphens after 8, 12, 16 and 20 digits.
  std::string uuidString() const;
  // The hyphenated form in either case; none for any other text.
  static std::optional<UUID> parse(std::string_view text);

  friend bool operator==(const UUID&, const UUID&) = default;
};

}  // namespace tavik
