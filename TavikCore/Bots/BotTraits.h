#pragma once
// A computer rider's character: six traits from 0 to 1, taken from a cast
// member's trait code or seeded from the bot's key and style so every device
// sees the same character, and the racing archetype they add up to.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TavikCore/Bots/BotStyle.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

enum class BotArchetype { terrier, gambler, wheelSucker, metronome, workhorse, diesel, schemer, opportunist };

template <>
struct EnumTraits<BotArchetype> {
  static constexpr std::string_view what = "bot archetype";
  static constexpr std::array<EnumCase<BotArchetype>, 8> cases{{{BotArchetype::terrier, "terrier"},
                                                                {BotArchetype::gambler, "gambler"},
                                                                {BotArchetype::wheelSucker, "wheelSucker"},
                                                                {BotArchetype::metronome, "metronome"},
                                                                {BotArchetype::workhorse, "workhorse"},
                                                                {BotArchetype::diesel, "diesel"},
                                                                {BotArchetype::schemer, "schemer"},
                                                                {BotArchetype::opportunist, "opportunist"}}};
};

struct BotTraits {
  double aggression = 0.5;
  double patience = 0.5;
  double nerve = 0.5;
  double workRate = 0.5;
  double grudge = 0.5;
  double craft = 0.5;

  BotTraits() = default;
  // Each value clamped into 0...1.
  BotTraits(double aggression, double patience, double nerve, double workRate, double grudge, double craft);
  // A trait code: every digit is a value of digit/9, in field order; missing
  // values are 0.5, further digits are ignored.
  static BotTraits fromCode(std::string_view code);
  static BotTraits seeded(ByteView key, BotStyle style);

  std::vector<std::pair<std::string, double>> bars() const;
  BotArchetype archetype() const;

  JSONValue json() const;
  // Throws MapDecodeError for a missing key or a value that is no number.
  static BotTraits read(const JSONValue& json, const std::string& path);

  friend bool operator==(const BotTraits&, const BotTraits&) = default;
};

struct BotArchetypes {
  static BotArchetype of(const BotTraits& traits);
  static std::string title(BotArchetype archetype);
  static std::string blurb(BotArchetype archetype);
  static std::string_view symbol(BotArchetype archetype);
  static std::uint32_t visor(BotArchetype archetype);
};

}  // namespace tavik
