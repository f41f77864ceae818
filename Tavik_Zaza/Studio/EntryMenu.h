#pragma once
// The context menu of one map of the library, on the sidebar's rows and the
// welcome page's cards: which items a kind of entry offers and what each does.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Tavik_Zaza/Studio/Studio.h"

namespace tavik {

struct EntryMenu {
  enum class Action {
    open,
    rename,
    duplicate,
    editCopy,
    divider,
    reveal,
    exportMap,
    moveToTrash,
    removeFromList
  };
  struct Item {
    Action action;
    std::string title;  // empty for a divider
    bool destructive = false;
  };
  // Shows a file in the desktop's file manager.
  using Reveal = std::function<void(const std::filesystem::path&)>;

  static std::vector<Item> items(Library::Entry::Kind kind);
  // Carries out an item for `entry`. An export of a map that is not open
  // opens it first and exports once it is open.
  static void perform(Action action, const Library::Entry& entry, Studio& studio, const Reveal& reveal);
  // The stable name of an action, for the views' object names.
  static std::string rawValue(Action action);
};

}  // namespace tavik
