#pragma once
// What a computer rider seems to be doing, from what peers publish of it
// (power and state flags), and a colour for its reserve.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TavikCore/Settings/EnumTraits.h"
#include "TavikWire/Messages/RiderState.h"

namespace tavik {

struct BotLook {
  enum class State { riding, sittingIn, onFront, attacking, sprinting, cracked };

  static State state(std::int64_t power, std::optional<double> ftp, RiderState::Flags flags, double matches);
  static std::uint32_t reserveColor(double reserve);

  static std::string title(State state);
  static std::string_view symbol(State state);
  static std::uint32_t color(State state);
};

template <>
struct EnumTraits<BotLook::State> {
  using S = BotLook::State;
  static constexpr std::string_view what = "bot state";
  static constexpr std::array<EnumCase<S>, 6> cases{{{S::riding, "riding"},
                                                     {S::sittingIn, "sittingIn"},
                                                     {S::onFront, "onFront"},
                                                     {S::attacking, "attacking"},
                                                     {S::sprinting, "sprinting"},
                                                     {S::cracked, "cracked"}}};
};

}  // namespace tavik
