#pragma once
// The main thread's queue: where objects that belong to the main thread are
// touched, where background work hands its results back, and where delays
// run out. A manual loop drives it in tests; the GUI's event loop in the app.
#include <functional>

#include "TavikFoundation/Runtime/Cancellable.h"
#include "TavikFoundation/Runtime/Clock.h"

namespace tavik {

class MainQueue {
 public:
  using Task = std::function<void()>;
  virtual ~MainQueue() = default;

  // Runs the task on the main thread in a later turn. Any thread.
  virtual void post(Task task) = 0;
  // Runs the task on the main thread once `delay` has passed on the queue's
  // clock, unless the returned handle is cancelled first. Main thread only.
  virtual Cancellable postAfter(Clock::Duration delay, Task task) = 0;
  // Runs the task once, when the turn now running ends (or before the next
  // turn starts when called outside any turn). Main thread only.
  virtual void atEndOfTurn(Task task) = 0;
  virtual bool isMainThread() const = 0;
  virtual const Clock& clock() const = 0;
};

}  // namespace tavik
