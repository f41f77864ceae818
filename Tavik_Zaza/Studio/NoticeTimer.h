#pragma once
// Takes the studio's notice away after its time: 5 seconds, 10 when it
// offers Undo, never when it is sticky. Each notice runs its own full wait;
// a newer notice cancels the wait of the one before it.
#include "Tavik_Zaza/Studio/Studio.h"

namespace tavik {

class NoticeTimer {
 public:
  static constexpr Clock::Duration plainDelay = seconds(5);
  static constexpr Clock::Duration undoDelay = seconds(10);

  NoticeTimer(Studio& studio, MainQueue& queue);
  ~NoticeTimer() { timer_.cancel(); }
  NoticeTimer(const NoticeTimer&) = delete;
  NoticeTimer& operator=(const NoticeTimer&) = delete;

  // The bar's Undo: undoes once on the studio's undo target and removes the notice.
  static void undo(Studio& studio);

 private:
  void shown(const std::optional<StudioNotice>& notice);

  Studio& studio_;
  MainQueue& queue_;
  Cancellable timer_;
  Subscription watch_;
};

}  // namespace tavik
