#pragma once
// What the welcome page offers while no map is open: the three start cards,
// the recent maps, and the studio's own built-in and example maps that are
// not among them; the line under each card's name and its help text.
#include <string>
#include <vector>

#include "Tavik_Zaza/Studio/Studio.h"

namespace tavik {

struct WelcomePage {
  static constexpr std::size_t recentShown = 8;

  enum class Start { newFromGPX, newBlank, open };
  struct StartCard {
    Start start;
    std::string title;
    std::string symbol;  // a freedesktop icon name
    std::string detail;
    std::string shortcut;  // shown as text only; the menus bind the keys
    bool prominent = false;
  };

  struct Section {
    std::string title;
    std::vector<Library::Entry> entries;
    friend bool operator==(const Section&, const Section&) = default;
  };

  static std::vector<StartCard> startCards();
  // Asks the studio for the card's sheet or panel.
  static void start(Studio& studio, Start start);
  // "Recent Zaza" (the first eight recent maps) and the library section,
  // each only when it has maps.
  static std::vector<Section> sections(const std::vector<Library::Entry>& recent,
                                       const std::vector<Library::Entry>& builtIn,
                                       const std::vector<Library::Entry>& examples);
  // The line under a card's name; an opened map is a folder when its
  // location is a folder now.
  static std::string kindText(const Library::Entry& entry);
  // Own maps show where they live ("~/..."), others their kind text.
  static std::string help(const Library::Entry& entry);
  static std::string rawValue(Start start);
};

}  // namespace tavik
