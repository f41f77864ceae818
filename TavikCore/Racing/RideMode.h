#pragma once
// The kinds of ride the game offers, solo or with others. The numbers and the
// wire names travel between peers and in links, so they never change.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

enum class RideMode : std::uint8_t {
  freeRide = 0,
  groupRide = 1,
  groupWorkout = 2,
  scratch = 3,
  points = 4,
  elimination = 5,
  timeTrial = 6,
  hillClimb = 7,
  crit = 8,
  chase = 9,
  ghost = 10,
};

struct RideModes {
  static constexpr std::array<RideMode, 11> allCases{
      RideMode::freeRide, RideMode::groupRide,   RideMode::groupWorkout, RideMode::scratch,
      RideMode::points,   RideMode::elimination, RideMode::timeTrial,    RideMode::hillClimb,
      RideMode::crit,     RideMode::chase,       RideMode::ghost};
  // Riders shelter behind others in the modes of these bits.
  static constexpr std::uint32_t draftingMask = 0x3BB;

  static std::optional<RideMode> fromRaw(std::int64_t raw);
  static std::optional<RideMode> fromWireName(std::string_view name);

  // The English name peers exchange; never localised.
  static std::string_view wireName(RideMode mode);
  static std::string title(RideMode mode);
  static std::string blurb(RideMode mode);
  static std::string_view symbol(RideMode mode);

  static bool isRace(RideMode mode) { return raw(mode) >= 3 && raw(mode) <= 9; }
  static bool keepsTogether(RideMode mode) {
    return mode == RideMode::groupRide || mode == RideMode::groupWorkout;
  }
  static bool drafting(RideMode mode) { return (draftingMask >> raw(mode)) & 1; }
  static bool scoresPoints(RideMode mode) { return mode == RideMode::points || mode == RideMode::crit; }
  static bool powerUps(RideMode mode) { return mode == RideMode::freeRide || mode == RideMode::groupRide; }
  static std::uint8_t raw(RideMode mode) { return static_cast<std::uint8_t>(mode); }

  // Stored as its number; any other number fails at `path`.
  static JSONValue json(RideMode mode);
  static RideMode read(const JSONValue& json, const std::string& path);
};

}  // namespace tavik
