#pragma once
#include <string>

#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

enum class RiderGender { woman, man };

template <>
struct EnumTraits<RiderGender> {
  static constexpr std::string_view what = "gender";
  static constexpr std::array<EnumCase<RiderGender>, 2> cases{
      {{RiderGender::woman, "F"}, {RiderGender::man, "M"}}};
};

// "Woman" or "Man", localised.
std::string title(RiderGender gender);

}  // namespace tavik
