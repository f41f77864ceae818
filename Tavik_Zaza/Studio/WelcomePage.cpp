#include "Tavik_Zaza/Studio/WelcomePage.h"

#include <algorithm>

namespace tavik {

using Kind = Library::Entry::Kind;

std::vector<WelcomePage::StartCard> WelcomePage::startCards() {
  return {{Start::newFromGPX, "New Map from GPX\u2026", "document-import",
           "Start from a ride you've recorded. The roads, heights, buildings, trees and water come from "
           "OpenStreetMap.",
           "Ctrl+N", true},
          {Start::newBlank, "New Blank Map\u2026", "document-new",
           "A loop through the countryside with a climb and a sprint, to shape as you like.", "Shift+Ctrl+N"},
          {Start::open, "Open a Map\u2026", "folder",
           "A rider's .tavikwad to test, or a map's folder. You can also drop one anywhere in this window.",
           "Ctrl+O"}};
}

void WelcomePage::start(Studio& studio, Start start) {
  switch (start) {
    case Start::newFromGPX:
      studio.showingNewFromGPX.set(true);
      break;
    case Start::newBlank:
      studio.showingNewMap.set(true);
      break;
    case Start::open:
      studio.showingOpenPanel.set(true);
      break;
  }
}

std::vector<WelcomePage::Section> WelcomePage::sections(const std::vector<Library::Entry>& recent,
                                                        const std::vector<Library::Entry>& builtIn,
                                                        const std::vector<Library::Entry>& examples) {
  std::vector<Section> out;
  if (!recent.empty())
    out.push_back({"Recent Zaza", {recent.begin(), recent.begin() + std::min(recent.size(), recentShown)}});
  Section library{recent.empty() ? "Look Round Tavik's Zaza" : "Tavik's Zaza", {}};
  for (const auto* list : {&builtIn, &examples})
    for (const auto& entry : *list)
      if (std::find(recent.begin(), recent.end(), entry) == recent.end()) library.entries.push_back(entry);
  if (!library.entries.empty()) out.push_back(std::move(library));
  return out;
}

std::string WelcomePage::kindText(const Library::Entry& entry) {
  switch (entry.kind) {
    case Kind::mine:
      return "My map";
    case Kind::builtIn:
      return "Tavik's own \u00B7 read-only";
    case Kind::example:
      return "Example \u00B7 read-only";
    case Kind::opened: {
      std::error_code error;
      return std::filesystem::is_directory(entry.location, error) ? "Opened folder"
                                                                  : "Opened file \u00B7 read-only";
    }
  }
  return "";
}

std::string WelcomePage::help(const Library::Entry& entry) {
  return entry.kind == Kind::mine ? Library::displayPath(entry.location) : kindText(entry);
}

std::string WelcomePage::rawValue(Start start) {
  switch (start) {
    case Start::newFromGPX:
      return "newFromGPX";
    case Start::newBlank:
      return "newBlank";
    case Start::open:
      return "open";
  }
  return "";
}

}  // namespace tavik
