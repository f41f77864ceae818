#pragma once
// One background thread that runs blocks one at a time in the order they
// were handed over: saves of one project, reads and checks.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace tavik {

class SerialQueue {
 public:
  using Task = std::function<void()>;

  explicit SerialQueue(std::string label);
  // Runs every block already handed over, then stops the thread.
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  // Hands a block over and returns at once. A block must not throw.
  void async(Task task);
  // Runs the block after every block handed over before it and waits for
  // it; what it throws is thrown here. Never from the queue's own thread.
  void sync(const Task& task);
  // Waits until every block handed over so far has run.
  void drain() {
    sync([] {});
  }
  const std::string& label() const { return label_; }
  bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  void loop();

  std::string label_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tavik
