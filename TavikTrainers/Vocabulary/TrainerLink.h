#pragma once
// The link every trainer protocol talks through: one connected device, over
// Bluetooth or over the local network, or a fake one in tests.
#include <functional>
#include <string>

#include "TavikTrainers/Vocabulary/BluetoothUUID.h"
#include "TavikTrainers/Vocabulary/Scheduler.h"
#include "TavikTrainers/Vocabulary/TrainerBytes.h"
#include "TavikTrainers/Vocabulary/TrainerEvent.h"

namespace tavik {

// Protocols read the time and wait only through their link (`now`, `sleep`).
class TrainerLink : public Scheduler {
 public:
  // Sends bytes to a characteristic, acknowledged or not; never fails towards
  // the caller (a failed control-point write comes back through the owner).
  virtual void write(ByteView bytes, const BluetoothUUID& characteristic, bool withResponse) = 0;
  // Passes an event to the link's owner.
  virtual void report(const TrainerEvent& event) = 0;
  // A diagnostic line, built only when the link logs.
  virtual void log(const std::function<std::string()>& text) {}
};

}  // namespace tavik
