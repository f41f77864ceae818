#include "TavikNet/Transport/SerialQueue.h"

#include <asio.hpp>
#include <future>

namespace tavik {

struct SerialQueue::Context {
  asio::executor_work_guard<asio::io_context::executor_type> work;
};

SerialQueue::SerialQueue(std::string label) : label_(std::move(label)) {}

std::shared_ptr<SerialQueue> SerialQueue::threaded(std::string label) {
  std::shared_ptr<SerialQueue> queue(new SerialQueue(std::move(label)));
  queue->context_ = std::make_unique<asio::io_context>(1);
  queue->guard_ = std::make_unique<Context>(Context{asio::make_work_guard(*queue->context_)});
  std::promise<void> started;
  queue->thread_ = std::thread([context = queue->context_.get(), &started] {
    started.set_value();
    context->run();
  });
  queue->threadID_ = queue->thread_.get_id();
  started.get_future().wait();
  return queue;
}

std::shared_ptr<SerialQueue> SerialQueue::inlineQueue() {
  return std::shared_ptr<SerialQueue>(new SerialQueue("inline"));
}

SerialQueue::~SerialQueue() {
  if (context_) {
    guard_.reset();
    context_->stop();
    if (thread_.joinable()) {
      if (thread_.get_id() == std::this_thread::get_id())
        thread_.detach();
      else
        thread_.join();
    }
  }
}

bool SerialQueue::isCurrent() const {
  if (context_) return std::this_thread::get_id() == threadID_;
  return drainingOn_.load() == std::this_thread::get_id();
}

void SerialQueue::async(Work work) {
  if (context_) {
    asio::post(*context_, std::move(work));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
  }
  if (!isCurrent()) drainInline();
}

void SerialQueue::sync(Work work) {
  if (isCurrent()) {
    work();
    return;
  }
  if (!context_) {
    async(std::move(work));
    return;
  }
  std::promise<void> done;
  asio::post(*context_, [&] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

void SerialQueue::drainInline() {
  std::thread::id none{};
  if (!drainingOn_.compare_exchange_strong(none, std::this_thread::get_id())) return;
  while (true) {
    Work next;
    {
      std::lock_guard lock(mutex_);
      if (pending_.empty()) break;
      next = std::move(pending_.front());
      pending_.pop_front();
    }
    next();
  }
  drainingOn_ = std::thread::id{};
  // Work posted from another thread while this one was finishing.
  bool more;
  {
    std::lock_guard lock(mutex_);
    more = !pending_.empty();
  }
  if (more) drainInline();
}

}  // namespace tavik
