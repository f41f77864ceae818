#pragma once
// A Bluetooth central with no radio: tests set its state and its devices,
// read back what the manager asked of it, and play the platform's events.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TavikTrainers/Platform/BleCentral.h"

namespace tavik::testing {

class SimulatedCentral : public BleCentral {
 public:
  explicit SimulatedCentral(BleCentralDelegate& delegate) : delegate(delegate) {}

  BleCentralState state() const override { return currentState; }
  void scan() override { calls.push_back("scan"); }
  void stopScan() override { calls.push_back("stopScan"); }
  std::vector<BleDeviceID> connectedDevices(const BluetoothUUID& service) override {
    auto found = systemConnected.find(service);
    return found == systemConnected.end() ? std::vector<BleDeviceID>{} : found->second;
  }
  bool knows(const BleDeviceID& device) override { return known.count(device) > 0; }
  std::optional<std::string> name(const BleDeviceID& device) override {
    auto found = names.find(device);
    if (found == names.end()) return std::nullopt;
    return found->second;
  }
  void connect(const BleDeviceID& device) override { calls.push_back("connect " + device); }
  void cancelConnection(const BleDeviceID& device) override { calls.push_back("cancel " + device); }
  void discoverServices(const BleDeviceID& device,
                        const std::optional<std::vector<BluetoothUUID>>& services) override {
    std::string call = "services " + device;
    if (!services)
      call += " all";
    else
      for (const auto& s : *services) call += " " + s.uuidString;
    calls.push_back(call);
  }
  void discoverCharacteristics(const BleDeviceID& device, const BluetoothUUID& service) override {
    calls.push_back("characteristics " + device + " " + service.uuidString);
  }
  void setNotify(const BleDeviceID& device, const BleCharacteristicRef& c) override {
    calls.push_back("notify " + device + " " + c.characteristic.uuidString);
  }
  void read(const BleDeviceID& device, const BleCharacteristicRef& c) override {
    calls.push_back("read " + device + " " + c.characteristic.uuidString);
  }
  void write(const BleDeviceID& device, const BleCharacteristicRef& c, ByteView bytes,
             bool withResponse) override {
    writes.push_back({device, c, Bytes(bytes.begin(), bytes.end()), withResponse});
  }

  // Sets the radio's state and reports it.
  void power(BleCentralState state) {
    currentState = state;
    delegate.centralStateChanged();
  }
  std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }

  struct Write {
    BleDeviceID device;
    BleCharacteristicRef characteristic;
    Bytes bytes;
    bool withResponse;
  };

  BleCentralDelegate& delegate;
  BleCentralState currentState = BleCentralState::unknown;
  std::map<BluetoothUUID, std::vector<BleDeviceID>> systemConnected;
  std::set<BleDeviceID> known;
  std::map<BleDeviceID, std::string> names;
  std::vector<std::string> calls;
  std::vector<Write> writes;
};

}  // namespace tavik::testing
