// The studio's state and its map commands.
#include "Tavik_Zaza/Studio/Studio.h"

#include <iostream>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Container/MapWad.h"

namespace tavik {

namespace {

std::string inQuotes(const std::string& name) {
  return "\u201C" + name + "\u201D";
}

void printLostSave(const std::string& name, const std::string& error) {
  std::cerr << "Tavik Zaza: " << inQuotes(name) << " couldn't be saved: " << error << std::endl;
}

}  // namespace

std::string errorText(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return caught.what();
  } catch (...) {
  }
  return "an unknown error";
}

Studio::Studio(Library& library) : library(library), lostSave(printLostSave) {
  openingWatch_ = opening.observe([this](const auto&) { openingChanged(); });
}

std::optional<Studio::Entry> Studio::openEntry() const {
  if (!*selection) return std::nullopt;
  return library.entry(**selection);
}

UndoManager* Studio::undoTarget() const {
  auto* libraryUndo = library.undo.canUndo() ? &library.undo : nullptr;
  auto map = *project;
  if (!map) return libraryUndo;
  auto* projectUndo = map->undo.canUndo() ? &map->undo : nullptr;
  if (!projectUndo || !libraryUndo) return projectUndo ? projectUndo : libraryUndo;
  // A missing time counts as the most distant past; a tie goes to the map.
  auto distant = Clock::WallTime::min();
  return map->lastChange->value_or(distant) >= library.lastChange->value_or(distant) ? projectUndo
                                                                                     : libraryUndo;
}

UndoManager* Studio::redoTarget() const {
  if (auto map = *project; map && map->undo.canRedo()) return &map->undo;
  return library.undo.canRedo() ? &library.undo : nullptr;
}

void Studio::setProject(std::shared_ptr<MapProject> next) {
  auto previous = *project;
  bool changedMap = (previous ? std::optional(previous->id()) : std::nullopt) !=
                    (next ? std::optional(next->id()) : std::nullopt);
  project.set(next);
  if (!changedMap) return;
  selectedPlacement.set(std::nullopt);
  focus.set(std::nullopt);
  modelToPlace.set(std::nullopt);
  if (!*routeID) return;
  bool keeps = false;
  if (next && *next->report && (*next->report)->file)
    for (const auto& route : (*next->report)->file->routes) keeps = keeps || route.id == **routeID;
  if (!keeps) routeID.set(std::nullopt);
}

void Studio::open(const Entry& entry, std::optional<WorkspaceMode> newMode) {
  selection.set(entry.id());
  if (auto cached = library.cachedProject(entry)) {
    setProject(cached);
    if (newMode) mode.set(*newMode);
    library.noteOpened(entry);
    // A map still loading from an earlier open must not replace this one
    // when its load ends: the map opened last is the one shown.
    if (*opening && (*opening)->id() != entry.id()) opening.set(std::nullopt);
    return;
  }
  opening.set(entry);
  library.load(entry, [weak = std::weak_ptr<Studio*>(self_), entry, newMode](std::shared_ptr<MapProject> map,
                                                                             std::exception_ptr error) {
    if (auto self = weak.lock()) (*self)->loaded(entry, newMode, std::move(map), error);
  });
}

void Studio::loaded(const Entry& entry, std::optional<WorkspaceMode> newMode, std::shared_ptr<MapProject> map,
                    std::exception_ptr error) {
  // Only the load of the entry opened last may change the open map.
  auto current = [&] { return *opening && (*opening)->id() == entry.id(); };
  if (!current()) return;
  if (!map) {
    setProject(nullptr);
    selection.set(std::nullopt);
    openError.set(inQuotes(entry.name) + " couldn't be opened: " + errorText(error));
    if (current()) opening.set(std::nullopt);
    return;
  }
  setProject(map);
  if (newMode) mode.set(*newMode);
  library.noteOpened(entry);
  opening.set(std::nullopt);
}

Cancellable Studio::waitUntilOpen(std::function<void()> done) {
  auto handle = Cancellable::make();
  if (!*opening) {
    done();
    return handle;
  }
  waiters_.push_back({handle, std::move(done)});
  return handle;
}

void Studio::openingChanged() {
  if (*opening) return;
  auto waiting = std::move(waiters_);
  waiters_.clear();
  for (auto& waiter : waiting)
    if (!waiter.handle.isCancelled()) waiter.done();
}

void Studio::openNewMap(const std::filesystem::path& folder) {
  library.reload();
  if (auto entry = library.entryForFolder(folder)) {
    open(*entry, WorkspaceMode::plan);
    return;
  }
  openError.set("The new map was made in " + folder.string() + ", but it couldn't be opened.");
}

void Studio::close() {
  if (auto map = *project; map && *map->dirty) {
    try {
      map->save();
    } catch (const std::exception& error) {
      lostSave(map->name(), error.what());
    }
  }
  setProject(nullptr);
  selection.set(std::nullopt);
}

void Studio::save() {
  auto map = *project;
  if (!map || !map->source->isFolder()) return;
  try {
    map->save();
  } catch (const std::exception& error) {
    openError.set(inQuotes(map->name()) + " couldn't be saved: " + error.what());
  }
}

void Studio::reloadFromDisk() {
  auto map = *project;
  if (!map || !map->source->isFolder()) return;
  map->reloadFromDisk(
      [weak = std::weak_ptr<Studio*>(self_)](std::set<std::string> paths, std::exception_ptr error) {
        auto self = weak.lock();
        if (!self) return;
        auto& studio = **self;
        if (error) {
          studio.openError.set("The map's folder couldn't be read: " + errorText(error));
        } else if (paths.empty()) {
          studio.notice.set(StudioNotice::make("Nothing changed on disk."));
        } else {
          auto n = paths.size();
          studio.notice.set(StudioNotice::make(
              "Took in " + std::to_string(n) + " changed file" + (n == 1 ? "" : "s") + " from disk.", true));
        }
      });
}

void Studio::editCopy() {
  auto map = *project;
  if (!map || map->source->isFolder()) return;
  auto name = map->name();
  try {
    auto entry = library.makeEditable(map, openEntry());
    selection.set(entry.id());
    notice.set(
        StudioNotice::make(inQuotes(name) + " is now one of your maps: your changes save in My Zaza."));
  } catch (const std::exception& error) {
    openError.set("A copy of " + inQuotes(name) + " couldn't be made: " + error.what());
  }
}

void Studio::duplicate(const Entry& entry) {
  if (!entry.isEditable() && *selection == entry.id()) {
    editCopy();
    return;
  }
  try {
    auto copy = library.duplicate(entry);
    open(copy);
    notice.set(StudioNotice::make("Made " + inQuotes(copy.name) + ".", entry.isEditable()));
  } catch (const std::exception& error) {
    openError.set(inQuotes(entry.name) + " couldn't be copied: " + error.what());
  }
}

void Studio::rename(const Entry& entry, const std::string& name) {
  try {
    auto renamed = library.rename(entry, name);
    if (*selection == entry.id()) selection.set(renamed.id());
  } catch (const std::exception& error) {
    openError.set(error.what());
  }
}

void Studio::moveToTrash(const Entry& entry) {
  if (*selection == entry.id()) close();
  try {
    library.moveToTrash(entry, true);
    notice.set(StudioNotice::make("Moved " + inQuotes(entry.name) + " to the Trash.", true));
  } catch (const std::exception& error) {
    openError.set(inQuotes(entry.name) + " couldn't be moved to the Trash: " + error.what());
  }
}

void Studio::removeFromList(const Entry& entry) {
  if (*selection == entry.id()) close();
  library.removeFromList(entry);
}

std::string Studio::exportFileName() const {
  auto map = *project;
  if (!map) return {};
  // The id comes from the map itself: it names the file only when it is one
  // plain name, never a path or anything a file system reads specially.
  std::string base;
  if (*map->report && (*map->report)->file && MapText::isIdentifier((*map->report)->file->id))
    base = (*map->report)->file->id;
  else
    base = Library::slug(map->name());
  return base + "." + MapWad::fileExtension;
}

void Studio::exportOpenMap() {
  auto map = *project;
  if (!map) return;
  auto fileName = exportFileName();
  packing.set(map->name());
  packTask.cancel();
  auto task = Cancellable::make();
  packTask = task;
  map->packed([weak = std::weak_ptr<Studio*>(self_), task, fileName](Bytes bytes) {
    auto self = weak.lock();
    if (!self || task.isCancelled()) return;
    (*self)->packing.set(std::nullopt);
    (*self)->exporting.set(MapExportDocument{std::move(bytes), fileName});
  });
}

void Studio::cancelPacking() {
  packTask.cancel();
  packing.set(std::nullopt);
}

void Studio::saveOpenMaps() {
  library.saveAll([this](const MapProject& map, const std::string& error) { lostSave(map.name(), error); });
}

}  // namespace tavik
