#pragma once
// Turns one shifter message into a net number of gear shifts: +1 for each
// button newly pressed on the up side, −1 on the down side. It remembers the
// buttons held, so a button reported again while held does not shift again.
#include <set>
#include <string>

#include "TavikTrainers/Vocabulary/TrainerBytes.h"

namespace tavik {

struct ShiftReader {
  std::set<std::string> held;

  int zwift(ByteView notification);
  int openBikeControl(ByteView message);

 private:
  // Presses or releases a button; the count when it is newly pressed.
  int button(const std::string& name, bool pressed, int count);
};

}  // namespace tavik
