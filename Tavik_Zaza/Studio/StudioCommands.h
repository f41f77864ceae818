#pragma once
// The studio's own part of the menu bar: the settings item, the File menu's
// map commands, Edit's undo and redo, and View's five workspaces, each with
// its title, shortcut and enabled state worked out afresh from the studio,
// its library and the open map, and what choosing it does.
#include <optional>
#include <string>
#include <vector>

#include "Tavik_Zaza/Studio/EntryMenu.h"
#include "Tavik_Zaza/Studio/Studio.h"

namespace tavik {

class StudioCommands {
 public:
  enum class Command {
    settings,
    newFromGPX,
    newBlank,
    open,
    openRecent,
    close,
    save,
    duplicate,  // "Edit a Copy" or "Duplicate"
    rename,
    revert,
    reload,
    exportMap,
    reveal,
    moveToTrash,
    undo,
    redo,
    mode
  };

  struct Item {
    Command command = Command::settings;
    std::string title;
    // Modifiers the desktop's way, Shift before Ctrl ("Shift+Ctrl+S"); empty
    // without one. The same text is the key sequence the menu binds.
    std::string shortcut;
    bool enabled = true;
    bool dividerBefore = false;
    std::optional<WorkspaceMode> mode;  // for `mode`
    friend bool operator==(const Item&, const Item&) = default;
  };
  // The five groups: settings, new items, saving, undo and redo, workspaces.
  using Group = std::vector<Item>;

  StudioCommands(Studio& studio, EntryMenu::Reveal reveal);

  std::vector<Group> groups() const;
  // One group's items found by command (the first; a mode item by its mode).
  std::optional<Item> item(Command command, std::optional<WorkspaceMode> mode = std::nullopt) const;
  // Carries out an enabled item; a disabled one does nothing.
  void perform(Command command, std::optional<WorkspaceMode> mode = std::nullopt);
  // Opens a map of the recent list in the current workspace mode.
  void openRecent(std::size_t index);

  // "Ctrl+" and the digit of the mode's position.
  static std::string modeShortcut(WorkspaceMode mode);
  static std::string rawValue(Command command);

 private:
  bool isFolderMap() const;

  Studio& studio_;
  EntryMenu::Reveal reveal_;
};

}  // namespace tavik
