#pragma once
// Trainers that offer their GATT services over the local network: found by
// DNS-SD, listed for pairing, remembered by name, connected over TCP and
// reconnected after a drop, with one request on the wire at a time.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TavikTrainers/Codecs/DirectConnect.h"
#include "TavikTrainers/Control/TrainerControl.h"
#include "TavikTrainers/Network/SocketLink.h"
#include "TavikTrainers/Platform/KeyValueStore.h"
#include "TavikTrainers/Platform/NetworkServices.h"
#include "TavikTrainers/Control/TrainerSource.h"

namespace tavik {

class DirectConnectManager : public TrainerSource {
 public:
  struct Device {
    std::string name;
    std::vector<BluetoothUUID> services;
    NetworkEndpoint endpoint;
    bool hasFTMS() const;
    bool operator==(const Device&) const = default;
  };

  struct Environment {
    ServiceBrowserFactory makeBrowser;
    TcpConnector connect;
    Scheduler* scheduler = nullptr;
    KeyValueStore* defaults = nullptr;
    TrainerLaunchFlags flags;
    std::function<void(const std::string&)> console;
  };

  static constexpr const char* serviceType = "_wahoo-fitness-tnp._tcp";
  static constexpr const char* savedTrainerKey = "tavik.dcTrainer";
  static constexpr std::uint16_t defaultPort = 36866;
  // The services set up over the link.
  static const std::vector<BluetoothUUID>& wantedServices();

  explicit DirectConnectManager(Environment environment);
  ~DirectConnectManager() override;

  std::function<void()> onChange;
  const std::vector<Device>& devices() const { return devices_; }
  bool isBrowsing() const { return isBrowsing_; }
  bool localNetworkDenied() const { return localNetworkDenied_; }
  DeviceLink trainerLink() const override { return trainerLink_; }
  std::optional<std::string> trainerName() const override { return trainerName_; }
  TrainerControl& trainerControl() override { return trainerControl_; }
  bool hasSavedTrainer() const { return defaults_.string(savedTrainerKey).has_value(); }

  std::function<void(const BikeData&)> onBikeData;
  std::function<void(double)> onHeartRate;
  std::function<void(int)> onBikeTargetChanged;
  std::function<void(const std::string&)> onNote;

  void startBrowsing();
  void stopBrowsing();
  void connect(const Device& device);
  void connect(const std::string& host, std::uint16_t port, const std::optional<std::string>& name);
  void forgetTrainer();
  void restart() override;

 private:
  static Environment withDefaults(Environment environment);
  struct Wanted {
    std::string name;
    NetworkEndpoint endpoint;
  };
  using Done = std::function<void(const std::optional<DirectConnect::Frame>&)>;
  struct Request {
    std::uint8_t sequence;
    Bytes bytes;  // empty for a barrier
    Done done;
  };
  struct InFlight {
    std::uint8_t sequence;
    Done done;
  };

  template <class T>
  void assign(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    if (onChange) onChange();
  }
  void note(const std::string& text);
  void browserState(ServiceBrowser::State state, std::optional<int> dnsError);
  void found(const std::vector<BrowseResult>& results);
  void want(const std::string& name, const NetworkEndpoint& endpoint);

  void open();
  void close(bool forgetting);
  void dropped();
  void connectionState(TcpConnection::State state, const std::optional<std::string>& error);
  void receive();
  void handle(const DirectConnect::Frame& frame);
  void discover();
  void discoverCharacteristics(const BluetoothUUID& service);
  void subscribe(const BluetoothUUID& characteristic);
  void read(const BluetoothUUID& characteristic);
  void write(ByteView bytes, const BluetoothUUID& characteristic);
  void queue(const std::function<Bytes(std::uint8_t)>& build, Done done);
  void barrier(std::function<void()> action);
  void pump();
  void answered(const std::optional<DirectConnect::Frame>& frame);
  // Wraps a handler so that it does nothing once the manager is gone.
  Done guarded(Done done);

  Environment environment_;
  KeyValueStore& defaults_;
  std::vector<Device> devices_;
  bool isBrowsing_ = false;
  bool localNetworkDenied_ = false;
  DeviceLink trainerLink_ = DeviceLink::idle;
  std::optional<std::string> trainerName_;
  SocketLink link_;
  TrainerControl trainerControl_;
  std::unique_ptr<ServiceBrowser> browser_;
  std::unique_ptr<TcpConnection> connection_;
  DirectConnect::Framer framer_;
  std::uint8_t sequence_ = 0;
  std::deque<Request> pending_;
  std::optional<InFlight> inFlight_;
  ScheduledTask replyTimer_;
  ScheduledTask retry_;
  std::optional<Wanted> wanted_;
  std::int64_t generation_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavik
