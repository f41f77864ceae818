#pragma once
// What the toolbar's save state shows of the open map: the word, its icon and
// the help text that explains it.
#include <string>

#include "Tavik_Zaza/Project/MapProject.h"

namespace tavik {

struct SaveStatus {
  // "Read-only", "Saved", "Edited", "Saving…" or "Not saved".
  static std::string word(const MapProject::SaveState& state);
  // A freedesktop icon name for the state; empty while saving (a spinner).
  static std::string icon(const MapProject::SaveState& state);
  static std::string text(const MapProject& project);
  static std::string text(const MapProject::SaveState& state, const MapProject::Source& source);
};

}  // namespace tavik
