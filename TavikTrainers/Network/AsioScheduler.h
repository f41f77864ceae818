#pragma once
// Time and delayed work on an Asio event loop.
#include <asio/io_context.hpp>

#include "TavikTrainers/Vocabulary/Scheduler.h"

namespace tavik {

class AsioScheduler : public Scheduler {
 public:
  explicit AsioScheduler(asio::io_context& io) : io_(io) {}
  double now() override;
  ScheduledTask sleep(double seconds, std::function<void()> then) override;

 private:
  asio::io_context& io_;
};

}  // namespace tavik
