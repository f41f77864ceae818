#pragma once
// An offline race of computer riders and simulated people, and the report
// that measures how the computer riders raced. A tool outside the game runs
// it; nothing in the game calls it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Bots/BotTraits.h"
#include "TavikCore/Bots/RacePlan.h"

namespace tavik {

struct RaceSim {
  // One rider of the final standings.
  struct Finisher {
    std::string name;
    bool isPerson = false;
    double wkg = 0;              // 0 when there is no figure for the rider
    std::optional<double> time;  // seconds after the start; none when not finished
    std::int64_t place = 0;
    std::optional<BotArchetype> archetype;  // computer riders only

    friend bool operator==(const Finisher&, const Finisher&) = default;
  };

  struct Report {
    std::vector<Finisher> finishers;             // in the order of the final standings
    std::map<RaceTactic, std::int64_t> tactics;  // switches into each tactic
    std::int64_t finishGroups = 0;
    bool wonAlone = false;
    bool strongestWon = false;
    std::map<std::string, double> aloneSeconds;  // by person's name
    double seconds = 0;                          // race time at which the run stopped

    std::int64_t attacks() const;
    // A few lines of plain text for a console.
    std::string summary() const;

    friend bool operator==(const Report&, const Report&) = default;
  };

  static constexpr std::size_t summaryFinishers = 14;
  static constexpr std::size_t nameWidth = 12;  // UTF-16 code units
};

}  // namespace tavik
