#include "Tavik_Zaza/Studio/SaveStatus.h"

#include "Tavik_Zaza/Library/Library.h"

namespace tavik {

using Kind = MapProject::SaveState::Kind;

std::string SaveStatus::word(const MapProject::SaveState& state) {
  switch (state.kind) {
    case Kind::readOnly:
      return "Read-only";
    case Kind::saved:
      return "Saved";
    case Kind::edited:
      return "Edited";
    case Kind::saving:
      return "Saving\u2026";
    case Kind::failed:
      return "Not saved";
  }
  return {};
}

std::string SaveStatus::icon(const MapProject::SaveState& state) {
  switch (state.kind) {
    case Kind::readOnly:
      return "lock.fill";
    case Kind::saved:
      return "checkmark";
    case Kind::edited:
      return "circle.fill";
    case Kind::saving:
      return "";
    case Kind::failed:
      return "exclamationmark.triangle.fill";
  }
  return {};
}

std::string SaveStatus::text(const MapProject& project) {
  return text(*project.saveState, *project.source);
}

std::string SaveStatus::text(const MapProject::SaveState& state, const MapProject::Source& source) {
  using Source = MapProject::Source::Kind;
  switch (state.kind) {
    case Kind::readOnly:
      if (source.kind == Source::builtIn)
        return "One of Tavik's own maps, so it's read-only. Edit a Copy (Shift+Ctrl+S) to change it.";
      if (source.kind == Source::file)
        return "A map file you opened, so it's read-only. Edit a Copy (Shift+Ctrl+S) to change it.";
      return "Read-only.";
    case Kind::saved:
      return "Every change is saved, in " +
             (source.isFolder() ? Library::displayPath(source.url.string()) : std::string("its folder")) +
             ".";
    case Kind::edited:
      return "Changed: it saves itself in a moment.";
    case Kind::saving:
      return "Saving\u2026";
    case Kind::failed:
      return "Not saved: " + state.failure +
             ". It's tried again with your next change, or File \u203A Save (Ctrl+S).";
  }
  return {};
}

}  // namespace tavik
