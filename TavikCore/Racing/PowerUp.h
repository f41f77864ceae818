#pragma once
// Short boosts a rider holds and fires in a race.
#include <cstdint>
#include <string>

#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

enum class PowerUp { feather, aero, slipstream, nitro };

template <>
struct EnumTraits<PowerUp> {
  static constexpr std::string_view what = "power-up";
  static constexpr std::array<EnumCase<PowerUp>, 4> cases{{{PowerUp::feather, "feather"},
                                                           {PowerUp::aero, "aero"},
                                                           {PowerUp::slipstream, "slipstream"},
                                                           {PowerUp::nitro, "nitro"}}};
};

struct PowerUps {
  static std::string title(PowerUp p);
  static std::string blurb(PowerUp p);
  static std::string_view symbol(PowerUp p);
  static std::uint32_t colorHex(PowerUp p);
  static double duration(PowerUp p) { return p == PowerUp::nitro ? 15 : 30; }
};

}  // namespace tavik
