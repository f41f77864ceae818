#pragma once
// What a racing bot's tactics tell its power model for one step.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

enum class RaceTactic {
  sitIn,
  pull,
  swingOff,
  attack,
  breakaway,
  cover,
  chase,
  bridge,
  sitUp,
  cracked,
  sprint,
  defend,
  tempo
};

template <>
struct EnumTraits<RaceTactic> {
  static constexpr std::string_view what = "race tactic";
  static constexpr std::array<EnumCase<RaceTactic>, 13> cases{{{RaceTactic::sitIn, "sitIn"},
                                                               {RaceTactic::pull, "pull"},
                                                               {RaceTactic::swingOff, "swingOff"},
                                                               {RaceTactic::attack, "attack"},
                                                               {RaceTactic::breakaway, "breakaway"},
                                                               {RaceTactic::cover, "cover"},
                                                               {RaceTactic::chase, "chase"},
                                                               {RaceTactic::bridge, "bridge"},
                                                               {RaceTactic::sitUp, "sitUp"},
                                                               {RaceTactic::cracked, "cracked"},
                                                               {RaceTactic::sprint, "sprint"},
                                                               {RaceTactic::defend, "defend"},
                                                               {RaceTactic::tempo, "tempo"}}};
};

struct RaceTactics {
  // What the rider is doing, in words for the race's read-out.
  static std::string title(RaceTactic tactic);
};

struct RacePlan {
  RaceTactic tactic = RaceTactic::sitIn;
  double scale = 1;             // multiplier on what the style asks for
  std::optional<double> floor;  // lowest power, share of threshold
  std::optional<double> cap;    // highest power, share of threshold
  bool sitIn = true;            // stay sheltered on a wheel
  bool outOfWheel = false;      // leave the line and ride in the wind

  friend bool operator==(const RacePlan&, const RacePlan&) = default;
};

}  // namespace tavik
