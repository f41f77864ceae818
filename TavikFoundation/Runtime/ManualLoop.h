#pragma once
// A main queue that runs only when told, over a fake clock: tests post, run
// and move time forward step by step, and never sleep.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "TavikFoundation/Runtime/MainQueue.h"

namespace tavik {

class ManualLoop final : public MainQueue {
 public:
  explicit ManualLoop(FakeClock& clock);

  void post(Task task) override;
  Cancellable postAfter(Clock::Duration delay, Task task) override;
  void atEndOfTurn(Task task) override;
  bool isMainThread() const override { return std::this_thread::get_id() == mainThread_; }
  const Clock& clock() const override { return clock_; }

  // Runs every posted task and every timer due now, and what they post in
  // turn, until nothing is left to run. Returns how many turns ran.
  std::size_t run();
  // Moves the clock forward, stopping at each timer's deadline on the way to
  // run it (and what it posts) at its own time.
  void advance(Clock::Duration by);
  // Waits until another thread has posted, then runs; a wait for work handed
  // over, not a sleep. Gives up after `limit` of real time (a hung worker)
  // and returns false.
  bool waitForPost(std::chrono::milliseconds limit = std::chrono::seconds(30));
  // Timers not yet run and not cancelled.
  std::size_t pendingTimers() const;

 private:
  struct Timer {
    Clock::Instant deadline;
    std::uint64_t order;
    Cancellable handle;
    Task task;
  };

  void runTurn(const Task& task);
  void finishTurn();
  bool runOnePosted();
  bool runOneDueTimer();

  FakeClock& clock_;
  std::thread::id mainThread_;
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<Task> queue_;
  std::vector<Timer> timers_;
  std::vector<Task> endOfTurn_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace tavik
