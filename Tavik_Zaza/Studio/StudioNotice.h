#pragma once
// The short message of the notice bar. Every notice gets a fresh id, so
// posting the same text again is still a change and restarts its timing.
#include <string>

#include "TavikNet/Bytes/UUID.h"

namespace tavik {

struct StudioNotice {
  UUID id;
  std::string text;
  // Offers Undo, which undoes once on the studio's undo target.
  bool undo = false;
  // Stays until dismissed, undone or replaced.
  bool sticky = false;

  static StudioNotice make(std::string text, bool undo = false, bool sticky = false) {
    return {UUID::random(), std::move(text), undo, sticky};
  }
  friend bool operator==(const StudioNotice&, const StudioNotice&) = default;
};

}  // namespace tavik
