#include "TavikFoundation/Runtime/ManualLoop.h"

#include <algorithm>
#include <utility>

namespace tavik {

ManualLoop::ManualLoop(FakeClock& clock) : clock_(clock), mainThread_(std::this_thread::get_id()) {}

void ManualLoop::post(Task task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  posted_.notify_all();
}

Cancellable ManualLoop::postAfter(Clock::Duration delay, Task task) {
  auto handle = Cancellable::make();
  timers_.push_back({clock_.now() + delay, nextOrder_++, handle, std::move(task)});
  return handle;
}

void ManualLoop::atEndOfTurn(Task task) {
  endOfTurn_.push_back(std::move(task));
}

void ManualLoop::finishTurn() {
  while (!endOfTurn_.empty()) {
    auto tasks = std::exchange(endOfTurn_, {});
    for (auto& task : tasks) task();
  }
}

void ManualLoop::runTurn(const Task& task) {
  finishTurn();  // whatever was asked outside a turn ends before this one starts
  task();
  finishTurn();
}

bool ManualLoop::runOnePosted() {
  Task task;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    task = std::move(queue_.front());
    queue_.pop_front();
  }
  runTurn(task);
  return true;
}

bool ManualLoop::runOneDueTimer() {
  std::erase_if(timers_, [](const Timer& t) { return t.handle.isCancelled(); });
  auto due = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
    return a.deadline != b.deadline ? a.deadline < b.deadline : a.order < b.order;
  });
  if (due == timers_.end() || due->deadline > clock_.now()) return false;
  Task task = std::move(due->task);
  timers_.erase(due);
  runTurn(task);
  return true;
}

std::size_t ManualLoop::run() {
  std::size_t turns = 0;
  finishTurn();
  while (runOnePosted() || runOneDueTimer()) ++turns;
  return turns;
}

void ManualLoop::advance(Clock::Duration by) {
  auto end = clock_.now() + by;
  run();
  for (;;) {
    std::erase_if(timers_, [](const Timer& t) { return t.handle.isCancelled(); });
    auto next = std::min_element(timers_.begin(), timers_.end(),
                                 [](const Timer& a, const Timer& b) { return a.deadline < b.deadline; });
    if (next == timers_.end() || next->deadline > end) break;
    if (next->deadline > clock_.now()) clock_.advance(next->deadline - clock_.now());
    run();
  }
  if (end > clock_.now()) clock_.advance(end - clock_.now());
  run();
}

bool ManualLoop::waitForPost(std::chrono::milliseconds limit) {
  {
    std::unique_lock lock(mutex_);
    if (!posted_.wait_for(lock, limit, [this] { return !queue_.empty(); })) return false;
  }
  run();
  return true;
}

std::size_t ManualLoop::pendingTimers() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.handle.isCancelled(); }));
}

}  // namespace tavik
