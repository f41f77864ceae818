#pragma once
// The control state machine of one connected trainer: chooses the control
// path (the fitness machine control point, or a maker's own control), keeps
// one control-point command in flight with a time-out, asks for control again
// when it is lost, sends ERG targets, grades and own gears, and routes every
// value the trainer notifies. All writes, clock readings and waits go through
// the link, so the same machine runs over Bluetooth, the network or a fake.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TavikTrainers/Codecs/FTMS.h"
#include "TavikTrainers/Vocabulary/MakerControl.h"
#include "TavikTrainers/Vocabulary/TrainerDriver.h"

namespace tavik {

class TrainerControl {
 public:
  struct Control {
    enum class Kind { denied, none, requesting, granted, unsupported };
    Kind kind = Kind::none;
    std::string reason;  // only for denied

    static Control denied(std::string reason) { return {Kind::denied, std::move(reason)}; }
    static Control none() { return {Kind::none, {}}; }
    static Control requesting() { return {Kind::requesting, {}}; }
    static Control granted() { return {Kind::granted, {}}; }
    static Control unsupported() { return {Kind::unsupported, {}}; }
    bool operator==(const Control&) const = default;
  };

  explicit TrainerControl(TrainerLink& link, TrainerLaunchFlags flags = {});
  ~TrainerControl();
  TrainerControl(const TrainerControl&) = delete;
  TrainerControl& operator=(const TrainerControl&) = delete;

  std::function<void(const BikeData&)> onBikeData;
  // Watts the trainer adopted by itself, not sent by us.
  std::function<void(int)> onBikeTargetChanged;
  std::function<void(const std::string&)> onNote;
  // Any observable property below changed value.
  std::function<void()> onChange;

  // Observable state.
  const Control& control() const { return control_; }
  bool hasFTMS() const { return hasFTMS_; }
  const std::optional<PowerRange>& powerRange() const { return powerRange_; }
  const std::optional<int>& lastSentTarget() const { return lastSentTarget_; }
  bool simulationUnsupported() const { return simulationUnsupported_; }
  const std::optional<std::string>& makerName() const { return makerName_; }
  double mass() const { return mass_; }
  void setMass(double kg);

  bool ergReady() const { return control_.kind == Control::Kind::granted; }
  bool hasOwnGears() const;
  bool ridingOwnGears() const { return ridingOwnGears_; }
  const std::optional<int>& ownGear() const { return ownGear_; }
  const std::optional<int>& desiredTarget() const { return desiredTarget_; }
  const std::optional<double>& desiredGrade() const { return desiredGrade_; }
  TrainerDriver* driver() const { return driver_; }
  MakerControl* maker() const { return maker_.get(); }

  // From the trainer source.
  void reset(bool forgetting);
  void servicesFound(const std::vector<BluetoothUUID>& services);
  bool driverNotifies(const BluetoothUUID& characteristic) const;
  void found(const BluetoothUUID& characteristic);
  void serviceFound(const BluetoothUUID& service);
  void notifying(const BluetoothUUID& characteristic);
  void controlPointNotifying();
  void received(ByteView bytes, const BluetoothUUID& characteristic);
  void controlPointWriteFailed(const std::string& message);

  // From the ride.
  void setTargetPower(int watts);
  // False when nothing was sent (no control, or the trainer refused grades).
  bool setSimulation(double grade);
  void rideOwnGears(int gear);
  void setOwnGear(int gear);
  void releaseControl();

 private:
  template <class T>
  void assign(T& field, T value);
  void setControl(Control control) { assign(control_, std::move(control)); }
  void note(const std::string& text);

  void take(const MakerControlKind& kind);
  void requestControl();
  void pump();
  void commandTimedOut(const Bytes& command);
  void handleResponse(const FTMS::ControlResponse& response);
  void handleRequestControlReply(std::uint8_t result);
  void handleStatus(const FTMS::StatusEvent& status);
  void enqueueTarget(int watts);
  void dropQueued(std::initializer_list<std::uint8_t> opCodes);
  bool queueHolds(std::uint8_t opCode) const;
  bool inFlightIs(std::uint8_t opCode) const;

  TrainerLink& link_;
  TrainerLaunchFlags flags_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  Control control_;
  bool hasFTMS_ = false;
  std::optional<PowerRange> powerRange_;
  std::optional<int> lastSentTarget_;
  bool simulationUnsupported_ = false;
  std::optional<std::string> makerName_;
  double mass_ = 83.0;

  std::map<std::string, std::unique_ptr<TrainerDriver>> drivers_;
  TrainerDriver* driver_ = nullptr;
  const TrainerDriverKind* driverKind_ = nullptr;
  std::unique_ptr<MakerControl> maker_;
  const MakerControlKind* makerKind_ = nullptr;

  bool hasControlPoint_ = false;
  bool hasFTMSService_ = false;
  double lastMainPowerAt_ = 0;
  std::deque<Bytes> queue_;
  std::optional<Bytes> inFlight_;
  ScheduledTask watchdog_;
  std::optional<int> desiredTarget_;
  std::optional<double> desiredGrade_;
  int controlAttempts_ = 0;
  double lastControlRequestAt_ = -1e9;
  struct SentTarget {
    int watts;
    double at;
  };
  std::vector<SentTarget> recentTargets_;
  FTMS::CrankState crank_;
  bool ridingOwnGears_ = false;
  std::optional<int> ownGear_;
  bool ownGearsWhileAway_ = false;
};

}  // namespace tavik
