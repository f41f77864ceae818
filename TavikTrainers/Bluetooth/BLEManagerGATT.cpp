// Service and characteristic set-up of connected devices, and the routing of
// their values by the sender's role.
#include "TavikTrainers/Bluetooth/BLEManager.h"
#include "TavikTrainers/Codecs/HexBytes.h"
#include "TavikTrainers/Makers/MakerControls.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"

namespace tavik {

namespace GATT = StandardGATT;

namespace {

bool isOneOf(const BluetoothUUID& uuid, std::initializer_list<BluetoothUUID> list) {
  return std::find(list.begin(), list.end(), uuid) != list.end();
}

}  // namespace

void BLEManager::startServiceDiscovery(const BleDeviceID& device, Role role) {
  std::optional<std::vector<BluetoothUUID>> services;
  switch (role) {
    case Role::trainer:
      if (logging()) break;
      services = std::vector<BluetoothUUID>{GATT::ftms, GATT::cyclingPower, GATT::heartRate};
      for (const auto* kind : TrainerDrivers::all()) services->push_back(kind->service);
      for (const auto& service : MakerControls::services()) services->push_back(service);
      break;
    case Role::strap:
      services = std::vector<BluetoothUUID>{GATT::heartRate};
      break;
    case Role::meter:
      services = std::vector<BluetoothUUID>{GATT::cyclingPower};
      break;
    default:
      break;
  }
  central_->discoverServices(device, services);
}

void BLEManager::servicesDiscovered(const BleDeviceID& device, const std::vector<BluetoothUUID>& services) {
  if (trainer_ == device) trainerControl_.servicesFound(services);
  for (const auto& service : services) central_->discoverCharacteristics(device, service);
}

void BLEManager::characteristicsDiscovered(const BleDeviceID& device, const BluetoothUUID& service,
                                           const std::vector<BleCharacteristic>& characteristics) {
  bool isTrainer = trainer_ == device;
  if (logging()) {
    std::string name = central_->name(device).value_or("?");
    for (const auto& c : characteristics) {
      console("\"" + name + "\" service " + service.uuidString + " characteristic " + c.uuid.uuidString +
              " properties " + std::to_string(c.properties));
      if (isOneOf(c.uuid, {GATT::indoorBikeData, GATT::powerMeasurement, GATT::hrMeasurement,
                           GATT::machineStatus, GATT::controlPoint}))
        continue;
      if (c.properties & (BleCharacteristic::notify | BleCharacteristic::indicate))
        central_->setNotify(device, {service, c.uuid});
      if (c.properties & BleCharacteristic::read) central_->read(device, {service, c.uuid});
    }
    if (roleOf(device) == Role::shifter) return;
  }
  for (const auto& c : characteristics) {
    BleCharacteristicRef ref{service, c.uuid};
    if (isOneOf(c.uuid,
                {GATT::indoorBikeData, GATT::powerMeasurement, GATT::hrMeasurement, GATT::machineStatus}))
      central_->setNotify(device, ref);
    else if (c.uuid == GATT::controlPoint && isTrainer)
      central_->setNotify(device, ref);
    else if (c.uuid == GATT::powerRange || c.uuid == GATT::machineFeature)
      central_->read(device, ref);
    if (!isTrainer) continue;
    radio_.characteristics[c.uuid] = ref;
    if (trainerControl_.driverNotifies(c.uuid)) central_->setNotify(device, ref);
    trainerControl_.found(c.uuid);
  }
  if (isTrainer) {
    trainerControl_.serviceFound(service);
    assign(trainerLink_, DeviceLink::ready);
  } else if (strap_.id() == device) {
    strap_.ready(device);
  } else if (meter_ == device) {
    assign(meterLink_, DeviceLink::ready);
  }
}

void BLEManager::notificationStateChanged(const BleDeviceID& device,
                                          const BleCharacteristicRef& characteristic, bool notifying,
                                          const std::optional<std::string>& error) {
  if (error) {
    note("Subscribe failed for " + characteristic.characteristic.uuidString + ": " + *error);
    return;
  }
  if (trainer_ == device && notifying) trainerControl_.notifying(characteristic.characteristic);
}

void BLEManager::valueUpdated(const BleDeviceID& device, const BleCharacteristicRef& characteristic,
                              const std::optional<Bytes>& value) {
  if (!value) return;
  const BluetoothUUID& key = characteristic.characteristic;
  if (logging() && !isOneOf(key, {GATT::indoorBikeData, GATT::powerMeasurement, GATT::hrMeasurement})) {
    std::string service = characteristic.service.uuidString.empty() ? "?" : characteristic.service.uuidString;
    console("\"" + central_->name(device).value_or("?") + "\" " + service + "/" + key.uuidString + " = " +
            hexBytes(ByteView(*value)));
  }
  Role role = roleOf(device);
  if (role == Role::shifter) return;
  if (role == Role::meter) {
    if (key != GATT::powerMeasurement) return;
    if (auto sample = FTMS::parseCyclingPower(*value, meterCrank_, radio_.now()))
      if (onMeterData) onMeterData(*sample);
    return;
  }
  // Only the current trainer feeds its control, and heart rate comes only
  // from the strap or the trainer: a replaced trainer, a strap or a stray
  // device must not move the trainer's state.
  bool fromStrap = strap_.id() == device;
  if (key == GATT::hrMeasurement) {
    if (role == Role::trainer || fromStrap) heartRateMeasured(*value, device);
  } else if (role == Role::trainer) {
    trainerControl_.received(*value, key);
  }
}

void BLEManager::wroteValue(const BleDeviceID& device, const BleCharacteristicRef& characteristic,
                            const std::optional<std::string>& error) {
  if (error && characteristic.characteristic == GATT::controlPoint && trainer_ == device)
    trainerControl_.controlPointWriteFailed(*error);
}

void BLEManager::heartRateMeasured(ByteView bytes, const std::optional<BleDeviceID>& from) {
  if (from) strap_.heard(*from);
  auto rate = FTMS::parseHeartRate(bytes);
  if (rate && *rate >= 1 && onHeartRate) onHeartRate(*rate);
}

}  // namespace tavik
