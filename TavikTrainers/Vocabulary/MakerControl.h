#pragma once
// A maker's own control, taking over resistance control of a trainer that has
// no fitness machine service.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TavikTrainers/Vocabulary/BikeData.h"
#include "TavikTrainers/Vocabulary/TrainerLink.h"

namespace tavik {

// How a maker control speaks to its owner. A new value does nothing.
struct MakerControlEvents {
  std::function<void()> ready = [] {};
  std::function<void(const std::string&)> refused = [](const std::string&) {};
  std::function<void(const BikeData&)> data = [](const BikeData&) {};
  std::function<void(int)> sentTarget = [](int) {};
  std::function<void(const std::string&)> note = [](const std::string&) {};
};

class MakerControl {
 public:
  explicit MakerControl(TrainerLink& link) : link_(link) {}
  virtual ~MakerControl() = default;
  MakerControl(const MakerControl&) = delete;
  MakerControl& operator=(const MakerControl&) = delete;

  const MakerControlEvents& events() const { return events_; }
  void setEvents(MakerControlEvents events) { events_ = std::move(events); }

  // Rider and bike together, kilograms.
  double mass() const { return mass_; }
  virtual void setMass(double kg) { mass_ = kg; }

  // Begins the maker's protocol for taking control; ends in `ready` or `refused`.
  virtual void start() = 0;
  virtual void notifying(const BluetoothUUID& characteristic) {}
  virtual void received(ByteView bytes, const BluetoothUUID& characteristic) {}
  virtual void setTargetPower(int watts) = 0;
  // True when the grade was written or queued; false when the control cannot
  // take grades now.
  virtual bool setSimulation(double grade) = 0;
  // No ERG target and a flat road, before the control is dropped.
  virtual void release() = 0;
  virtual void retry() {}
  virtual void disconnected() = 0;

 protected:
  TrainerLink& link_;
  MakerControlEvents events_;
  double mass_ = 83.0;
};

// What the tables know of one kind of maker control.
struct MakerControlKind {
  std::string name;
  BluetoothUUID trigger;                          // its discovery selects the control
  std::vector<BluetoothUUID> services;            // to discover besides the standard ones
  std::vector<BluetoothUUID> notifies;            // notifications that go to the control
  std::vector<BluetoothUUID> advertisedServices;  // mark an advertising device as a trainer
  std::function<std::unique_ptr<MakerControl>(TrainerLink&)> make;
};

}  // namespace tavik
