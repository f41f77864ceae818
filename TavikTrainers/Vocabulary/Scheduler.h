#pragma once
// Time and delayed work for the trainer side. Everything runs on one thread;
// a scheduler says what time it is and runs a task later on that thread, so
// the same protocol code runs on a real event loop and on a fake clock.
#include <functional>
#include <memory>

namespace tavik {

// The handle of one delayed task. Cancelling it, or dropping the handle,
// keeps the task from running; so an object that owns the handles of its
// tasks is never called back after it is gone.
class ScheduledTask {
 public:
  struct State {
    bool cancelled = false;
    bool ran = false;
  };

  ScheduledTask() = default;
  explicit ScheduledTask(std::shared_ptr<State> state) : state_(std::move(state)) {}
  ScheduledTask(ScheduledTask&& other) noexcept = default;
  ScheduledTask& operator=(ScheduledTask&& other) noexcept {
    if (this != &other) {
      cancel();
      state_ = std::move(other.state_);
    }
    return *this;
  }
  ScheduledTask(const ScheduledTask&) = delete;
  ScheduledTask& operator=(const ScheduledTask&) = delete;
  ~ScheduledTask() { cancel(); }

  void cancel() {
    if (state_) state_->cancelled = true;
    state_.reset();
  }
  // Scheduled, not cancelled and not yet run.
  bool pending() const { return state_ && !state_->cancelled && !state_->ran; }

 private:
  std::shared_ptr<State> state_;
};

class Scheduler {
 public:
  virtual ~Scheduler() = default;
  // Seconds on a clock that never goes back.
  virtual double now() = 0;
  // Runs `then` on the scheduler's thread after `seconds` (at once on its
  // next turn for 0), unless the returned handle is cancelled or dropped.
  virtual ScheduledTask sleep(double seconds, std::function<void()> then) = 0;
};

}  // namespace tavik
