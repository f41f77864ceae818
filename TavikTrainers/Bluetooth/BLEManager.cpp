#include "TavikTrainers/Bluetooth/BLEManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "TavikTrainers/Codecs/HexBytes.h"
#include "TavikTrainers/Makers/MakerControls.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"

namespace tavik {

namespace {

constexpr std::size_t logLines = 40;
constexpr double lookWhile = 15;

std::string localTimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

bool contains(const std::vector<BluetoothUUID>& list, const BluetoothUUID& uuid) {
  return std::find(list.begin(), list.end(), uuid) != list.end();
}

bool looksLikeShifter(const std::optional<std::string>& name) {
  std::string lowered = name.value_or("");
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const char* part : {"shift", "click", "play", "ride"})
    if (lowered.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

// Connects and disconnects the strap for its reconnecting connection; does
// nothing once the manager is gone.
class BLEManager::CentralRadio : public SensorRadio {
 public:
  explicit CentralRadio(BLEManager& ble) : ble_(ble), alive_(ble.alive_) {}

  void connect(const BleDeviceID& device) override {
    if (alive_.expired() || !ble_.poweredOn() || !ble_.peripherals_.count(device)) return;
    ble_.central_->connect(device);
  }
  void disconnect(const BleDeviceID& device) override {
    if (alive_.expired() || !ble_.central_ || !ble_.peripherals_.count(device)) return;
    ble_.central_->cancelConnection(device);
  }

 private:
  BLEManager& ble_;
  std::weak_ptr<bool> alive_;
};

BLEManager::Environment BLEManager::withDefaults(Environment environment) {
  if (!environment.timeOfDay) environment.timeOfDay = localTimeOfDay;
  if (!environment.console)
    environment.console = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
  return environment;
}

bool BLEManager::Device::isTrainer() const {
  return hasFTMS || hasPower || TrainerDrivers::isTrainerName(name);
}

BLEManager::BLEManager(Environment environment)
    : environment_(withDefaults(std::move(environment))),
      defaults_(*environment_.defaults),
      radio_(*environment_.scheduler, environment_.flags.bleLog ? environment_.console : nullptr),
      trainerControl_(radio_, environment_.flags) {
  strapRadio_ = std::make_unique<CentralRadio>(*this);
  strap_.radio = strapRadio_.get();
  strap_.onNote = [this](const std::string& text) { note(text); };
  strap_.clock = [this] { return environment_.scheduler->now(); };
  strap_.onChange = [this] {
    if (onChange) onChange();
  };
  trainerControl_.onBikeData = [this](const BikeData& sample) {
    if (onBikeData) onBikeData(sample);
  };
  trainerControl_.onBikeTargetChanged = [this](int watts) {
    if (onBikeTargetChanged) onBikeTargetChanged(watts);
  };
  trainerControl_.onNote = [this](const std::string& text) { note(text); };
  radio_.onReport = [this](const TrainerEvent& event) {
    if (const auto* gear = std::get_if<TrainerEvent::Gear>(&event.value)) {
      if (onBikeGear) onBikeGear(gear->gear, gear->fromShifter);
    } else if (const auto* shift = std::get_if<TrainerEvent::Shift>(&event.value)) {
      if (onBikeShift) onBikeShift(shift->value);
    } else if (const auto* sample = std::get_if<BikeData>(&event.value)) {
      if (onBikeData) onBikeData(*sample);
    }
  };
}

BLEManager::~BLEManager() {
  *alive_ = false;
}

void BLEManager::console(const std::string& line) {
  environment_.console("[ble] " + line);
}

BLEManager::Bluetooth BLEManager::bluetooth() const {
  switch (state_) {
    case BleCentralState::unsupported:
      return Bluetooth::unsupported;
    case BleCentralState::unauthorized:
      return Bluetooth::notAllowed;
    case BleCentralState::poweredOff:
      return Bluetooth::off;
    case BleCentralState::poweredOn:
      return Bluetooth::on;
    default:
      return Bluetooth::starting;
  }
}

void BLEManager::note(const std::string& text) {
  log_.push_back(environment_.timeOfDay() + " " + text);
  while (log_.size() > logLines) log_.pop_front();
  if (onChange) onChange();
}

void BLEManager::activate() {
  if (central_) return;
  central_ = environment_.makeCentral(*this);
  radio_.central = central_.get();
}

void BLEManager::startScan() {
  activate();
  wantsScan_ = true;
  if (central_->state() != BleCentralState::poweredOn) return;
  central_->scan();
  assign(isScanning_, true);
  // One look timer per scan request, however often the scan restarts.
  if (!lookTimerSet_) {
    lookTimerSet_ = true;
    lookTimer_ = environment_.scheduler->sleep(lookWhile, [this] {
      if (isScanning_) assign(lookedAWhile_, true);
    });
  }
  for (const auto& service : {StandardGATT::ftms, StandardGATT::cyclingPower, StandardGATT::heartRate})
    for (const auto& device : central_->connectedDevices(service))
      remember(device, central_->name(device).value_or("Connected device"), 0, {service});
}

void BLEManager::stopScan() {
  wantsScan_ = false;
  if (central_) central_->stopScan();
  assign(isScanning_, false);
  lookTimer_.cancel();
  lookTimerSet_ = false;
  assign(lookedAWhile_, false);
}

void BLEManager::centralStateChanged() {
  if (!central_) return;
  assign(state_, central_->state());
  if (state_ == BleCentralState::poweredOn) {
    reconnectSaved();
    if (wantsScan_ || logging()) startScan();
    return;
  }
  assign(isScanning_, false);
  if (trainerLink_ != DeviceLink::idle) {
    trainerControl_.reset(false);
    clearTrainerTable();
    assign(trainerLink_, DeviceLink::idle);
  }
  strap_.radioOff();
  assign(meterLink_, DeviceLink::idle);
}

void BLEManager::discovered(const BleDeviceID& device, const BleAdvertisement& advertisement, int rssi) {
  std::optional<std::string> name =
      advertisement.localName ? advertisement.localName : central_->name(device);
  const std::vector<BluetoothUUID>& services = advertisement.services;
  if (logging() && logSeen_.insert(device).second) {
    std::string list = "[";
    for (std::size_t i = 0; i < services.size(); ++i)
      list += (i ? ", \"" : "\"") + services[i].uuidString + "\"";
    list += "]";
    std::optional<ByteView> maker;
    if (advertisement.manufacturerData) maker = ByteView(*advertisement.manufacturerData);
    console("seen \"" + name.value_or("?") + "\" " + device.substr(0, 8) + " rssi " + std::to_string(rssi) +
            " services " + list + " maker " + hexBytes(maker));
    if (environment_.flags.bleLogShifter && looksLikeShifter(name) && trainer_ != device) {
      console("connecting to \"" + name.value_or("?") + "\" to log it");
      logShifters_.push_back(device);
      central_->connect(device);
    }
  }
  bool fitness = contains(services, StandardGATT::ftms) || contains(services, StandardGATT::cyclingPower) ||
                 contains(services, StandardGATT::heartRate) || MakerControls::isTrainer(services);
  if (!fitness && !TrainerDrivers::isTrainerName(name) && (!showAllDevices_ || !name)) return;
  if (TrainerDrivers::isNeverConnect(name)) return;
  remember(device, name.value_or("Unknown"), rssi, services);
}

void BLEManager::remember(const BleDeviceID& device, const std::string& name, int rssi,
                          const std::vector<BluetoothUUID>& services) {
  peripherals_.insert(device);
  Device record{device,
                name,
                rssi,
                contains(services, StandardGATT::ftms),
                contains(services, StandardGATT::cyclingPower) || MakerControls::isTrainer(services),
                contains(services, StandardGATT::heartRate)};
  auto found =
      std::find_if(devices_.begin(), devices_.end(), [&](const Device& d) { return d.id == device; });
  if (found != devices_.end()) {
    record.hasFTMS = record.hasFTMS || found->hasFTMS;
    record.hasPower = record.hasPower || found->hasPower;
    record.hasHR = record.hasHR || found->hasHR;
    *found = record;
  } else {
    devices_.push_back(record);
  }
  std::stable_sort(devices_.begin(), devices_.end(), [](const Device& a, const Device& b) {
    int groupA = a.isTrainer() ? 0 : 1, groupB = b.isTrainer() ? 0 : 1;
    if (groupA != groupB) return groupA < groupB;
    return -a.rssi < -b.rssi;
  });
  if (onChange) onChange();
}

std::optional<std::string> BLEManager::knownName(const BleDeviceID& device) {
  if (auto name = central_->name(device)) return name;
  auto found =
      std::find_if(devices_.begin(), devices_.end(), [&](const Device& d) { return d.id == device; });
  if (found != devices_.end()) return found->name;
  return std::nullopt;
}

BLEManager::Role BLEManager::roleOf(const BleDeviceID& device) const {
  if (trainer_ == device) return Role::trainer;
  if (meter_ == device) return Role::meter;
  if (strap_.id() == device) return Role::strap;
  if (std::find(logShifters_.begin(), logShifters_.end(), device) != logShifters_.end()) return Role::shifter;
  return Role::none;
}

}  // namespace tavik
