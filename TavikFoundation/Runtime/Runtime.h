#pragma once
// What the objects of the main thread are handed to reach time and threads:
// the main queue (with its clock) and a queue for background work. The app
// passes the GUI's; tests pass a manual loop over a fake clock.
#include "TavikFoundation/Runtime/MainQueue.h"
#include "TavikFoundation/Runtime/SerialQueue.h"

namespace tavik {

struct Runtime {
  MainQueue* main = nullptr;
  // Reads, checks and packing: work that must stay off the main thread.
  SerialQueue* background = nullptr;

  const Clock& clock() const { return main->clock(); }
};

}  // namespace tavik
