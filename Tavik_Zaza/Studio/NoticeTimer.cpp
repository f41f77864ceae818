#include "Tavik_Zaza/Studio/NoticeTimer.h"

namespace tavik {

NoticeTimer::NoticeTimer(Studio& studio, MainQueue& queue) : studio_(studio), queue_(queue) {
  watch_ = studio.notice.observe([this](const auto& notice) { shown(notice); });
  shown(*studio.notice);
}

void NoticeTimer::shown(const std::optional<StudioNotice>& notice) {
  timer_.cancel();
  if (!notice || notice->sticky) return;
  timer_ = queue_.postAfter(notice->undo ? undoDelay : plainDelay, [this, id = notice->id] {
    if (*studio_.notice && (*studio_.notice)->id == id) studio_.notice.set(std::nullopt);
  });
}

void NoticeTimer::undo(Studio& studio) {
  if (auto* target = studio.undoTarget()) target->undo();
  studio.notice.set(std::nullopt);
}

}  // namespace tavik
