#pragma once
// What the trainer hub and the pairing hints ask of a trainer source (the
// Bluetooth or the network trainer manager): four requirements, and the
// state and commands of its control machine derived from them.
#include <optional>
#include <string>

#include "TavikTrainers/Control/TrainerControl.h"

namespace tavik {

// The link state of a trainer or sensor.
enum class DeviceLink {
  idle,        // no link wanted, or given up
  connecting,  // a connection request is outstanding
  connected,   // connected, set-up not finished
  ready,       // services and subscriptions set up
};

class TrainerSource {
 public:
  virtual ~TrainerSource() = default;
  virtual TrainerControl& trainerControl() = 0;
  virtual DeviceLink trainerLink() const = 0;
  virtual std::optional<std::string> trainerName() const = 0;
  // Drops the trainer's link so that it connects again.
  virtual void restart() = 0;

  bool trainerReady() const { return trainerLink() == DeviceLink::ready; }
  const TrainerControl::Control& control() { return trainerControl().control(); }
  bool ergReady() { return trainerControl().ergReady(); }
  bool hasOwnGears() { return trainerControl().hasOwnGears(); }
  bool simulationUnsupported() { return trainerControl().simulationUnsupported(); }
  std::optional<PowerRange> powerRange() { return trainerControl().powerRange(); }
  std::optional<int> lastSentTarget() { return trainerControl().lastSentTarget(); }
  std::optional<std::string> makerName() { return trainerControl().makerName(); }

  void setTargetPower(int watts) { trainerControl().setTargetPower(watts); }
  bool setSimulation(double grade) { return trainerControl().setSimulation(grade); }
  void rideOwnGears(int gear) { trainerControl().rideOwnGears(gear); }
  void setOwnGear(int gear) { trainerControl().setOwnGear(gear); }
  void releaseControl() { trainerControl().releaseControl(); }
};

}  // namespace tavik
