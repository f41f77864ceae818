#pragma once
// The game's one Bluetooth LE central: finds trainers, power meters and
// heart-rate straps, lists them for pairing, holds the links to the rider's
// trainer, meter and strap, remembers them, and routes their values.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikTrainers/Bluetooth/PeripheralLink.h"
#include "TavikTrainers/Bluetooth/SensorConnection.h"
#include "TavikTrainers/Control/TrainerControl.h"
#include "TavikTrainers/Platform/BleCentral.h"
#include "TavikTrainers/Platform/KeyValueStore.h"
#include "TavikTrainers/Control/TrainerSource.h"
#include "TavikTrainers/Vocabulary/TrainerLaunchFlags.h"

namespace tavik {

class BLEManager : public TrainerSource, public BleCentralDelegate {
 public:
  using Link = DeviceLink;
  enum class Bluetooth { starting, on, off, notAllowed, unsupported };

  // A row of the pairing lists.
  struct Device {
    BleDeviceID id;
    std::string name;
    int rssi = 0;  // 0 for a device already connected to the computer
    bool hasFTMS = false;
    bool hasPower = false;  // cycling power, or a maker's trainer service
    bool hasHR = false;
    bool isTrainer() const;
    bool operator==(const Device&) const = default;
  };

  // What the manager needs of its surroundings.
  struct Environment {
    std::function<std::unique_ptr<BleCentral>(BleCentralDelegate&)> makeCentral;
    Scheduler* scheduler = nullptr;
    KeyValueStore* defaults = nullptr;
    TrainerLaunchFlags flags;
    // The local time as "HH:mm:ss" for the device log.
    std::function<std::string()> timeOfDay;
    // Where "[ble] " diagnostics go (standard output).
    std::function<void(const std::string&)> console;
  };

  explicit BLEManager(Environment environment);
  ~BLEManager() override;

  // Observable state; `onChange` hears every real change.
  std::function<void()> onChange;
  BleCentralState state() const { return state_; }
  Bluetooth bluetooth() const;
  bool isScanning() const { return isScanning_; }
  bool lookedAWhile() const { return lookedAWhile_; }
  const std::vector<Device>& devices() const { return devices_; }
  bool showAllDevices() const { return showAllDevices_; }
  void setShowAllDevices(bool show) { assign(showAllDevices_, show); }
  DeviceLink trainerLink() const override { return trainerLink_; }
  std::optional<std::string> trainerName() const override { return trainerName_; }
  DeviceLink meterLink() const { return meterLink_; }
  const std::optional<std::string>& meterName() const { return meterName_; }
  const std::deque<std::string>& log() const { return log_; }

  const std::optional<BleDeviceID>& trainerID() const { return trainer_; }
  const std::optional<BleDeviceID>& meterID() const { return meter_; }
  bool meterReady() const { return meterLink_ == DeviceLink::ready; }
  const SensorConnection& strap() const { return strap_; }
  SensorConnection& strap() { return strap_; }
  bool hrReady() const { return strap_.link() == DeviceLink::ready; }
  bool hasSavedTrainer() const { return defaults_.string(trainerKey).has_value(); }
  bool hasSavedHR() const { return defaults_.string(hrKey).has_value(); }
  bool hasSavedMeter() const { return defaults_.string(meterKey).has_value(); }
  TrainerControl& trainerControl() override { return trainerControl_; }
  const PeripheralLink& radio() const { return radio_; }
  bool wantsScan() const { return wantsScan_; }
  const std::set<BleDeviceID>& userDisconnected() const { return userDisconnected_; }
  const std::vector<BleDeviceID>& logShifters() const { return logShifters_; }

  // Callbacks the trainer hub fills.
  std::function<void(const BikeData&)> onBikeData;
  std::function<void(double)> onHeartRate;
  std::function<void(int)> onBikeTargetChanged;
  std::function<void(int, bool)> onBikeGear;
  std::function<void(int)> onBikeShift;
  std::function<void(const BikeData&)> onMeterData;

  void note(const std::string& text);
  void activate();
  void startScan();
  void stopScan();

  void connectTrainer(const BleDeviceID& device);
  void connectMeter(const BleDeviceID& device);
  void connectHR(const BleDeviceID& device);
  void forgetTrainer();
  void forgetMeter();
  void forgetHR();
  void restart() override;

  // Central events.
  void centralStateChanged() override;
  void discovered(const BleDeviceID& device, const BleAdvertisement& advertisement, int rssi) override;
  void connected(const BleDeviceID& device) override;
  void failedToConnect(const BleDeviceID& device, const std::optional<std::string>& error) override;
  void disconnected(const BleDeviceID& device) override;
  void servicesDiscovered(const BleDeviceID& device, const std::vector<BluetoothUUID>& services) override;
  void characteristicsDiscovered(const BleDeviceID& device, const BluetoothUUID& service,
                                 const std::vector<BleCharacteristic>& characteristics) override;
  void notificationStateChanged(const BleDeviceID& device, const BleCharacteristicRef& characteristic,
                                bool notifying, const std::optional<std::string>& error) override;
  void valueUpdated(const BleDeviceID& device, const BleCharacteristicRef& characteristic,
                    const std::optional<Bytes>& value) override;
  void wroteValue(const BleDeviceID& device, const BleCharacteristicRef& characteristic,
                  const std::optional<std::string>& error) override;

  void heartRateMeasured(ByteView bytes, const std::optional<BleDeviceID>& from);

  static constexpr const char* trainerKey = "tavik.trainerID";
  static constexpr const char* hrKey = "tavik.hrID";
  static constexpr const char* meterKey = "tavik.meterID";

 private:
  static Environment withDefaults(Environment environment);
  class CentralRadio;
  enum class Role { none, trainer, meter, strap, shifter };

  // Observers hear an assignment only when it changes the value.
  template <class T>
  void assign(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    if (onChange) onChange();
  }
  void console(const std::string& line);
  bool logging() const { return environment_.flags.bleLog; }
  bool poweredOn() const { return central_ && central_->state() == BleCentralState::poweredOn; }
  Role roleOf(const BleDeviceID& device) const;
  void remember(const BleDeviceID& device, const std::string& name, int rssi,
                const std::vector<BluetoothUUID>& services);
  std::optional<std::string> knownName(const BleDeviceID& device);
  void reconnectSaved();
  void startServiceDiscovery(const BleDeviceID& device, Role role);
  void clearTrainerTable() { radio_.characteristics.clear(); }

  Environment environment_;
  KeyValueStore& defaults_;
  BleCentralState state_ = BleCentralState::unknown;
  bool isScanning_ = false;
  bool lookedAWhile_ = false;
  ScheduledTask lookTimer_;
  bool lookTimerSet_ = false;
  std::vector<Device> devices_;
  bool showAllDevices_ = false;
  DeviceLink trainerLink_ = DeviceLink::idle;
  std::optional<std::string> trainerName_;
  SensorConnection strap_{"heart-rate strap"};
  DeviceLink meterLink_ = DeviceLink::idle;
  std::optional<std::string> meterName_;
  std::deque<std::string> log_;
  std::optional<BleDeviceID> meter_;
  FTMS::CrankState meterCrank_;
  PeripheralLink radio_;
  TrainerControl trainerControl_;
  std::unique_ptr<BleCentral> central_;
  std::set<BleDeviceID> peripherals_;
  std::optional<BleDeviceID> trainer_;
  std::set<BleDeviceID> logSeen_;
  std::vector<BleDeviceID> logShifters_;
  bool wantsScan_ = false;
  std::set<BleDeviceID> userDisconnected_;
  std::unique_ptr<CentralRadio> strapRadio_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavik
