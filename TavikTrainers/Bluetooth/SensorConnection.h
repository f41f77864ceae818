#pragma once
// The reconnecting connection of one Bluetooth sensor (the heart-rate
// strap): it follows one device, reconnects it when it drops, backs off when
// it does not come back, and drops a connected device that went silent.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "TavikTrainers/Control/TrainerSource.h"
#include "TavikTrainers/Platform/BleCentral.h"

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
  // The reconnect bookkeeping; every rule takes the time as an argument.
  struct ReconnectWatch {
    enum class Action { none, reconnect, restart };

    std::int64_t tries = 0;     // failed attempts in a row without data
    std::int64_t restarts = 0;  // silence restarts in a row without data
    std::optional<double> retryAt;
    std::optional<double> connectedAt;
    double lastHeardAt = -1e9;
    bool heardSinceConnected = false;
    bool restarting = false;

    // The wait before the next attempt: none after data or a restart, else
    // 2, 4, 8 ... 60 s.
    double lost(double now);
    Action check(double now, bool riding);
    // min(20 × 2^restarts, 300) s, without overflow.
    double silenceLimit() const;
  };

  explicit SensorConnection(std::string what);

  const std::optional<BleDeviceID>& id() const { return id_; }
  DeviceLink link() const { return link_; }
  const std::optional<std::string>& name() const { return name_; }
  const std::string& what() const { return what_; }
  const ReconnectWatch& watch() const { return watch_; }

  SensorRadio* radio = nullptr;
  std::function<void(const std::string&)> onNote;
  std::function<double()> clock;
  std::function<void()> onChange;

  void connect(const BleDeviceID& device, const std::optional<std::string>& name);
  void forget();
  void radioOff();
  void connected(const BleDeviceID& device, const std::optional<std::string>& name);
  void lost(const BleDeviceID& device);
  void ready(const BleDeviceID& device);
  void heard(const BleDeviceID& device);
  // The periodic check (once a second): a due retry, or a silence restart
  // while riding.
  void check(bool riding);

 private:
  bool follows(const BleDeviceID& device) const { return id_ == device && link_ != DeviceLink::idle; }
  template <class T>
  void assign(T& field, T value) {
    if (field == value) return;
    field = std::move(value);
    if (onChange) onChange();
  }
  void note(const std::string& text);

  std::string what_;
  std::optional<BleDeviceID> id_;
  DeviceLink link_ = DeviceLink::idle;
  std::optional<std::string> name_;
  ReconnectWatch watch_;
};

}  // namespace tavik
