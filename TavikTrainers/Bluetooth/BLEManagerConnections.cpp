// Remembered devices, connecting and forgetting, and the connection events.
#include "TavikTrainers/Bluetooth/BLEManager.h"

namespace tavik {

void BLEManager::connectTrainer(const BleDeviceID& device) {
  if (!central_ || !peripherals_.count(device)) return;
  if (trainer_ && *trainer_ != device) {
    userDisconnected_.insert(*trainer_);
    central_->cancelConnection(*trainer_);
    trainerControl_.reset(true);
    clearTrainerTable();
  }
  userDisconnected_.erase(device);
  if (meter_ == device) forgetMeter();  // one device is never both
  trainer_ = device;
  radio_.peripheral = device;
  assign(trainerName_, knownName(device));
  assign(trainerLink_, DeviceLink::connecting);
  defaults_.set(trainerKey, device);
  central_->connect(device);
  note("Connecting to " + trainerName_.value_or("bike") + "\u2026");
}

void BLEManager::connectMeter(const BleDeviceID& device) {
  if (!central_ || !peripherals_.count(device) || trainer_ == device) return;
  if (meter_ && *meter_ != device) {
    userDisconnected_.insert(*meter_);
    central_->cancelConnection(*meter_);
  }
  userDisconnected_.erase(device);
  meter_ = device;
  assign(meterName_, knownName(device));
  assign(meterLink_, DeviceLink::connecting);
  meterCrank_ = FTMS::CrankState{};
  defaults_.set(meterKey, device);
  central_->connect(device);
  note("Connecting to the power meter " + meterName_.value_or("") + "\u2026");
}

void BLEManager::connectHR(const BleDeviceID& device) {
  if (!central_ || !peripherals_.count(device)) return;
  defaults_.set(hrKey, device);
  strap_.connect(device, knownName(device));
}

void BLEManager::forgetTrainer() {
  if (trainer_) {
    userDisconnected_.insert(*trainer_);
    if (central_) central_->cancelConnection(*trainer_);
  }
  trainer_.reset();
  radio_.peripheral.reset();
  assign(trainerName_, std::optional<std::string>());
  assign(trainerLink_, DeviceLink::idle);
  trainerControl_.reset(true);
  clearTrainerTable();
  defaults_.remove(trainerKey);
}

void BLEManager::forgetMeter() {
  if (meter_) {
    userDisconnected_.insert(*meter_);
    if (central_) central_->cancelConnection(*meter_);
  }
  meter_.reset();
  assign(meterName_, std::optional<std::string>());
  assign(meterLink_, DeviceLink::idle);
  defaults_.remove(meterKey);
}

void BLEManager::forgetHR() {
  strap_.forget();
  defaults_.remove(hrKey);
}

void BLEManager::restart() {
  if (!central_ || !trainer_ || trainerLink_ == DeviceLink::idle) return;
  note("No data from the bike for a minute: reconnecting");
  central_->cancelConnection(*trainer_);
}

void BLEManager::reconnectSaved() {
  if (!central_) return;
  for (const char* key : {trainerKey, hrKey, meterKey}) {
    auto stored = defaults_.string(key);
    std::optional<BleDeviceID> id = stored ? deviceID(*stored) : std::nullopt;
    if (!id || !central_->knows(*id)) continue;
    const BleDeviceID& device = *id;
    peripherals_.insert(device);
    if (key == meterKey) {
      if (meter_ && meterLink_ != DeviceLink::idle) continue;
      meter_ = device;
      assign(meterName_, central_->name(device));
      assign(meterLink_, DeviceLink::connecting);
      central_->connect(device);
    } else if (key == trainerKey) {
      if (trainer_ && trainerLink_ != DeviceLink::idle) continue;
      trainer_ = device;
      radio_.peripheral = device;
      assign(trainerName_, central_->name(device));
      assign(trainerLink_, DeviceLink::connecting);
      central_->connect(device);
    } else {
      if (strap_.id() && strap_.link() != DeviceLink::idle) continue;
      strap_.connect(device, central_->name(device));
    }
  }
}

void BLEManager::connected(const BleDeviceID& device) {
  switch (roleOf(device)) {
    case Role::trainer:
      assign(trainerLink_, DeviceLink::connected);
      if (auto name = central_->name(device)) assign(trainerName_, name);
      note("Connected to " + trainerName_.value_or("bike"));
      startServiceDiscovery(device, Role::trainer);
      break;
    case Role::meter:
      assign(meterLink_, DeviceLink::connected);
      if (auto name = central_->name(device)) assign(meterName_, name);
      startServiceDiscovery(device, Role::meter);
      break;
    case Role::strap:
      strap_.connected(device, central_->name(device));
      startServiceDiscovery(device, Role::strap);
      break;
    case Role::shifter:
      if (logging()) console("connected to \"" + central_->name(device).value_or("?") + "\"");
      startServiceDiscovery(device, Role::shifter);
      break;
    case Role::none:
      break;
  }
}

void BLEManager::failedToConnect(const BleDeviceID& device, const std::optional<std::string>& error) {
  note("Couldn't connect: " + error.value_or("unknown"));
  if (trainer_ == device) assign(trainerLink_, DeviceLink::idle);
  if (trainer_ != device && meter_ != device) strap_.lost(device);
  if (meter_ == device) assign(meterLink_, DeviceLink::idle);
}

void BLEManager::disconnected(const BleDeviceID& device) {
  bool isTrainer = trainer_ == device, isMeter = meter_ == device;
  if (!isTrainer && !isMeter && strap_.id() == device) {
    if (poweredOn())
      strap_.lost(device);
    else
      strap_.radioOff();
    return;
  }
  bool forgotten = userDisconnected_.count(device) > 0;
  if (isTrainer) {
    trainerControl_.reset(forgotten);
    clearTrainerTable();
    assign(trainerLink_, forgotten ? DeviceLink::idle : DeviceLink::connecting);
    note(forgotten ? "Bike disconnected" : "Bike disconnected, reconnecting");
  } else if (isMeter) {
    assign(meterLink_, forgotten ? DeviceLink::idle : DeviceLink::connecting);
    meterCrank_ = FTMS::CrankState{};
  }
  if (forgotten || (!isTrainer && !isMeter)) return;
  if (poweredOn())
    central_->connect(device);
  else if (isTrainer)
    assign(trainerLink_, DeviceLink::idle);
  else
    assign(meterLink_, DeviceLink::idle);
}

}  // namespace tavik
