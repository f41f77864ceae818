#include "TavikTrainers/Control/TrainerControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "TavikTrainers/Codecs/HexBytes.h"
#include "TavikTrainers/Makers/MakerControls.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"

namespace tavik {

namespace {

constexpr std::uint8_t requestControlCode = 0x00;
constexpr std::uint8_t resetCode = 0x01;
constexpr std::uint8_t targetPowerCode = 0x05;
constexpr std::uint8_t simulationCode = 0x11;
constexpr std::uint8_t successCode = 0x01;
constexpr std::uint8_t notPermittedCode = 0x05;

constexpr double commandTimeout = 2.5;
constexpr double askAgainAfter = 15;
constexpr double echoWindow = 4;
constexpr double standInPowerAfter = 3;

// How a refusal reads: the reason kept in `denied`, the text after "Bike
// refused control: " and the text after "Target power: " or "Simulation mode: ".
struct ResultTexts {
  const char* reason;
  const char* refusal;
  const char* other;
};

ResultTexts resultTexts(std::uint8_t code) {
  switch (code) {
    case 0x02:
      return {"not supported", "not supported", "not supported"};
    case 0x03:
      return {"invalid parameter", "invalid parameter", "invalid parameter"};
    case 0x04:
      return {"failed", "failed", "failed"};
    case 0x05:
      return {"control not permitted", "control not permitted", "control not permitted"};
    default:
      return {"refused", "unknown", "error"};
  }
}

std::uint8_t firstByte(const Bytes& command) {
  return command.empty() ? 0 : command[0];
}

}  // namespace

TrainerControl::TrainerControl(TrainerLink& link, TrainerLaunchFlags flags) : link_(link), flags_(flags) {}

TrainerControl::~TrainerControl() = default;

template <class T>
void TrainerControl::assign(T& field, T value) {
  if (field == value) return;
  field = std::move(value);
  if (onChange) onChange();
}

void TrainerControl::note(const std::string& text) {
  if (onNote) onNote(text);
}

void TrainerControl::setMass(double kg) {
  assign(mass_, kg);
  if (maker_) maker_->setMass(kg);
}

bool TrainerControl::hasOwnGears() const {
  return (driver_ && driver_->hasOwnGears()) || ownGearsWhileAway_;
}

// Discovery.

void TrainerControl::servicesFound(const std::vector<BluetoothUUID>& services) {
  hasFTMSService_ = std::find(services.begin(), services.end(), StandardGATT::ftms) != services.end();
  const TrainerDriverKind* kind = TrainerDrivers::driver(services);
  if (!kind) {
    ownGearsWhileAway_ = false;
    ridingOwnGears_ = false;
    return;
  }
  auto& instance = drivers_[kind->name];
  if (!instance) instance = kind->make(link_, flags_);
  driver_ = instance.get();
  driverKind_ = kind;
}

bool TrainerControl::driverNotifies(const BluetoothUUID& characteristic) const {
  auto lists = [&](const std::vector<BluetoothUUID>& notifies) {
    return std::find(notifies.begin(), notifies.end(), characteristic) != notifies.end();
  };
  if (driverKind_ && lists(driverKind_->notifies)) return true;
  if (hasFTMSService_) return false;
  const auto& kinds = MakerControls::all();
  return std::any_of(kinds.begin(), kinds.end(),
                     [&](const MakerControlKind* kind) { return lists(kind->notifies); });
}

void TrainerControl::found(const BluetoothUUID& characteristic) {
  if (characteristic == StandardGATT::controlPoint) hasControlPoint_ = true;
  if (driver_) driver_->found(characteristic);
  if (hasFTMSService_ || maker_) return;
  if (const MakerControlKind* kind = MakerControls::control(characteristic)) take(*kind);
}

void TrainerControl::serviceFound(const BluetoothUUID& service) {
  if (service == StandardGATT::ftms) {
    assign(hasFTMS_, true);
    if (!hasControlPoint_) setControl(Control::unsupported());
  }
  if (driverKind_ && driverKind_->service == service) ownGearsWhileAway_ = false;
}

void TrainerControl::notifying(const BluetoothUUID& characteristic) {
  if (characteristic == StandardGATT::controlPoint) controlPointNotifying();
  if (maker_) maker_->notifying(characteristic);
}

void TrainerControl::controlPointNotifying() {
  controlAttempts_ = 0;
  bool takesControlAtConnect = !driverKind_ || driverKind_->takesFTMSControlAtConnect;
  if (takesControlAtConnect && !ridingOwnGears_)
    requestControl();
  else if (desiredTarget_)
    requestControl();
}

// A maker's own control.

void TrainerControl::take(const MakerControlKind& kind) {
  auto maker = kind.make(link_);
  maker->setMass(mass_);
  std::weak_ptr<bool> alive = alive_;
  MakerControlEvents events;
  events.ready = [this, alive] {
    if (alive.expired()) return;
    setControl(Control::granted());
    note("ERG control granted (the trainer's own control)");
    if (desiredTarget_)
      maker_->setTargetPower(*desiredTarget_);
    else if (desiredGrade_)
      maker_->setSimulation(*desiredGrade_);
  };
  events.refused = [this, alive](const std::string& reason) {
    if (alive.expired()) return;
    setControl(Control::denied(reason));
    lastControlRequestAt_ = link_.now();
    note("The trainer's own control: " + reason);
  };
  events.data = [this, alive](const BikeData& sample) {
    if (alive.expired()) return;
    if (sample.power) lastMainPowerAt_ = link_.now();
    if (onBikeData) onBikeData(sample);
  };
  events.sentTarget = [this, alive](int watts) {
    if (!alive.expired()) assign(lastSentTarget_, std::optional<int>(watts));
  };
  events.note = [this, alive](const std::string& text) {
    if (!alive.expired()) note(text);
  };
  maker->setEvents(std::move(events));
  maker_ = std::move(maker);
  makerKind_ = &kind;
  assign(makerName_, std::optional<std::string>(kind.name));
  setControl(Control::requesting());
  note("No FTMS: using the trainer's own control");
  maker_->start();
}

// The control point.

void TrainerControl::requestControl() {
  if (!hasControlPoint_) return;
  setControl(Control::requesting());
  ++controlAttempts_;
  lastControlRequestAt_ = link_.now();
  dropQueued({requestControlCode});
  queue_.push_front(FTMS::requestControl);
  pump();
}

void TrainerControl::pump() {
  if (inFlight_ || !hasControlPoint_ || queue_.empty()) return;
  Bytes command = std::move(queue_.front());
  queue_.pop_front();
  inFlight_ = command;
  double now = link_.now();
  if (firstByte(command) == targetPowerCode && command.size() > 2) {
    std::erase_if(recentTargets_, [&](const SentTarget& sent) { return now - sent.at > echoWindow; });
    recentTargets_.push_back({*readS16LE(command, 1), now});
  }
  // Armed before the write, so a link that fails the write at once finds the
  // time-out to cancel.
  watchdog_ = link_.sleep(commandTimeout, [this, command] { commandTimedOut(command); });
  link_.write(command, StandardGATT::controlPoint, true);
}

void TrainerControl::commandTimedOut(const Bytes& command) {
  if (inFlight_ != command) return;
  inFlight_.reset();
  note("No reply to command 0x" + hexByte(firstByte(command)));
  if (firstByte(command) == requestControlCode) {
    if (ridingOwnGears_)
      setControl(Control::none());
    else if (controlAttempts_ > 3)
      setControl(Control::denied("No reply from the bike"));
    else
      requestControl();
  }
  pump();
}

void TrainerControl::controlPointWriteFailed(const std::string& message) {
  note("Write failed: " + message);
  inFlight_.reset();
  watchdog_.cancel();
  if (control_.kind == Control::Kind::requesting) setControl(Control::denied(message));
  pump();
}

void TrainerControl::handleResponse(const FTMS::ControlResponse& response) {
  if (!inFlight_ || firstByte(*inFlight_) != response.requestOpCode || inFlight_->empty()) {
    note("Unexpected reply for 0x" + hexByte(response.requestOpCode));
    return;
  }
  Bytes command = *std::exchange(inFlight_, std::nullopt);
  watchdog_.cancel();
  std::uint8_t result = response.resultCode;
  switch (response.requestOpCode) {
    case requestControlCode:
      handleRequestControlReply(result);
      break;
    case resetCode:
      if (!queueHolds(requestControlCode)) setControl(Control::none());
      break;
    case targetPowerCode:
      if (result == successCode) {
        if (command.size() >= 3) assign(lastSentTarget_, std::optional<int>(*readS16LE(command, 1)));
      } else if (result == notPermittedCode) {
        note("Control lost, asking again");
        setControl(Control::none());
        requestControl();
      } else {
        note(std::string("Target power: ") + resultTexts(result).other);
      }
      break;
    case simulationCode:
      if (result == successCode) break;
      if (result == notPermittedCode) {
        setControl(Control::none());
        requestControl();
      } else {
        note(std::string("Simulation mode: ") + resultTexts(result).other);
        assign(simulationUnsupported_, true);
        desiredGrade_.reset();
      }
      break;
    default:
      break;
  }
  pump();
}

void TrainerControl::handleRequestControlReply(std::uint8_t result) {
  if (result != successCode) {
    ResultTexts texts = resultTexts(result);
    setControl(Control::denied(texts.reason));
    note(std::string("Bike refused control: ") + texts.refusal);
    return;
  }
  controlAttempts_ = 0;
  if (ridingOwnGears_) {
    // The rider switched to the trainer's own gears while we asked: give the
    // control straight back.
    setControl(Control::none());
    note("Control granted after the switch to GEARS: handed back");
    queue_.push_back(FTMS::reset);
    pump();
    if (ownGear_ && driver_) driver_->rideOwnGears(*ownGear_, true);
    return;
  }
  setControl(Control::granted());
  note("ERG control granted");
  queue_.push_back(FTMS::start);
  pump();
  if (desiredTarget_)
    enqueueTarget(*desiredTarget_);
  else if (desiredGrade_)
    setSimulation(*desiredGrade_);
}

void TrainerControl::handleStatus(const FTMS::StatusEvent& status) {
  if (std::holds_alternative<FTMS::StatusEvent::Reset>(status.value)) {
    setControl(Control::none());
    if (desiredTarget_) requestControl();
  } else if (std::holds_alternative<FTMS::StatusEvent::ControlLost>(status.value)) {
    note("Bike says another app took control");
    setControl(Control::none());
    if (desiredTarget_) requestControl();
  } else if (const auto* target = std::get_if<FTMS::StatusEvent::TargetPower>(&status.value)) {
    double now = link_.now();
    int watts = target->watts;
    bool echo = std::any_of(recentTargets_.begin(), recentTargets_.end(), [&](const SentTarget& sent) {
      return now - sent.at < echoWindow && std::abs(sent.watts - watts) < 5;
    });
    if (lastSentTarget_ && !echo && std::abs(watts - *lastSentTarget_) >= 5) {
      assign(lastSentTarget_, std::optional<int>(watts));
      desiredTarget_ = watts;
      if (onBikeTargetChanged) onBikeTargetChanged(watts);
    }
  }
}

void TrainerControl::received(ByteView bytes, const BluetoothUUID& characteristic) {
  double now = link_.now();
  if (characteristic == StandardGATT::indoorBikeData) {
    if (auto sample = FTMS::parseIndoorBikeData(bytes)) {
      if (sample->power) lastMainPowerAt_ = now;
      if (onBikeData) onBikeData(*sample);
    }
  } else if (characteristic == StandardGATT::powerMeasurement) {
    // Cycling power stands in only while indoor bike data brings no power.
    if (now - lastMainPowerAt_ <= standInPowerAfter) return;
    if (auto sample = FTMS::parseCyclingPower(bytes, crank_, now))
      if (onBikeData) onBikeData(*sample);
  } else if (characteristic == StandardGATT::controlPoint) {
    if (auto response = FTMS::parseControlResponse(bytes)) handleResponse(*response);
  } else if (characteristic == StandardGATT::machineStatus) {
    if (auto status = FTMS::parseStatus(bytes)) handleStatus(*status);
  } else if (characteristic == StandardGATT::powerRange) {
    assign(powerRange_, FTMS::parsePowerRange(bytes));
    if (powerRange_)
      note("Power range " + std::to_string(powerRange_->lower) + "\u2013" +
           std::to_string(powerRange_->upper) + " W");
  } else {
    auto lists = [&](const std::vector<BluetoothUUID>& notifies) {
      return std::find(notifies.begin(), notifies.end(), characteristic) != notifies.end();
    };
    if (driver_ && lists(driverKind_->notifies)) driver_->received(bytes, characteristic);
    if (maker_ && lists(makerKind_->notifies)) maker_->received(bytes, characteristic);
  }
}

// Ride requests.

void TrainerControl::enqueueTarget(int watts) {
  dropQueued({targetPowerCode});
  queue_.push_back(FTMS::setTargetPower(watts));
  pump();
}

void TrainerControl::setTargetPower(int watts) {
  if (powerRange_) watts = powerRange_->clamp(watts);
  if (ridingOwnGears_) {
    ridingOwnGears_ = false;
    if (driver_) driver_->leaveOwnGears();
  }
  desiredTarget_ = watts;
  desiredGrade_.reset();
  bool askAgain = link_.now() - lastControlRequestAt_ > askAgainAfter;
  using Kind = Control::Kind;
  if (maker_) {
    if (control_.kind == Kind::granted) {
      maker_->setTargetPower(watts);
    } else if (control_.kind == Kind::denied && askAgain) {
      setControl(Control::requesting());
      maker_->retry();
    }
    return;
  }
  if (control_.kind == Kind::none && hasControlPoint_)
    requestControl();
  else if (control_.kind == Kind::granted)
    enqueueTarget(watts);
  else if (control_.kind == Kind::denied && hasControlPoint_ && askAgain)
    requestControl();
}

bool TrainerControl::setSimulation(double grade) {
  if (control_.kind != Control::Kind::granted || simulationUnsupported_) return false;
  // A grade that is not a number is a flat road.
  if (std::isnan(grade)) grade = 0;
  if (ridingOwnGears_) {
    ridingOwnGears_ = false;
    if (driver_) driver_->leaveOwnGears();
  }
  desiredTarget_.reset();
  desiredGrade_ = grade;
  if (maker_) return maker_->setSimulation(grade);
  dropQueued({targetPowerCode, simulationCode});
  queue_.push_back(FTMS::setSimulation(grade));
  pump();
  return true;
}

void TrainerControl::rideOwnGears(int gear) {
  desiredTarget_.reset();
  desiredGrade_.reset();
  ridingOwnGears_ = true;
  ownGear_ = gear;
  dropQueued({targetPowerCode, simulationCode, requestControlCode});
  assign(lastSentTarget_, std::optional<int>());
  bool wasGranted = control_.kind == Control::Kind::granted;
  bool resetPending = inFlightIs(resetCode) || queueHolds(resetCode);
  if (wasGranted) {
    queue_.push_back(FTMS::reset);
    pump();
    setControl(Control::none());
  } else if (control_.kind == Control::Kind::requesting && !inFlightIs(requestControlCode)) {
    setControl(Control::none());
  }
  if (driver_) driver_->rideOwnGears(gear, wasGranted || resetPending);
}

void TrainerControl::setOwnGear(int gear) {
  ownGear_ = gear;
  if (driver_) driver_->setGear(gear);
}

void TrainerControl::releaseControl() {
  desiredTarget_.reset();
  desiredGrade_.reset();
  if (maker_) {
    maker_->release();
    assign(lastSentTarget_, std::optional<int>());
    return;
  }
  if (!hasControlPoint_ || control_.kind != Control::Kind::granted) return;
  queue_.assign(1, FTMS::reset);
  pump();
  setControl(Control::none());
  assign(lastSentTarget_, std::optional<int>());
}

void TrainerControl::reset(bool forgetting) {
  if (forgetting) {
    ridingOwnGears_ = false;
    ownGear_.reset();
    ownGearsWhileAway_ = false;
  } else {
    ownGearsWhileAway_ = (driver_ && driver_->hasOwnGears()) || ownGearsWhileAway_;
  }
  hasControlPoint_ = false;
  hasFTMSService_ = false;
  if (driver_) driver_->disconnected();
  driver_ = nullptr;
  driverKind_ = nullptr;
  if (maker_) maker_->disconnected();
  maker_.reset();
  makerKind_ = nullptr;
  assign(makerName_, std::optional<std::string>());
  queue_.clear();
  inFlight_.reset();
  watchdog_.cancel();
  setControl(Control::none());
  assign(hasFTMS_, false);
  assign(powerRange_, std::optional<PowerRange>());
  assign(lastSentTarget_, std::optional<int>());
  controlAttempts_ = 0;
  assign(simulationUnsupported_, false);
  desiredGrade_.reset();
  recentTargets_.clear();
  crank_ = FTMS::CrankState{};
  lastMainPowerAt_ = 0;
}

void TrainerControl::dropQueued(std::initializer_list<std::uint8_t> opCodes) {
  std::erase_if(queue_, [&](const Bytes& command) {
    return std::find(opCodes.begin(), opCodes.end(), firstByte(command)) != opCodes.end();
  });
}

bool TrainerControl::queueHolds(std::uint8_t opCode) const {
  return std::any_of(queue_.begin(), queue_.end(),
                     [&](const Bytes& command) { return firstByte(command) == opCode; });
}

bool TrainerControl::inFlightIs(std::uint8_t opCode) const {
  return inFlight_ && firstByte(*inFlight_) == opCode;
}

}  // namespace tavik
