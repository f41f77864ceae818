#pragma once
// What a rider has done, as the jersey unlocks read it, and the rule that
// decides whether an unlock is reached.
#include <cstdint>
#include <string>

#include "TavikCore/Racing/JerseyDesign.h"

namespace tavik {

struct JerseyFacts {
  std::int64_t level = 1;
  std::int64_t rides = 0;
  double climbed = 0;  // metres over all rides
  std::int64_t raceWins = 0;
  std::int64_t seriesWins = 0;

  friend bool operator==(const JerseyFacts&, const JerseyFacts&) = default;
};

struct JerseyUnlocks {
  static constexpr double everestMetres = 8848;

  static bool met(JerseyFeat feat, const JerseyFacts& facts);
  // Levels from their number on, feats when met, worn titles never.
  static bool reached(const JerseyUnlock& unlock, const JerseyFacts& facts);
  static std::string label(const JerseyUnlock& unlock);
  static std::string blurb(const JerseyUnlock& unlock);
};

std::string title(JerseyFeat feat);
std::string blurb(JerseyFeat feat);
std::string title(JerseyWorn worn);
std::string blurb(JerseyWorn worn);

}  // namespace tavik
