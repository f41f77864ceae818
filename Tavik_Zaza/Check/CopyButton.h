#pragma once
// The state of a copy button: pressing puts a text on the clipboard and shows
// "Copied" for a moment. Every press starts its own timer on the main queue's
// clock and none cancels another, so the first timer to run clears the
// confirmation. Belongs to the main thread.
#include <functional>
#include <string>
#include <vector>

#include "TavikFoundation/Runtime/MainQueue.h"
#include "TavikFoundation/Runtime/Observable.h"

namespace tavik {

class CopyButton {
 public:
  using Copy = std::function<void(const std::string&)>;

  static constexpr Clock::Duration feedback = seconds(1.5);
  static constexpr const char* help = "Copy to the clipboard";
  static constexpr const char* copiedTitle = "Copied";

  CopyButton(MainQueue& queue, Copy copy);
  ~CopyButton();
  CopyButton(const CopyButton&) = delete;
  CopyButton& operator=(const CopyButton&) = delete;

  Observable<bool> copied{false};

  void press(const std::string& text);
  // The title for an idle `label`, and the symbol beside it.
  std::string title(const std::string& label) const { return *copied ? copiedTitle : label; }
  std::string symbol() const { return *copied ? "checkmark" : "doc.on.doc"; }

 private:
  MainQueue& queue_;
  Copy copy_;
  std::vector<Cancellable> timers_;
};

}  // namespace tavik
