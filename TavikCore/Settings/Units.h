#pragma once
// How distances, speeds and heights are shown.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

enum class Units { metric, imperial };

// The stored text form: "metric" or "imperial".
constexpr std::string_view rawValue(Units units) {
  return units == Units::metric ? "metric" : "imperial";
}
constexpr std::optional<Units> unitsFromRawValue(std::string_view text) {
  if (text == "metric") return Units::metric;
  if (text == "imperial") return Units::imperial;
  return std::nullopt;
}
constexpr std::array<Units, 2> allUnits() {
  return {Units::metric, Units::imperial};
}
// The settings title in the chosen language.
std::string title(Units units);

}  // namespace tavik
