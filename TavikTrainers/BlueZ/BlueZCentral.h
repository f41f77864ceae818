#pragma once
// The Bluetooth central over BlueZ on D-Bus. A thin adapter: it keeps a copy
// of BlueZ's objects and their properties, turns BlueZ's signals and replies
// into central events, and holds no trainer logic. Devices are named
// "00000000-0000-0000-0000-<address digits>", characteristics by their
// short keys. Events arrive from `processEvents()`, which the main loop calls
// when `eventFd()` is readable.
#include <map>
#include <memory>
#include <set>
#include <string>

#include <sdbus-c++/sdbus-c++.h>

#include "TavikTrainers/Platform/BleCentral.h"

namespace tavik {

class BlueZCentral : public BleCentral {
 public:
  BlueZCentral(std::unique_ptr<sdbus::IConnection> connection, BleCentralDelegate& delegate);
  ~BlueZCentral() override;
  static std::unique_ptr<BlueZCentral> onSystemBus(BleCentralDelegate& delegate);

  int eventFd() const;
  void processEvents();

  // BlueZ's text of a UUID as our key ("00002ad2-...-00805f9b34fb" is "2AD2"),
  // and a device address as our identifier.
  static BluetoothUUID key(const std::string& uuid);
  static BleDeviceID deviceID(const std::string& address);

  BleCentralState state() const override;
  void scan() override;
  void stopScan() override;
  std::vector<BleDeviceID> connectedDevices(const BluetoothUUID& service) override;
  bool knows(const BleDeviceID& device) override { return devicePath(device).has_value(); }
  std::optional<std::string> name(const BleDeviceID& device) override;
  void connect(const BleDeviceID& device) override;
  void cancelConnection(const BleDeviceID& device) override;
  void discoverServices(const BleDeviceID& device,
                        const std::optional<std::vector<BluetoothUUID>>& services) override;
  void discoverCharacteristics(const BleDeviceID& device, const BluetoothUUID& service) override;
  void setNotify(const BleDeviceID& device, const BleCharacteristicRef& characteristic) override;
  void read(const BleDeviceID& device, const BleCharacteristicRef& characteristic) override;
  void write(const BleDeviceID& device, const BleCharacteristicRef& characteristic, ByteView bytes,
             bool withResponse) override;

 private:
  using Properties = std::map<std::string, sdbus::Variant>;
  using Interfaces = std::map<std::string, Properties>;

  void load();
  void interfacesAdded(sdbus::Message& message);
  void interfacesRemoved(sdbus::Message& message);
  void propertiesChanged(sdbus::Message& message);
  void deviceChanged(const std::string& path, const Properties& changed);
  void reportAdvertisement(const std::string& path);
  void reportServices(const std::string& path);
  std::optional<std::string> adapterPath() const;
  std::optional<std::string> devicePath(const BleDeviceID& device) const;
  std::optional<BleDeviceID> deviceOf(const std::string& path) const;
  std::vector<std::string> children(const std::string& parent, const char* interface, const char* link) const;
  std::optional<std::string> characteristicPath(const BleDeviceID& device,
                                                const BleCharacteristicRef& ref) const;
  const sdbus::Variant* property(const std::string& path, const char* interface, const char* name) const;
  sdbus::IProxy& proxy(const std::string& path);

  std::unique_ptr<sdbus::IConnection> connection_;
  BleCentralDelegate& delegate_;
  std::map<std::string, Interfaces> objects_;
  std::map<std::string, std::unique_ptr<sdbus::IProxy>> proxies_;
  std::map<std::string, std::optional<std::vector<BluetoothUUID>>> servicesWanted_;  // by device path
  std::vector<sdbus::Slot> matches_;
  bool scanning_ = false;
  bool stateReported_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavik
