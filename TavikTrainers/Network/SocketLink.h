#pragma once
// The trainer link over a Direct Connect connection: writes go to the
// manager's request queue; the clock and waits are the main loop's.
#include <functional>

#include "TavikTrainers/Vocabulary/TrainerLink.h"

namespace tavik {

class SocketLink : public TrainerLink {
 public:
  SocketLink(Scheduler& scheduler, std::function<void(const std::string&)> console)
      : scheduler_(scheduler), console_(std::move(console)) {}

  std::function<void(ByteView, const BluetoothUUID&, bool)> send;
  std::function<void(const TrainerEvent&)> onReport;

  void write(ByteView bytes, const BluetoothUUID& characteristic, bool withResponse) override {
    if (send) send(bytes, characteristic, withResponse);
  }
  void report(const TrainerEvent& event) override {
    if (onReport) onReport(event);
  }
  // Console lines only when the game was started with "-tavik-blelog".
  void log(const std::function<std::string()>& text) override {
    if (console_) console_("[ble] [dc] " + text());
  }
  double now() override { return scheduler_.now(); }
  ScheduledTask sleep(double seconds, std::function<void()> then) override {
    return scheduler_.sleep(seconds, std::move(then));
  }

 private:
  Scheduler& scheduler_;
  std::function<void(const std::string&)> console_;
};

}  // namespace tavik
