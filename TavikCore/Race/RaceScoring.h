#pragma once
// One rule set ranks every race among riders: who counts, sprint, climb and
// finish points, eliminations lap by lap, and the order with fixed tie-breaks.
// Pure: the same inputs always give the same standings.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TavikCore/Race/EventSpec.h"
#include "TavikCore/Race/Standing.h"

namespace tavik {

struct RaceScoring {
  static constexpr std::array<std::int64_t, 4> sprintPoints{5, 3, 2, 1};
  static constexpr std::array<std::int64_t, 6> finishPoints{10, 6, 4, 3, 2, 1};

  static std::vector<Standing> standings(const EventSpec& event, const std::vector<Entrant>& entrants,
                                         double now);
  // Entrant id to the lap at whose end it was eliminated.
  static std::map<std::string, std::int64_t> eliminations(const EventSpec& event,
                                                          const std::vector<Entrant>& entrants, double now);
};

}  // namespace tavik
