#pragma once
// The trainer side's scheduler over the main queue, so the trainer hub, the
// demo trainer and a ride keep one clock and one thread (a fake one in tests).
#include <memory>

#include "TavikFoundation/Runtime/MainQueue.h"
#include "TavikTrainers/Vocabulary/Scheduler.h"

namespace tavik {

class MainQueueScheduler final : public Scheduler {
 public:
  explicit MainQueueScheduler(MainQueue& queue) : queue_(queue) {}

  double now() override {
    return std::chrono::duration<double>(queue_.clock().now().time_since_epoch()).count();
  }

  ScheduledTask sleep(double seconds, std::function<void()> then) override {
    auto state = std::make_shared<ScheduledTask::State>();
    queue_.postAfter(tavik::seconds(seconds < 0 ? 0 : seconds), [state, then = std::move(then)] {
      if (state->cancelled) return;
      state->ran = true;
      then();
    });
    return ScheduledTask(state);
  }

 private:
  MainQueue& queue_;
};

}  // namespace tavik
