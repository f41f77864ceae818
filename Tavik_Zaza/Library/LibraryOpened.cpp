// Folders and packed maps opened from elsewhere, remembered across runs, and
// the recent list. On Linux a bookmark is the item's path itself: it always
// resolves, is never stale, and no access has to be started or stopped.
#include <algorithm>
#include <system_error>

#include "TavikCore/Container/MapWad.h"
#include "Tavik_Zaza/Library/Library.h"
#include "Tavik_Zaza/Library/MapNames.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

// Seconds between 1970-01-01 and 2001-01-01, the recent list's epoch.
constexpr double referenceEpoch = 978307200;

std::string nameOf(const fs::path& url) {
  std::error_code error;
  if (fs::is_directory(url, error)) return MapNames::ofFolder(url, MapNames::fromFileName(url));
  return MapNames::ofPacked(url).value_or(MapNames::fromFileName(url));
}

bool isPresent(const fs::path& url) {
  std::error_code error;
  if (fs::is_directory(url, error)) return fs::exists(fs::symlink_status(url / MapWad::mapEntry, error));
  return fs::exists(fs::symlink_status(url, error));
}

fs::path standardized(const fs::path& url) {
  auto path = fs::absolute(url).lexically_normal();
  return path.has_filename() ? path : path.parent_path();
}

}  // namespace

std::vector<std::string> Library::bookmarks() const {
  std::vector<std::string> out;
  auto stored = environment_.defaults->value(bookmarksKey);
  const auto* list = stored ? stored->asArray() : nullptr;
  if (!list) return out;
  for (const auto& item : *list) {
    if (!item.asString()) return {};
    out.push_back(*item.asString());
  }
  return out;
}

void Library::storeBookmarks(const std::vector<std::string>& list) {
  JSONArray array;
  for (const auto& path : list) array.push_back(JSONValue::string(path));
  environment_.defaults->set(bookmarksKey, JSONValue::array(std::move(array)));
}

Library::Entry Library::open(const fs::path& file) {
  auto url = standardized(file);
  if (auto own = entryForFolder(url)) return *own;
  Entry item{Entry::Kind::opened, nameOf(url), url.string()};
  auto list = *opened;
  std::erase_if(list, [&](const Entry& e) { return e.location == item.location; });
  list.insert(list.begin(), item);
  opened.set(std::move(list));
  saveOpened(url);
  return item;
}

void Library::saveOpened(const fs::path& adding) {
  auto list = bookmarks();
  std::erase(list, adding.string());
  list.insert(list.begin(), adding.string());
  if (list.size() > bookmarkLimit) list.resize(bookmarkLimit);
  storeBookmarks(list);
}

void Library::restoreOpened() {
  std::vector<std::string> kept;
  std::vector<Entry> restored;
  for (const auto& path : bookmarks()) {
    if (path.empty() || path.front() != '/' || !isPresent(path)) continue;
    restored.push_back({Entry::Kind::opened, nameOf(path), path});
    kept.push_back(path);
  }
  opened.set(std::move(restored));
  storeBookmarks(kept);
}

void Library::removeFromList(const Entry& entry) {
  if (entry.kind != Entry::Kind::opened) return;
  auto list = *opened;
  std::erase_if(list, [&](const Entry& e) { return e.id() == entry.id(); });
  opened.set(std::move(list));
  projects_.erase(entry.id());
  auto stored = bookmarks();
  std::erase(stored, entry.location);
  storeBookmarks(stored);
  forgetRecent(entry.id());
}

void Library::noteOpened(const Entry& entry) {
  auto list = recentList();
  std::erase_if(list, [&](const Recent& r) { return r.id == entry.id(); });
  auto now = std::chrono::duration<double>(environment_.project.runtime.clock().wallNow().time_since_epoch());
  list.insert(list.begin(), {entry.id(), now.count() - referenceEpoch});
  if (list.size() > recentLimit) list.resize(recentLimit);
  saveRecent(list);
}

void Library::loadRecent() {
  std::map<std::string, Entry> byID;
  for (const auto& item : all()) byID.emplace(item.id(), item);  // the first of an id wins
  std::vector<Entry> list;
  for (const auto& item : recentList())
    if (auto found = byID.find(item.id); found != byID.end()) list.push_back(found->second);
  recent.set(std::move(list));
}

std::vector<Library::Recent> Library::recentList() const {
  auto stored = environment_.defaults->string(recentKey);
  if (!stored) return {};
  std::vector<Recent> out;
  try {
    auto root = JSONValue::parse(*stored);
    const auto* items = root.asArray();
    if (!items) return {};
    for (const auto& item : *items) {
      const auto* object = item.asObject();
      const auto* id = object ? object->find("id") : nullptr;
      const auto* date = object ? object->find("date") : nullptr;
      if (!id || !id->asString() || !date || !date->asNumber()) return {};
      out.push_back({*id->asString(), *date->asNumber()});
    }
  } catch (const JSONParseError&) {
    return {};
  }
  return out;
}

void Library::saveRecent(const std::vector<Recent>& list) {
  JSONArray array;
  for (const auto& item : list)
    array.push_back(
        JSONValue::object({{"id", JSONValue::string(item.id)}, {"date", JSONValue::number(item.date)}}));
  environment_.defaults->set(recentKey,
                             JSONValue::string(JSONValue::array(std::move(array)).canonicalText()));
  loadRecent();
}

void Library::forgetRecent(const std::string& id) {
  auto list = recentList();
  std::erase_if(list, [&](const Recent& r) { return r.id == id; });
  saveRecent(list);
}

void Library::renameRecent(const std::string& from, const std::string& to) {
  auto list = recentList();
  for (auto& item : list)
    if (item.id == from) item.id = to;
  saveRecent(list);
}

}  // namespace tavik
