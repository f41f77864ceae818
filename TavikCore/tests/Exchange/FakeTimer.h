#pragma once
#include <condition_variable>
#include <mutex>

#include "TavikCore/Exchange/RaceMapDownload.h"

namespace tavik {

// The time limit runs out only when the test says so.
class FakeTimer : public RaceMapDownload::Timer {
 public:
  bool wait(std::chrono::seconds limit, const std::function<bool()>& done) override {
    std::unique_lock lock(mutex_);
    asked = limit;
    changed_.wait(lock, [&] { return expired_ || done(); });
    return !done();
  }
  void wake() override {
    std::lock_guard lock(mutex_);
    changed_.notify_all();
  }
  void expire() {
    std::lock_guard lock(mutex_);
    expired_ = true;
    changed_.notify_all();
  }
  std::chrono::seconds asked{0};

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool expired_ = false;
};

}  // namespace tavik
