#include "TavikTrainers/Network/AsioScheduler.h"

#include <asio/steady_timer.hpp>
#include <chrono>

namespace tavik {

double AsioScheduler::now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ScheduledTask AsioScheduler::sleep(double seconds, std::function<void()> then) {
  auto state = std::make_shared<ScheduledTask::State>();
  auto timer = std::make_shared<asio::steady_timer>(io_);
  timer->expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds < 0 ? 0 : seconds)));
  timer->async_wait([timer, state, then = std::move(then)](const std::error_code& error) {
    if (error || state->cancelled) return;
    state->ran = true;
    then();
  });
  return ScheduledTask(state);
}

}  // namespace tavik
