#include "Tavik_Zaza/Check/CopyButton.h"

namespace tavik {

CopyButton::CopyButton(MainQueue& queue, Copy copy) : queue_(queue), copy_(std::move(copy)) {}

CopyButton::~CopyButton() {
  for (auto& timer : timers_) timer.cancel();
}

void CopyButton::press(const std::string& text) {
  if (copy_) copy_(text);
  copied.set(true);
  timers_.push_back(queue_.postAfter(feedback, [this] { copied.set(false); }));
}

}  // namespace tavik
