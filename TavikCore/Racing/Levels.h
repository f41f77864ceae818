#pragma once
// Levels from experience points, and the record of what one ride earned.
#include <cstdint>
#include <string>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct Levels {
  static constexpr std::int64_t maxLevel = 99;

  // 250 × (level − 1)^1.5, cut to a whole number; 0 below level 2.
  static std::int64_t xpNeeded(std::int64_t level);
  static std::int64_t level(std::int64_t xp);
  // Share of the way to the next level; not clamped.
  static double fraction(std::int64_t xp);
  static std::string title(std::int64_t level);
};

struct RewardLine {
  std::string title;
  std::int64_t xp = 0;

  friend bool operator==(const RewardLine&, const RewardLine&) = default;
};

struct RideRewards {
  std::vector<RewardLine> lines;
  std::int64_t levelBefore = 1;
  std::int64_t levelAfter = 1;
  std::vector<std::string> badges;
  std::vector<std::string> unlocked;
  bool challengeDone = false;
  bool courseRecord = false;

  std::int64_t xp() const;

  // Every key is required.
  JSONValue json() const;
  static RideRewards read(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const RideRewards&, const RideRewards&) = default;
};

}  // namespace tavik
