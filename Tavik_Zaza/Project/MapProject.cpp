#include "Tavik_Zaza/Project/MapProject.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Files/InsideFolder.h"

namespace tavik {

namespace {

// The first letter of each word upper-case, the rest lower-case.
std::string capitalised(const std::string& text) {
  std::string out;
  icu::UnicodeString::fromUTF8(text).toTitle(nullptr, icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

// A change set whose entries change a held file other than the signatures.
bool changesContent(const ChangeSet& changes, const FileSet& files) {
  for (const auto& [path, bytes] : changes)
    if (path != MapWad::signaturesEntry && !MapFiles::same(MapFiles::find(files, path), bytes)) return true;
  return false;
}

}  // namespace

MapProject::MapProject(Source source, FileSet files, Environment environment)
    : source(std::move(source)),
      files(files),
      undo(environment.runtime.main),
      id_(UUID::random()),
      environment_(std::move(environment)),
      openedFiles_(std::move(files)),
      writer_(std::make_unique<SerialQueue>(saveQueueLabel)) {
  if (!environment_.builtInMaps) environment_.builtInMaps = [] { return BuiltInPacks::locate(); };
  saveState.set(this->source->isFolder() ? SaveState::saved() : SaveState::readOnly());
}

MapProject::~MapProject() {
  autosaveTask_.cancel();
  checkTask_.cancel();
  checkTimer_.cancel();
}

std::shared_ptr<MapProject> MapProject::make(Source source, FileSet files, Environment environment) {
  std::shared_ptr<MapProject> project(
      new MapProject(std::move(source), std::move(files), std::move(environment)));
  project->recheck(true);
  return project;
}

void MapProject::set(ChangeSet changes, const std::string& action) {
  if (!source->isFolder()) return;
  // A path that is not a plain relative path could reach outside the map
  // folder when saved; such entries are dropped, never stored.
  std::erase_if(changes,
                [](const auto& entry) { return InsideFolder::pathProblem(entry.first).has_value(); });
  // Signatures cover the content: a change to it drops them in the same step.
  if (!changes.contains(MapWad::signaturesEntry) && files->contains(MapWad::signaturesEntry) &&
      changesContent(changes, *files))
    changes.emplace(MapWad::signaturesEntry, nullptr);

  ChangeSet previous;
  for (const auto& [path, bytes] : changes) {
    auto held = MapFiles::find(*files, path);
    if (MapFiles::same(held, bytes)) continue;
    previous.emplace(path, held);
    files.mutate([&](FileSet& set) {
      if (bytes)
        set.insert_or_assign(path, bytes);
      else
        set.erase(path);
    });
  }
  if (previous.empty()) return;
  undo.registerUndo([weak = weak_from_this(), previous, action] {
    if (auto project = weak.lock()) project->set(previous, action);
  });
  undo.setActionName(action);
  changed(MapFiles::paths(previous));
}

void MapProject::changed(const std::set<std::string>& paths) {
  dirty.set(true);
  lastChange.set(environment_.runtime.clock().wallNow());
  revision.set(*revision + 1);
  unsaved_.insert(paths.begin(), paths.end());
  saveState.set(SaveState::edited());
  recheck(false);
  scheduleAutosave();
}

std::optional<JSONValue> MapProject::json(const std::string& path) const {
  auto bytes = data(path);
  if (!bytes) return std::nullopt;
  try {
    return JSONValue::parse(*bytes, JSONValue::ParseLimits{48, 8'000'000, 65'536});
  } catch (const JSONParseError&) {
    return std::nullopt;
  }
}

std::string MapProject::name() const {
  if (*report && (*report)->file) return (*report)->file->name;
  if (auto map = json(MapWad::mapEntry))
    if (const auto* object = map->asObject())
      if (const auto* name = object->find("name"); name && name->asString()) return *name->asString();
  if (source->kind == Source::Kind::builtIn) return capitalised(source->pack);
  return source->url.stem().string();
}

bool MapProject::isSigned() const {
  return files->contains(MapWad::signaturesEntry);
}

std::vector<MapIssue> MapProject::issues(MapIssue::Severity severity) const {
  std::vector<MapIssue> out;
  if (!*report) return out;
  for (const auto& issue : (*report)->issues)
    if (issue.severity == severity) out.push_back(issue);
  return out;
}

std::optional<std::string> MapProject::checkedID() const {
  if (!*report || !(*report)->contentHash) return std::nullopt;
  return hex(*(*report)->contentHash);
}

}  // namespace tavik
