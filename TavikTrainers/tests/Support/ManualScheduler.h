#pragma once
// A fake clock for tests: time moves only when a test advances it, and due
// tasks run in time order (ties in the order they were scheduled).
#include <map>
#include <utility>

#include "TavikTrainers/Vocabulary/Scheduler.h"

namespace tavik::testing {

class ManualScheduler : public Scheduler {
 public:
  double now() override { return now_; }

  ScheduledTask sleep(double seconds, std::function<void()> then) override {
    auto state = std::make_shared<ScheduledTask::State>();
    tasks_.emplace(std::make_pair(now_ + seconds, next_++), Entry{state, std::move(then)});
    return ScheduledTask(state);
  }

  // Moves the clock forward, running every task that falls due on the way.
  void advance(double seconds) {
    double end = now_ + seconds;
    while (!tasks_.empty() && tasks_.begin()->first.first <= end) {
      auto node = tasks_.extract(tasks_.begin());
      now_ = std::max(now_, node.key().first);
      Entry& entry = node.mapped();
      if (entry.state->cancelled) continue;
      entry.state->ran = true;
      entry.task();
    }
    now_ = end;
  }
  // Runs what is due now (tasks scheduled with no delay).
  void runDue() { advance(0); }

  std::size_t pendingCount() const {
    std::size_t count = 0;
    for (const auto& [key, entry] : tasks_) count += entry.state->cancelled ? 0 : 1;
    return count;
  }

 private:
  struct Entry {
    std::shared_ptr<ScheduledTask::State> state;
    std::function<void()> task;
  };
  double now_ = 1000;
  long next_ = 0;
  std::map<std::pair<double, long>, Entry> tasks_;
};

}  // namespace tavik::testing
