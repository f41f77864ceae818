#include "Tavik_Zaza/Studio/EntryMenu.h"

namespace tavik {

using Kind = Library::Entry::Kind;
using Action = EntryMenu::Action;

std::vector<EntryMenu::Item> EntryMenu::items(Kind kind) {
  std::vector<Item> out{{Action::open, "Open"}};
  if (kind == Kind::mine) {
    out.push_back({Action::rename, "Rename\u2026"});
    out.push_back({Action::duplicate, "Duplicate"});
  } else {
    out.push_back({Action::editCopy, "Edit a Copy"});
  }
  out.push_back({Action::divider, ""});
  if (kind != Kind::builtIn) out.push_back({Action::reveal, "Show in File Manager"});
  out.push_back({Action::exportMap, "Export .tavikwad\u2026"});
  if (kind == Kind::mine) {
    out.push_back({Action::divider, ""});
    out.push_back({Action::moveToTrash, "Move to Trash", true});
  }
  if (kind == Kind::opened) {
    out.push_back({Action::divider, ""});
    out.push_back({Action::removeFromList, "Remove from List"});
  }
  return out;
}

void EntryMenu::perform(Action action, const Library::Entry& entry, Studio& studio, const Reveal& reveal) {
  bool selected = *studio.selection == entry.id();
  switch (action) {
    case Action::open:
      studio.open(entry);
      break;
    case Action::rename:
      studio.renaming.set(entry);
      break;
    case Action::duplicate:
      studio.duplicate(entry);
      break;
    case Action::editCopy:
      if (selected)
        studio.editCopy();
      else
        studio.duplicate(entry);
      break;
    case Action::reveal:
      if (reveal) reveal(entry.location);
      break;
    case Action::exportMap:
      if (selected) {
        studio.exportOpenMap();
      } else {
        studio.open(entry);
        studio.waitUntilOpen([&studio] { studio.exportOpenMap(); });
      }
      break;
    case Action::moveToTrash:
      studio.moveToTrash(entry);
      break;
    case Action::removeFromList:
      studio.removeFromList(entry);
      break;
    case Action::divider:
      break;
  }
}

std::string EntryMenu::rawValue(Action action) {
  switch (action) {
    case Action::open:
      return "open";
    case Action::rename:
      return "rename";
    case Action::duplicate:
      return "duplicate";
    case Action::editCopy:
      return "editCopy";
    case Action::divider:
      return "divider";
    case Action::reveal:
      return "reveal";
    case Action::exportMap:
      return "export";
    case Action::moveToTrash:
      return "moveToTrash";
    case Action::removeFromList:
      return "removeFromList";
  }
  return {};
}

}  // namespace tavik
