#pragma once
// The trainer link over Bluetooth: writes go to the characteristics that
// set-up recorded; the clock and waits are the main loop's.
#include <functional>
#include <map>
#include <optional>

#include "TavikTrainers/Platform/BleCentral.h"
#include "TavikTrainers/Vocabulary/TrainerLink.h"

namespace tavik {

class PeripheralLink : public TrainerLink {
 public:
  PeripheralLink(Scheduler& scheduler, std::function<void(const std::string&)> console)
      : scheduler_(scheduler), console_(std::move(console)) {}

  // The trainer and the central it is reached through; none while no trainer is set.
  std::optional<BleDeviceID> peripheral;
  BleCentral* central = nullptr;
  std::map<BluetoothUUID, BleCharacteristicRef> characteristics;
  std::function<void(const TrainerEvent&)> onReport;

  void write(ByteView bytes, const BluetoothUUID& characteristic, bool withResponse) override;
  void report(const TrainerEvent& event) override {
    if (onReport) onReport(event);
  }
  // Console lines only when the game was started with "-tavik-blelog".
  void log(const std::function<std::string()>& text) override {
    if (console_) console_("[ble] " + text());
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
