#pragma once
// Launch arguments of the game that change the trainer side.
#include <string>
#include <vector>

namespace tavik {

struct TrainerLaunchFlags {
  bool bleLog = false;           // "-tavik-blelog": console diagnostics
  bool bleLogShifter = false;    // "-tavik-blelog-shifter": connect shifters only to log them
  bool wattbikeNoSetup = false;  // "-tavik-wb-nosetup": no set-up messages to the Wattbike Atom

  static TrainerLaunchFlags fromArguments(const std::vector<std::string>& arguments);
  bool operator==(const TrainerLaunchFlags&) const = default;
};

}  // namespace tavik
