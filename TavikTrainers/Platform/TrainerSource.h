#pragma once
// What the trainer hub asks of a trainer source (Bluetooth or the network).
#include <optional>
#include <string>

namespace tavik {

class TrainerControl;

// The link state of a trainer or sensor.
enum class DeviceLink {
  idle,        // no link wanted, or given up
  connecting,  // a connection request is outstanding
  connected,   // connected, set-up not finished
  ready,       // services and subscriptions set up
};

class TrainerSource {
 public:
  virtual ~TrainerSource() = default;
  virtual TrainerControl& trainerControl() = 0;
  virtual DeviceLink trainerLink() const = 0;
  virtual std::optional<std::string> trainerName() const = 0;
  virtual void restart() = 0;
};

}  // namespace tavik
