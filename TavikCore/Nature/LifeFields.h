#pragma once
// Number reads of the life book whose range message is the standard one,
// "<key> is <low>–<high>", so each reader names a range only once.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "TavikCore/Books/BookKit.h"

namespace tavik::life {

inline constexpr std::string_view nameMessage = "a name is 1\u201364 of a\u2013z 0\u20139 - _";

inline double ranged(JSONFields& f, std::string_view key, double fallback, double low, double high) {
  return book::number(f, key, fallback, low, high, book::rangeMessage(key, low, high));
}
inline double needRanged(JSONFields& f, std::string_view key, double low, double high) {
  return book::needNumber(f, key, low, high, book::rangeMessage(key, low, high));
}
inline std::optional<double> optRanged(JSONFields& f, std::string_view key, double low, double high) {
  return book::optNumber(f, key, low, high, book::rangeMessage(key, low, high));
}

// Which one of three keys is present (not null); none or more than one fail
// with `message` at the object's own path. All three are marked used.
inline std::size_t oneOf(JSONFields& f, const std::array<std::string_view, 3>& keys,
                         std::string_view message) {
  std::size_t chosen = keys.size();
  int present = 0;
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (f.find(keys[i])) {
      chosen = i;
      ++present;
    }
  if (present != 1) book::fail(f.path(), std::string(message));
  return chosen;
}

}  // namespace tavik::life
