#pragma once
// The runtime layer's main queue on Qt's event loop: posted tasks are queued
// events of an object on the GUI thread, delays are single-shot timers, and
// the end of a turn is the next pass of the loop.
#include <QObject>
#include <vector>

#include "TavikFoundation/Runtime/MainQueue.h"

namespace tavik {

class QtMainQueue final : public MainQueue {
 public:
  // Belongs to the thread that makes it, which must be the GUI thread.
  QtMainQueue();
  ~QtMainQueue() override;

  void post(Task task) override;
  Cancellable postAfter(Clock::Duration delay, Task task) override;
  void atEndOfTurn(Task task) override;
  bool isMainThread() const override;
  const Clock& clock() const override { return clock_; }

 private:
  void runEndOfTurn();

  SystemClock clock_;
  QObject* receiver_;
  std::vector<Task> endOfTurn_;
  bool endOfTurnPosted_ = false;
};

}  // namespace tavik
