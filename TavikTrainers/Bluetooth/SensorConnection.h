#pragma once
// The reconnecting connection of one Bluetooth sensor (the heart-rate
// strap): it follows one device, reconnects it when it drops, and backs off
// when it does not come back.
#include <functional>
#include <optional>
#include <string>

#include "TavikTrainers/Platform/BleCentral.h"
#include "TavikTrainers/Platform/TrainerSource.h"

namespace tavik {

// How the connection connects and disconnects its device.
class SensorRadio {
 public:
  virtual ~SensorRadio() = default;
  virtual void connect(const BleDeviceID& device) = 0;
  virtual void disconnect(const BleDeviceID& device) = 0;
};

class SensorConnection {
 public:
  struct ReconnectWatch {
    int tries = 0;
    int restarts = 0;
    std::optional<double> retryAt;
    std::optional<double> connectedAt;
    double lastHeardAt = -1e9;
    bool heardSinceConnected = false;
    bool restarting = false;

    // Seconds to wait before the next attempt: none when the device had been
    // heard since it connected, else 2, 4, 8 ... up to 60, without overflow.
    double nextWait(double now);
  };

  explicit SensorConnection(std::string what) : what_(std::move(what)) {}

  const std::optional<BleDeviceID>& id() const { return id_; }
  DeviceLink link() const { return link_; }
  const std::optional<std::string>& name() const { return name_; }
  const std::string& what() const { return what_; }
  const ReconnectWatch& watch() const { return watch_; }

  SensorRadio* radio = nullptr;
  std::function<void(const std::string&)> onNote;
  std::function<double()> clock = [] { return 0.0; };
  std::function<void()> onChange;

  void connect(const BleDeviceID& device, const std::optional<std::string>& name);
  void forget();
  void radioOff();
  void connected(const BleDeviceID& device, const std::optional<std::string>& name);
  void lost(const BleDeviceID& device);
  void ready(const BleDeviceID& device);
  void heard(const BleDeviceID& device);
  // The periodic check: makes the retry that a back-off postponed.
  void check();

 private:
  bool follows(const BleDeviceID& device) const { return id_ == device && link_ != DeviceLink::idle; }
  void setLink(DeviceLink link);
  void note(const std::string& text);

  std::string what_;
  std::optional<BleDeviceID> id_;
  DeviceLink link_ = DeviceLink::idle;
  std::optional<std::string> name_;
  ReconnectWatch watch_;
};

}  // namespace tavik
