#include "Tavik_Zaza/Studio/LibrarySidebarList.h"

#include <algorithm>
#include <system_error>

namespace tavik {

namespace {

using Kind = Library::Entry::Kind;

bool isFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

LibrarySidebarList::Row row(const Studio& studio, const Library::Entry& entry) {
  LibrarySidebarList::Row out{entry, entry.symbol(), std::nullopt, LibrarySidebarList::rowHelp(entry),
                              LibrarySidebarList::showsUnsavedDot(studio, entry)};
  if (entry.kind == Kind::mine) {
    const auto& mine = *studio.library.mine;
    auto sharing =
        std::count_if(mine.begin(), mine.end(), [&](const auto& e) { return e.name == entry.name; });
    if (sharing > 1) out.secondLine = std::filesystem::path(entry.location).filename().string();
  }
  return out;
}

std::vector<LibrarySidebarList::Row> rows(const Studio& studio, const std::vector<Library::Entry>& list) {
  std::vector<LibrarySidebarList::Row> out;
  for (const auto& entry : list) out.push_back(row(studio, entry));
  return out;
}

}  // namespace

std::vector<LibrarySidebarList::Section> LibrarySidebarList::sections(const Studio& studio) {
  const auto& library = studio.library;
  std::vector<Section> out;
  Section mine{"My Zaza", rows(studio, *library.mine), std::nullopt};
  if (mine.rows.empty()) mine.hint = "Zaza you make or copy appear here.";
  out.push_back(std::move(mine));
  out.push_back({"Tavik's Zaza", rows(studio, *library.builtIn), std::nullopt});
  if (!library.examples->empty()) out.push_back({"Examples", rows(studio, *library.examples), std::nullopt});
  if (!library.opened->empty()) out.push_back({"Opened Files", rows(studio, *library.opened), std::nullopt});
  return out;
}

std::string LibrarySidebarList::rowHelp(const Library::Entry& entry) {
  switch (entry.kind) {
    case Kind::mine:
      return "Your map, in " + Library::displayPath(entry.location);
    case Kind::builtIn:
      return "One of Tavik's own maps: open it to look round, or Edit a Copy to change it";
    case Kind::example:
      return "An example map that comes with Tavik";
    case Kind::opened:
      // Asked each time: a folder that has gone counts as a file.
      return isFolder(entry.location) ? "A map's folder you opened: changes save there"
                                      : "A map file you opened: to test it, or Edit a Copy to change it";
  }
  return {};
}

bool LibrarySidebarList::showsUnsavedDot(const Studio& studio, const Library::Entry& entry) {
  auto map = *studio.project;
  return *studio.selection == entry.id() && map && map->source->isFolder() && *map->dirty;
}

void LibrarySidebarList::select(Studio& studio, const std::optional<std::string>& id) {
  if (!id || *studio.selection == *id) return;
  if (auto entry = studio.library.entry(*id)) studio.open(*entry);
}

}  // namespace tavik
