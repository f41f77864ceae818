#pragma once
// The Bluetooth LE central role as the trainer links need it. Devices are
// named by a stable identifier text, GATT services and characteristics by
// `BluetoothUUID` keys (16-bit SIG numbers as four digits). Every call and
// every delegate event happens on the main thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikTrainers/Vocabulary/BluetoothUUID.h"
#include "TavikTrainers/Vocabulary/TrainerBytes.h"

namespace tavik {

// A device's identifier: canonical upper-case UUID text. Backends that know
// devices by address write it as "00000000-0000-0000-0000-<address digits>".
using BleDeviceID = std::string;

// The identifier written in a text, in canonical upper case; nothing when the
// text is no UUID.
inline std::optional<BleDeviceID> deviceID(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  BleDeviceID id(text);
  for (std::size_t i = 0; i < id.size(); ++i) {
    char& c = id[i];
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (c == '-')) return std::nullopt;
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    if (!dash && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return std::nullopt;
  }
  return id;
}

// The radio's state, numbered as the game stores and compares it.
enum class BleCentralState : int {
  unknown = 0,
  resetting = 1,
  unsupported = 2,
  unauthorized = 3,
  poweredOff = 4,
  poweredOn = 5,
};

struct BleAdvertisement {
  std::optional<std::string> localName;
  std::vector<BluetoothUUID> services;
  std::optional<Bytes> manufacturerData;
};

struct BleCharacteristic {
  BluetoothUUID uuid;
  std::uint8_t properties = 0;  // the GATT properties bits
  static constexpr std::uint8_t read = 0x02;
  static constexpr std::uint8_t notify = 0x10;
  static constexpr std::uint8_t indicate = 0x20;
};

// Where a characteristic lives on a device.
struct BleCharacteristicRef {
  BluetoothUUID service;
  BluetoothUUID characteristic;
  bool operator==(const BleCharacteristicRef&) const = default;
};

class BleCentralDelegate {
 public:
  virtual ~BleCentralDelegate() = default;
  virtual void centralStateChanged() = 0;
  virtual void discovered(const BleDeviceID& device, const BleAdvertisement& advertisement, int rssi) = 0;
  virtual void connected(const BleDeviceID& device) = 0;
  virtual void failedToConnect(const BleDeviceID& device, const std::optional<std::string>& error) = 0;
  virtual void disconnected(const BleDeviceID& device) = 0;
  virtual void servicesDiscovered(const BleDeviceID& device, const std::vector<BluetoothUUID>& services) = 0;
  virtual void characteristicsDiscovered(const BleDeviceID& device, const BluetoothUUID& service,
                                         const std::vector<BleCharacteristic>& characteristics) = 0;
  virtual void notificationStateChanged(const BleDeviceID& device, const BleCharacteristicRef& characteristic,
                                        bool notifying, const std::optional<std::string>& error) = 0;
  // A notification or a read; no value or an error is passed as absent.
  virtual void valueUpdated(const BleDeviceID& device, const BleCharacteristicRef& characteristic,
                            const std::optional<Bytes>& value) = 0;
  virtual void wroteValue(const BleDeviceID& device, const BleCharacteristicRef& characteristic,
                          const std::optional<std::string>& error) = 0;
};

class BleCentral {
 public:
  virtual ~BleCentral() = default;
  virtual BleCentralState state() const = 0;
  // Scans for every device, each reported once per scan.
  virtual void scan() = 0;
  virtual void stopScan() = 0;
  // Devices already connected to the computer that offer the service.
  virtual std::vector<BleDeviceID> connectedDevices(const BluetoothUUID& service) = 0;
  // Whether the platform still knows a device seen before, without a scan.
  virtual bool knows(const BleDeviceID& device) = 0;
  virtual std::optional<std::string> name(const BleDeviceID& device) = 0;
  // A connection request stays outstanding until it succeeds or fails.
  virtual void connect(const BleDeviceID& device) = 0;
  virtual void cancelConnection(const BleDeviceID& device) = 0;
  // All services when none are named.
  virtual void discoverServices(const BleDeviceID& device,
                                const std::optional<std::vector<BluetoothUUID>>& services) = 0;
  virtual void discoverCharacteristics(const BleDeviceID& device, const BluetoothUUID& service) = 0;
  virtual void setNotify(const BleDeviceID& device, const BleCharacteristicRef& characteristic) = 0;
  virtual void read(const BleDeviceID& device, const BleCharacteristicRef& characteristic) = 0;
  virtual void write(const BleDeviceID& device, const BleCharacteristicRef& characteristic, ByteView bytes,
                     bool withResponse) = 0;
};

}  // namespace tavik
