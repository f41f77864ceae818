#include "Tavik_Zaza/Studio/StudioCommands.h"

namespace tavik {

using Kind = Library::Entry::Kind;

namespace {

bool sameFiles(const FileSet& a, const FileSet& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || !MapFiles::same(i->second, j->second)) return false;
  return true;
}

}  // namespace

StudioCommands::StudioCommands(Studio& studio, EntryMenu::Reveal reveal)
    : studio_(studio), reveal_(std::move(reveal)) {}

bool StudioCommands::isFolderMap() const {
  auto map = *studio_.project;
  return map && map->source->isFolder();
}

std::string StudioCommands::modeShortcut(WorkspaceMode mode) {
  return "Ctrl+" + std::to_string(WorkspaceModes::position(mode));
}

std::vector<StudioCommands::Group> StudioCommands::groups() const {
  auto map = *studio_.project;
  auto entry = studio_.openEntry();
  bool mine = entry && entry->kind == Kind::mine;
  bool copyInstead = map && !isFolderMap();
  auto* undo = studio_.undoTarget();
  auto* redo = studio_.redoTarget();

  Group settings = {{Command::settings, "Settings\u2026", "Ctrl+,"}};
  Group making = {{Command::newFromGPX, "New Map from GPX\u2026", "Ctrl+N"},
                  {Command::newBlank, "New Blank Map\u2026", "Shift+Ctrl+N"},
                  {Command::open, "Open\u2026", "Ctrl+O", true, true},
                  {Command::openRecent, "Open Recent", "", !studio_.library.recent->empty()}};
  Group saving = {
      {Command::close, "Close Map", "", map != nullptr},
      {Command::save, "Save", "Ctrl+S", isFolderMap()},
      copyInstead ? Item{Command::duplicate, "Edit a Copy", "Shift+Ctrl+S", true}
                  : Item{Command::duplicate, "Duplicate", "Shift+Ctrl+S", entry.has_value()},
      {Command::rename, "Rename\u2026", "", mine},
      {Command::revert, "Revert to Opened\u2026", "",
       isFolderMap() && !sameFiles(*map->files, map->openedFiles())},
      {Command::reload, "Reload from Disk", "", isFolderMap()},
      {Command::exportMap, "Export .tavikwad\u2026", "Ctrl+E", map != nullptr, true},
      {Command::reveal, "Show in File Manager", "Shift+Ctrl+R", entry && entry->kind != Kind::builtIn},
      {Command::moveToTrash, "Move to Trash", "", mine, true}};
  Group undoing = {
      {Command::undo, undo ? undo->undoMenuItemTitle() : "Undo", "Ctrl+Z", undo != nullptr},
      {Command::redo, redo ? redo->redoMenuItemTitle() : "Redo", "Shift+Ctrl+Z", redo != nullptr}};
  Group modes;
  for (auto mode : WorkspaceModes::all)
    modes.push_back({Command::mode, std::string(WorkspaceModes::title(mode)), modeShortcut(mode),
                     map != nullptr, false, mode});
  return {settings, making, saving, undoing, modes};
}

std::optional<StudioCommands::Item> StudioCommands::item(Command command,
                                                         std::optional<WorkspaceMode> mode) const {
  for (const auto& group : groups())
    for (const auto& each : group)
      if (each.command == command && (command != Command::mode || each.mode == mode)) return each;
  return std::nullopt;
}

void StudioCommands::perform(Command command, std::optional<WorkspaceMode> mode) {
  auto found = item(command, mode);
  if (!found || !found->enabled) return;
  auto entry = studio_.openEntry();
  switch (command) {
    case Command::settings:
      studio_.showingSettings.set(true);
      break;
    case Command::newFromGPX:
      studio_.showingNewFromGPX.set(true);
      break;
    case Command::newBlank:
      studio_.showingNewMap.set(true);
      break;
    case Command::open:
      studio_.showingOpenPanel.set(true);
      break;
    case Command::openRecent:
      break;  // a submenu: its entries act
    case Command::close:
      studio_.close();
      break;
    case Command::save:
      studio_.save();
      break;
    case Command::duplicate:
      if (found->title == "Edit a Copy")
        studio_.editCopy();
      else if (entry)
        studio_.duplicate(*entry);
      break;
    case Command::rename:
      studio_.renaming.set(entry);
      break;
    case Command::revert:
      studio_.confirmingRevert.set(true);
      break;
    case Command::reload:
      studio_.reloadFromDisk();
      break;
    case Command::exportMap:
      studio_.exportOpenMap();
      break;
    case Command::reveal:
      if (entry && entry->kind != Kind::builtIn && reveal_) reveal_(entry->location);
      break;
    case Command::moveToTrash:
      studio_.moveToTrash(*entry);
      break;
    case Command::undo:
      studio_.undoTarget()->undo();
      studio_.notice.set(std::nullopt);
      break;
    case Command::redo:
      studio_.redoTarget()->redo();
      break;
    case Command::mode:
      studio_.mode.set(*mode);
      break;
  }
}

void StudioCommands::openRecent(std::size_t index) {
  const auto& recent = *studio_.library.recent;
  if (index < recent.size()) studio_.open(recent[index]);
}

std::string StudioCommands::rawValue(Command command) {
  static constexpr const char* names[] = {
      "settings", "newFromGPX", "newBlank",  "open",   "openRecent",  "close", "save", "duplicate", "rename",
      "revert",   "reload",     "exportMap", "reveal", "moveToTrash", "undo",  "redo", "mode"};
  return names[static_cast<int>(command)];
}

}  // namespace tavik
