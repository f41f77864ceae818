#pragma once
// A serial queue: work posted to it runs one item at a time, in order. The
// threaded kind owns one thread that runs an Asio context, so sockets and
// timers on that context deliver on the queue too; the inline kind runs work
// at once on the posting thread (queuing work posted from inside work), for
// single-threaded simulations driven by a fake clock.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace asio {
class io_context;
}

namespace tavik {

class SerialQueue : public std::enable_shared_from_this<SerialQueue> {
 public:
  using Work = std::function<void()>;

  static std::shared_ptr<SerialQueue> threaded(std::string label);
  static std::shared_ptr<SerialQueue> inlineQueue();
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  const std::string& label() const { return label_; }
  bool isCurrent() const;
  void async(Work work);
  // Runs the work and waits for it; runs it at once when called on the queue
  // itself, where waiting would deadlock.
  void sync(Work work);
  // The context of a threaded queue, for sockets and timers; null when inline.
  asio::io_context* context() { return context_.get(); }

 private:
  struct Context;
  explicit SerialQueue(std::string label);
  void drainInline();

  std::string label_;
  std::unique_ptr<asio::io_context> context_;
  std::unique_ptr<Context> guard_;
  std::thread thread_;
  std::thread::id threadID_;
  // Inline queues only.
  std::mutex mutex_;
  std::deque<Work> pending_;
  std::atomic<std::thread::id> drainingOn_{};
};

}  // namespace tavik
