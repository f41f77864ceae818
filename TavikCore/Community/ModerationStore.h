#pragma once
// Where a device keeps its moderation book: in the user defaults, written
// once changes have paused rather than on every report that arrives, since
// reports come from outside at whatever rate peers send them.
#include <functional>

#include "TavikCore/Community/ModerationBook.h"
#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Runtime/MainQueue.h"

namespace tavik {

class ModerationStore {
 public:
  static constexpr const char* key = "tavik.mp.moderation";
  static constexpr double saveDelay = 2;  // seconds of quiet before a write

  // Reads the book (an empty one when it is missing or unreadable). Main thread only.
  ModerationStore(UserDefaults& defaults, MainQueue& queue);
  ~ModerationStore() { flush(); }
  ModerationStore(const ModerationStore&) = delete;
  ModerationStore& operator=(const ModerationStore&) = delete;

  const ModerationBook& book() const { return book_; }
  // Applies an edit that tells whether it changed the book; a change is
  // written once no other change has come for `saveDelay`.
  void change(const std::function<bool(ModerationBook&)>& edit);
  // Writes a pending change now.
  void flush();

 private:
  UserDefaults& defaults_;
  MainQueue& queue_;
  ModerationBook book_;
  Cancellable pending_;
};

}  // namespace tavik
