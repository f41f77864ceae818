#pragma once
// How distances, speeds and heights are shown.
#include <array>
#include <string>
#include <string_view>

#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

enum class Units { metric, imperial };

template <>
struct EnumTraits<Units> {
  static constexpr std::string_view what = "units";
  static constexpr std::array<EnumCase<Units>, 2> cases{
      {{Units::metric, "metric"}, {Units::imperial, "imperial"}}};
};

// The settings title in the chosen language.
std::string title(Units units);

}  // namespace tavik
