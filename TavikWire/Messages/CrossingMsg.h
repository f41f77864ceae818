#pragma once
// A rider's crossing of a line in a race, as peers send it.
#include <cstdint>
#include <optional>
#include <string_view>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct CrossingMsg {
  enum class Kind { lap, sprint, kom, finish };

  std::uint64_t race = 0;  // the race's 64-bit number
  Kind kind = Kind::lap;
  std::int64_t index = 0;  // which sprint or climb line of the lap; laps done for a lap line
  std::int64_t lap = 1;    // lap number, from 1
  double time = 0;         // race clock in seconds at the crossing

  // "lap", "sprint", "kom", "finish".
  static std::string_view name(Kind kind);
  static std::optional<Kind> kindNamed(std::string_view name);

  bool isPlausible() const;
  JSONValue json() const;
  static CrossingMsg read(const JSONValue& json);

  friend bool operator==(const CrossingMsg&, const CrossingMsg&) = default;
};

}  // namespace tavik
