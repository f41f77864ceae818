#pragma once
// Finds shifter controllers over Bluetooth LE and on the local network,
// connects the ones the rider picks (at most two), keeps them connected,
// remembers them, and hands every shift on.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikTrainers/Platform/BleCentral.h"
#include "TavikTrainers/Platform/KeyValueStore.h"
#include "TavikTrainers/Platform/NetworkServices.h"
#include "TavikTrainers/Shifters/ShiftReader.h"
#include "TavikTrainers/Shifters/ShifterProtocols.h"
#include "TavikTrainers/Vocabulary/Scheduler.h"

namespace tavik {

class ShifterManager : public BleCentralDelegate {
 public:
  struct Device {
    std::string id;  // a Bluetooth identifier, or "net:" + the service name
    std::string name;
    ShifterKind kind = ShifterKind::zwiftClick;
    bool onNetwork = false;
    bool operator==(const Device&) const = default;
  };
  enum class Link { connecting, ready, quiet };

  struct Environment {
    std::function<std::unique_ptr<BleCentral>(BleCentralDelegate&)> makeCentral;
    ServiceBrowserFactory makeBrowser;
    TcpConnector connect;
    Scheduler* scheduler = nullptr;
    KeyValueStore* defaults = nullptr;
  };
  static constexpr const char* savedKey = "tavik.shifters";

  explicit ShifterManager(Environment environment);
  ~ShifterManager() override;

  std::function<void()> onChange;
  std::function<void(int)> onShift;
  std::function<void(const std::string&)> onNote;

  const std::vector<Device>& devices() const { return devices_; }
  const std::map<std::string, Link>& connected() const { return connected_; }
  const std::map<std::string, std::string>& names() const { return names_; }
  const std::map<std::string, ShifterKind>& kinds() const { return kinds_; }
  bool isScanning() const { return isScanning_; }
  bool hasSaved() const { return !remembered().empty(); }
  // The remembered ids, oldest first.
  std::vector<std::string> remembered() const;

  void activate();
  void startScan();
  void stopScan();
  void connect(const Device& device);
  void forget(const std::string& id);

  // Bluetooth events.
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
  void wroteValue(const BleDeviceID&, const BleCharacteristicRef&,
                  const std::optional<std::string>&) override {}

 private:
  static bool onNetwork(const std::string& id) { return id.starts_with("net:"); }
  template <class T>
  void assign(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    if (onChange) onChange();
  }
  void setLink(const std::string& id, Link link);
  void dropLink(const std::string& id);
  void remember(std::vector<std::string> ids);
  bool isRemembered(const std::string& id) const;
  bool poweredOn() const { return central_ && central_->state() == BleCentralState::poweredOn; }
  void note(const std::string& text);
  void startBrowser();
  void found(const std::vector<BrowseResult>& results);
  void open(const std::string& id);
  void openSocket(const std::string& id);
  void socketState(std::string id, TcpConnection* connection, TcpConnection::State state);
  void receive(const std::string& id, TcpConnection* connection);
  void retry(const std::string& id);
  void watchSilence(const std::string& id);
  void report(const std::string& id, int count);
  void scanNow();

  Environment environment_;
  KeyValueStore& defaults_;
  std::vector<Device> devices_;
  std::map<std::string, Link> connected_;
  std::map<std::string, std::string> names_;
  std::map<std::string, ShifterKind> kinds_;
  bool isScanning_ = false;
  std::unique_ptr<BleCentral> central_;
  std::set<std::string> peripherals_;
  std::map<std::string, ShiftReader> readers_;
  bool wantsScan_ = false;
  std::set<std::string> heardFrom_;
  std::unique_ptr<ServiceBrowser> browser_;
  std::map<std::string, NetworkEndpoint> endpoints_;
  std::map<std::string, std::unique_ptr<TcpConnection>> sockets_;
  std::map<std::pair<std::string, BluetoothUUID>, std::set<BluetoothUUID>> characteristics_;
  std::map<std::string, ScheduledTask> watches_;
  std::map<std::string, ScheduledTask> retries_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavik
