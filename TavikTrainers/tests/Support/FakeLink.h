#pragma once
// A trainer link that records what protocols send, on a manual clock.
#include <string>
#include <vector>

#include "TavikTrainers/Vocabulary/TrainerLink.h"
#include "TavikTrainers/tests/Support/ManualScheduler.h"

namespace tavik::testing {

struct Written {
  Bytes bytes;
  BluetoothUUID characteristic;
  bool withResponse = false;
  bool operator==(const Written&) const = default;
};

class FakeLink : public TrainerLink {
 public:
  void write(ByteView bytes, const BluetoothUUID& characteristic, bool withResponse) override {
    writes.push_back({Bytes(bytes.begin(), bytes.end()), characteristic, withResponse});
  }
  void report(const TrainerEvent& event) override { reports.push_back(event); }
  void log(const std::function<std::string()>& text) override { logs.push_back(text()); }
  double now() override { return clock.now(); }
  ScheduledTask sleep(double seconds, std::function<void()> then) override {
    return clock.sleep(seconds, std::move(then));
  }

  // The bytes written so far, and forgets them.
  std::vector<Bytes> takeWrites() {
    std::vector<Bytes> result;
    for (auto& w : writes) result.push_back(std::move(w.bytes));
    writes.clear();
    return result;
  }

  ManualScheduler clock;
  std::vector<Written> writes;
  std::vector<TrainerEvent> reports;
  std::vector<std::string> logs;
};

// "05 FA 00" as bytes.
Bytes hex(std::string_view text);

}  // namespace tavik::testing
