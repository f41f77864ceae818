#pragma once
// What stands between the game and the trainer while pairing or riding, one
// hint per obstacle, in the order the bike-and-sensors page lists them.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "TavikTrainers/Control/TrainerControl.h"
#include "TavikTrainers/Platform/BleCentral.h"

namespace tavik {

struct PairingHint {
  enum class Kind {
    bluetoothOff,
    bluetoothDenied,
    noBluetooth,
    nothingFound,
    controlElsewhere,
    powerOnly,
    quiet,
    localNetworkDenied,
    shifterSilent,
  };

  Kind kind = Kind::bluetoothOff;
  int seconds = 0;     // quiet
  std::string name{};  // shifterSilent

  static PairingHint quietFor(int seconds) { return {Kind::quiet, seconds, {}}; }
  static PairingHint shifterSilent(std::string name) { return {Kind::shifterSilent, 0, std::move(name)}; }
  bool operator==(const PairingHint&) const = default;

  struct Situation {
    BleCentralState bluetooth = BleCentralState::unknown;
    bool lookedAWhile = false;
    int trainersFound = 0;
    bool trainerConnected = false;
    TrainerControl::Control control;
    std::optional<double> quietFor;
    bool localNetworkDenied = false;
    std::vector<std::string> silentShifters;
    bool demo = false;
  };

  static std::vector<PairingHint> hints(const Situation& situation);

  // The English text of the hint (the key its translations are looked up by),
  // with the number or name put in.
  std::string text() const;
};

}  // namespace tavik
