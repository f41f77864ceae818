#include "Tavik_Zaza/Library/Library.h"

#include <algorithm>
#include <system_error>

#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "Tavik_Zaza/Library/MapNames.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

bool isFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

BuiltInPacks::Index standardIndex() {
  if (!BuiltInPacks::locate()) return {};
  return BuiltInPacks::index();
}

}  // namespace

std::string_view Library::Entry::caseName(Kind kind) {
  switch (kind) {
    case Kind::mine:
      return "mine";
    case Kind::builtIn:
      return "builtIn";
    case Kind::example:
      return "example";
    case Kind::opened:
      return "opened";
  }
  return "";
}

std::string Library::Entry::id() const {
  return std::string(caseName(kind)) + ":" + location;
}

bool Library::Entry::isEditable() const {
  if (kind == Kind::mine) return true;
  return kind == Kind::opened && isFolder(location);
}

std::string Library::Entry::symbol() const {
  switch (kind) {
    case Kind::mine:
      return "map";
    case Kind::builtIn:
      return "applications-internet";
    case Kind::example:
      return "package-x-generic";
    case Kind::opened:
      return isFolder(location) ? "folder" : "text-x-generic";
  }
  return "";
}

fs::path Library::folder() {
  return UserFolders::documents() / "Tavik Zaza";
}

fs::path Library::standardKeptCopies() {
  return UserFolders::data() / "tavik" / "Recently Deleted";
}

Library::Library(fs::path root, Environment environment)
    : undo(environment.project.runtime.main), root_(std::move(root)), environment_(std::move(environment)) {
  if (!environment_.builtInIndex) environment_.builtInIndex = standardIndex;
  if (environment_.keptCopies.empty()) environment_.keptCopies = standardKeptCopies();
  restoreOpened();
  reload();
}

void Library::reload() {
  std::error_code error;
  fs::create_directories(root_, error);
  mine.set(listMine());
  builtIn.set(listBuiltIn());
  examples.set(listExamples());
  auto refreshed = *opened;
  for (auto& item : refreshed) {
    item.kind = Entry::Kind::opened;
    if (isFolder(item.location)) item.name = MapNames::ofFolder(item.location, item.name);
  }
  opened.set(std::move(refreshed));
  loadRecent();
}

std::vector<Library::Entry> Library::listMine() const {
  std::vector<Entry> out;
  std::error_code error;
  for (fs::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
    auto folder = it->path();
    if (!fs::exists(fs::symlink_status(folder / MapWad::mapEntry, error))) continue;
    out.push_back(
        {Entry::Kind::mine, MapNames::ofFolder(folder, folder.filename().string()), folder.string()});
  }
  // The listing's own order first, so that equal names keep it.
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.location < b.location; });
  auto less = MapNames::peopleOrder(environment_.collation);
  std::stable_sort(out.begin(), out.end(),
                   [&](const Entry& a, const Entry& b) { return less(a.name, b.name); });
  return out;
}

std::vector<Library::Entry> Library::listBuiltIn() const {
  auto index = environment_.builtInIndex();
  std::vector<Entry> out;
  for (const auto& pack : index.packs) {
    auto world = std::find_if(index.worlds.begin(), index.worlds.end(), [&](const BuiltInPacks::World& w) {
      return w.packs == std::vector<std::string>{pack};
    });
    out.push_back({Entry::Kind::builtIn,
                   world != index.worlds.end() ? world->name : MapNames::capitalised(pack), pack});
  }
  return out;
}

std::vector<Library::Entry> Library::listExamples() const {
  std::vector<Entry> out;
  if (!environment_.examples) return out;
  std::error_code error;
  for (fs::directory_iterator it(*environment_.examples, error), end; !error && it != end;
       it.increment(error)) {
    auto file = it->path();
    if (file.extension() != std::string(".") + MapWad::fileExtension) continue;
    auto name = MapNames::ofPacked(file).value_or(MapNames::fromFileName(file));
    out.push_back({Entry::Kind::example, name, file.string()});
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.location < b.location; });
  std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return out;
}

std::vector<Library::Entry> Library::all() const {
  std::vector<Entry> out = *mine;
  for (const auto* list : {&builtIn, &examples, &opened})
    out.insert(out.end(), (*list)->begin(), (*list)->end());
  return out;
}

std::optional<Library::Entry> Library::entryForFolder(const fs::path& forFolder) const {
  auto wanted = fs::absolute(forFolder).lexically_normal();
  if (!wanted.has_filename()) wanted = wanted.parent_path();
  for (const auto& item : *mine) {
    auto path = fs::path(item.location).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    if (item.location == wanted.string() || path == wanted) return item;
  }
  return std::nullopt;
}

std::optional<Library::Entry> Library::entry(std::string_view id) const {
  for (const auto& item : all())
    if (item.id() == id) return item;
  return std::nullopt;
}

std::string Library::displayPath(const std::string& path) {
  auto home = UserFolders::home().string();
  if (home.size() > 1 && path.starts_with(home + "/")) return "~" + path.substr(home.size());
  return path;
}

MapProject::Source Library::sourceOf(const Entry& entry) const {
  switch (entry.kind) {
    case Entry::Kind::mine:
      return MapProject::Source::folder(entry.location);
    case Entry::Kind::builtIn:
      return MapProject::Source::builtIn(entry.location);
    case Entry::Kind::example:
    case Entry::Kind::opened:
      if (isFolder(entry.location)) return MapProject::Source::folder(entry.location);
      return MapProject::Source::file(entry.location);
  }
  return MapProject::Source::folder(entry.location);
}

std::shared_ptr<MapProject> Library::cache(const Entry& entry, std::shared_ptr<MapProject> project) {
  projects_[entry.id()] = project;
  return project;
}

std::shared_ptr<MapProject> Library::project(const Entry& entry) {
  if (auto cached = cachedProject(entry)) return cached;
  auto source = sourceOf(entry);
  if (source.kind == MapProject::Source::Kind::builtIn)
    return cache(entry, MapProject::open(source.pack, environment_.project));
  auto wad = source.kind == MapProject::Source::Kind::folder
                 ? MapWad::read(source.url, MapWadLimits::standard)
                 : MapWad::readContents(source.url, MapWadLimits::standard);
  return cache(entry, MapProject::make(source, MapFiles::shared(std::move(wad.files)), environment_.project));
}

void Library::load(const Entry& entry, Loaded done) {
  if (auto cached = cachedProject(entry)) {
    done(cached, nullptr);
    return;
  }
  MapProject::load(sourceOf(entry), environment_.project,
                   [weak = std::weak_ptr<Library*>(self_), entry, done](std::shared_ptr<MapProject> project,
                                                                        std::exception_ptr error) {
                     auto self = weak.lock();
                     if (!self || error) {
                       done(nullptr, error);
                       return;
                     }
                     // Another load of the same entry may have finished first.
                     if (auto cached = (*self)->cachedProject(entry)) {
                       done(cached, nullptr);
                       return;
                     }
                     done((*self)->cache(entry, project), nullptr);
                   });
}

std::shared_ptr<MapProject> Library::cachedProject(const Entry& entry) const {
  auto found = projects_.find(entry.id());
  return found == projects_.end() ? nullptr : found->second;
}

void Library::saveAll(const SaveFailed& failed) {
  for (const auto& [id, project] : projects_) {
    if (!*project->dirty) continue;
    try {
      project->save();
    } catch (const std::exception& error) {
      // The project keeps its unsaved changes and shows the failure.
      if (failed) failed(*project, error.what());
    }
  }
}

}  // namespace tavik
