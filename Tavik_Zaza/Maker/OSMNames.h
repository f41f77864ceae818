#pragma once
// OpenStreetMap names made into labels a map may carry.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

struct OSMNames {
  // The name as a label of at most `max` characters, or nothing when none remains.
  static std::optional<std::string> label(std::optional<std::string_view> name, std::size_t max);
};

}  // namespace tavik
