#pragma once
// What the library sidebar lists: its sections in order, each entry's row
// with its icon, its second line, its help text and the unsaved-changes dot.
#include <optional>
#include <string>
#include <vector>

#include "Tavik_Zaza/Studio/Studio.h"

namespace tavik {

struct LibrarySidebarList {
  struct Row {
    Library::Entry entry;
    std::string symbol;
    // The folder's name, for an own map whose name another own map shares.
    std::optional<std::string> secondLine;
    std::string help;
    bool unsavedDot = false;
  };
  struct Section {
    std::string title;
    std::vector<Row> rows;
    // Shown instead of rows when there are none; cannot be selected.
    std::optional<std::string> hint;
  };

  static std::vector<Section> sections(const Studio& studio);
  static std::string rowHelp(const Library::Entry& entry);
  static bool showsUnsavedDot(const Studio& studio, const Library::Entry& entry);
  // Selecting a row: nothing for no identity, the selected one or one no
  // longer in the library; otherwise the entry opens in the current mode.
  static void select(Studio& studio, const std::optional<std::string>& id);
};

}  // namespace tavik
