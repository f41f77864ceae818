#pragma once
// An offline race of computer riders and simulated people, and the report
// that measures how the computer riders raced. A tool outside the game runs
// it; nothing in the game calls it.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TavikCore/Bots/BotTraits.h"
#include "TavikCore/Bots/RacePlan.h"
#include "TavikCore/Racing/RideMode.h"
#include "TavikCore/Racing/RiderCategory.h"

namespace tavik {

struct RaceSim {
  // A scripted person racing the bots; not a network peer.
  struct Person {
    std::string name;  // distinct within a run
    double wkg = 0;
    double massKg = 72;       // without the bike
    double sprintFrom = 200;  // metres before the finish

    friend bool operator==(const Person&, const Person&) = default;
  };
  // Thrown for a step that doesn't move the clock on, or one too long for the trace periods.
  struct BadStep : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
  };
  using Trace = std::function<void(const std::string& line)>;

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

  // Races `bots` fill bots and the people over an event of the calendar,
  // stepping `dt` seconds at a time as fast as the machine allows. With a
  // trace, writes a line per minute of race time, and one per 10 s inside
  // the window "a-b" (seconds) that TAVIK_SIM_DETAIL names. Throws BadStep.
  static Report run(const std::string& map, RideMode mode, double km, RiderCategory category,
                    std::uint64_t seed, std::int64_t bots, const std::vector<Person>& people, double dt,
                    const Trace& trace = {});

  static constexpr std::size_t summaryFinishers = 14;
  static constexpr std::size_t nameWidth = 12;  // UTF-16 code units
};

}  // namespace tavik
