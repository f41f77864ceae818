#include "TavikCore/Community/ModerationStore.h"

namespace tavik {

ModerationStore::ModerationStore(UserDefaults& defaults, MainQueue& queue)
    : defaults_(defaults), queue_(queue) {
  if (auto stored = defaults_.value(key)) book_ = ModerationBook::read(*stored);
}

void ModerationStore::change(const std::function<bool(ModerationBook&)>& edit) {
  if (!edit(book_)) return;
  pending_.cancel();
  pending_ = queue_.postAfter(seconds(saveDelay), [this] {
    pending_ = {};
    defaults_.set(key, book_.json());
  });
}

void ModerationStore::flush() {
  if (!pending_ || pending_.isCancelled()) return;
  pending_.cancel();
  pending_ = {};
  defaults_.set(key, book_.json());
}

}  // namespace tavik
