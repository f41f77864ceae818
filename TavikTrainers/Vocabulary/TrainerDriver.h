#pragma once
// Behaviour beside the fitness machine service for one family of trainers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TavikTrainers/Vocabulary/TrainerLaunchFlags.h"
#include "TavikTrainers/Vocabulary/TrainerLink.h"

namespace tavik {

class TrainerDriver {
 public:
  explicit TrainerDriver(TrainerLink& link) : link_(link) {}
  virtual ~TrainerDriver() = default;
  TrainerDriver(const TrainerDriver&) = delete;
  TrainerDriver& operator=(const TrainerDriver&) = delete;

  virtual void found(const BluetoothUUID& characteristic) {}
  virtual void received(ByteView bytes, const BluetoothUUID& characteristic) {}
  virtual void disconnected() {}
  // The trainer has gears of its own that can be set now.
  virtual bool hasOwnGears() const { return false; }
  virtual void setGear(int gear) {}
  virtual void rideOwnGears(int gear, bool afterFTMSReset) {}
  virtual void leaveOwnGears() {}

 protected:
  TrainerLink& link_;
};

struct TrainerDriverKind {
  std::string name;
  std::vector<std::string> advertisedNames;  // lower case; listed as a trainer
  std::vector<std::string> neverConnect;     // lower case; never connected or listed
  BluetoothUUID service;                     // selects the driver
  std::vector<BluetoothUUID> notifies;
  bool takesFTMSControlAtConnect = true;
  std::function<std::unique_ptr<TrainerDriver>(TrainerLink&, const TrainerLaunchFlags&)> make;
};

}  // namespace tavik
