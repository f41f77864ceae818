// The library's tables, lookups and changes.
#include "TavikCore/Library/MapLibrary.h"

#include <algorithm>
#include <map>
#include <set>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Courses/LockedBox.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

using Designs = std::vector<RouteDesign>;

LockedBox<Designs>& downloads() {
  static LockedBox<Designs> box{{}};
  return box;
}

LockedBox<std::map<std::string, fs::path, std::less<>>>& dataFolders() {
  static LockedBox<std::map<std::string, fs::path, std::less<>>> box{{}};
  return box;
}

LockedBox<std::set<std::string, std::less<>>>& customIDs() {
  static LockedBox<std::set<std::string, std::less<>>> box{{}};
  return box;
}

LockedBox<std::map<std::string, std::vector<std::string>>>& customZaza() {
  static LockedBox<std::map<std::string, std::vector<std::string>>> box{{}};
  return box;
}

Designs downloadsCopy() {
  return downloads().withLock([](const Designs& d) { return d; });
}

std::set<std::string, std::less<>> customCopy() {
  return customIDs().withLock([](const auto& ids) { return ids; });
}

template <class Match>
std::optional<RouteDesign> first(const Designs& designs, Match&& match) {
  auto it = std::find_if(designs.begin(), designs.end(), match);
  if (it == designs.end()) return std::nullopt;
  return *it;
}

// Downloaded or custom: the added designs split by whether their ids are custom.
Designs added(bool custom) {
  const auto ids = customCopy();
  Designs out;
  for (RouteDesign& d : downloadsCopy()) {
    if (ids.contains(d.id) == custom) out.push_back(std::move(d));
  }
  return out;
}

}  // namespace

std::vector<RouteDesign> MapLibrary::builtIns(std::vector<RouteDesign> packDesigns) {
  if (packDesigns.empty()) packDesigns.push_back(fallback());
  return packDesigns;
}

const std::vector<RouteDesign>& MapLibrary::all() {
  static const Designs value = builtIns(BuiltInPacks::designs());
  return value;
}

const std::vector<std::string>& MapLibrary::multiplayerIDs() {
  static const std::vector<std::string> value = [] {
    std::vector<std::string> ids;
    for (const RouteDesign& d : all()) ids.push_back(d.id);
    return ids;
  }();
  return value;
}

std::vector<RouteDesign> MapLibrary::downloaded() {
  return added(false);
}

std::vector<RouteDesign> MapLibrary::custom() {
  return added(true);
}

std::vector<RouteDesign> MapLibrary::everything() {
  Designs out = all();
  Designs more = downloaded();
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

std::vector<RouteDesign> MapLibrary::multiplayer() {
  const Designs extra = downloadsCopy();
  Designs out;
  for (const std::string& id : multiplayerIDs()) {
    auto same = [&](const RouteDesign& d) { return d.id == id; };
    if (auto d = first(all(), same)) {
      out.push_back(std::move(*d));
    } else if (auto e = first(extra, same)) {
      out.push_back(std::move(*e));
    }
  }
  return out;
}

std::vector<RouteDesign> MapLibrary::rideWithOthers() {
  Designs out = multiplayer();
  for (RouteDesign& d : downloaded()) {
    if (isDownloadIndex(d.index)) out.push_back(std::move(d));
  }
  return out;
}

std::optional<RouteDesign> MapLibrary::find(std::string_view id) {
  auto same = [&](const RouteDesign& d) { return d.id == id; };
  if (auto d = first(all(), same)) return d;
  return downloads().withLock([&](const Designs& list) { return first(list, same); });
}

std::optional<RouteDesign> MapLibrary::find(std::int64_t index) {
  auto same = [&](const RouteDesign& d) { return d.index == index; };
  if (auto d = first(all(), same)) return d;
  if (!isDownloadIndex(index)) return std::nullopt;
  return downloads().withLock([&](const Designs& list) { return first(list, same); });
}

bool MapLibrary::isMultiplayer(std::string_view id) {
  const auto& ids = multiplayerIDs();
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) return true;
  return downloads().withLock([&](const Designs& list) {
    return std::any_of(list.begin(), list.end(),
                       [&](const RouteDesign& d) { return d.id == id && isDownloadIndex(d.index); });
  });
}

bool MapLibrary::isCustom(std::string_view id) {
  return customIDs().withLock([&](const auto& ids) { return ids.contains(id); });
}

bool MapLibrary::isDownloaded(std::string_view id) {
  return downloads().withLock([&](const Designs& list) {
    return std::any_of(list.begin(), list.end(), [&](const RouteDesign& d) { return d.id == id; });
  });
}

std::optional<std::string> MapLibrary::customMapID(std::string_view designID) {
  if (!isCustom(designID)) return std::nullopt;
  return customZaza().withLock([&](const auto& maps) -> std::optional<std::string> {
    for (const auto& [mapID, ids] : maps) {
      if (std::find(ids.begin(), ids.end(), designID) != ids.end()) return mapID;
    }
    return std::nullopt;
  });
}

std::vector<RouteDesign> MapLibrary::customRoutes(std::string_view mapID) {
  const auto ids = customZaza().withLock([&](const auto& maps) {
    auto it = maps.find(std::string(mapID));
    return it == maps.end() ? std::vector<std::string>{} : it->second;
  });
  const Designs list = downloadsCopy();
  Designs out;
  for (const std::string& id : ids) {
    if (auto d = first(list, [&](const RouteDesign& e) { return e.id == id; })) out.push_back(std::move(*d));
  }
  return out;
}

std::optional<std::string> MapLibrary::customMap(ByteView prefix) {
  if (prefix.empty()) return std::nullopt;
  const std::string start = hex(prefix);
  return customZaza().withLock([&](const auto& maps) -> std::optional<std::string> {
    for (const auto& entry : maps) {
      if (entry.first.starts_with(start)) return entry.first;
    }
    return std::nullopt;
  });
}

void MapLibrary::addDownloaded(const std::vector<RouteDesign>& designs,
                               const std::optional<std::string>& dataKey,
                               const std::optional<fs::path>& dataFolder) {
  std::set<std::string> ids;
  for (const RouteDesign& d : designs) ids.insert(d.id);
  const Designs& builtIn = all();
  // A download can neither replace nor shadow a built-in map.
  auto collides = [&](const RouteDesign& d) {
    return std::any_of(builtIn.begin(), builtIn.end(), [&](const RouteDesign& b) {
      return b.id == d.id || (d.index > 0 && b.index == d.index);
    });
  };
  downloads().withLock([&](Designs& list) {
    std::erase_if(list, [&](const RouteDesign& d) { return ids.contains(d.id); });
    for (const RouteDesign& d : designs) {
      if (!collides(d)) list.push_back(d);
    }
  });
  if (dataKey && dataFolder) dataFolders().withLock([&](auto& folders) { folders[*dataKey] = *dataFolder; });
}

void MapLibrary::addCustom(const std::vector<RouteDesign>& designs, const std::optional<std::string>& mapID) {
  Designs copies = designs;
  std::vector<std::string> ids;
  for (RouteDesign& d : copies) {
    d.index = 0;
    ids.push_back(d.id);
  }
  addDownloaded(copies, std::nullopt, std::nullopt);
  customIDs().withLock([&](auto& set) { set.insert(ids.begin(), ids.end()); });
  if (mapID) customZaza().withLock([&](auto& maps) { maps[*mapID] = ids; });
}

void MapLibrary::removeCustom(const std::vector<std::string>& ids) {
  auto listed = [&](const std::string& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  downloads().withLock(
      [&](Designs& list) { std::erase_if(list, [&](const RouteDesign& d) { return listed(d.id); }); });
  customIDs().withLock([&](auto& set) {
    for (const std::string& id : ids) set.erase(id);
  });
  customZaza().withLock([&](auto& maps) {
    std::erase_if(maps, [&](const auto& entry) {
      return std::any_of(entry.second.begin(), entry.second.end(), listed);
    });
  });
}

void MapLibrary::removeDownloaded() {
  downloads().withLock([](Designs& list) { list.clear(); });
  dataFolders().withLock([](auto& folders) { folders.clear(); });
  customIDs().withLock([](auto& set) { set.clear(); });
  customZaza().withLock([](auto& maps) { maps.clear(); });
}

std::optional<fs::path> MapLibrary::dataURL(std::string_view name, std::string_view suffix) {
  // Split at "/" into at most three parts, empty parts skipped; the third
  // part is the rest of the name after the second separator.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size() && parts.size() < 2; ++i) {
    if (name[i] != '/') continue;
    if (i > start) parts.push_back(name.substr(start, i - start));
    start = i + 1;
  }
  if (start < name.size()) parts.push_back(name.substr(start));
  if (parts.size() != 3 || parts[0] != "zaza") return std::nullopt;
  const auto folder = dataFolders().withLock([&](const auto& folders) -> std::optional<fs::path> {
    auto it = folders.find(parts[1]);
    if (it == folders.end()) return std::nullopt;
    return it->second;
  });
  if (!folder) return std::nullopt;
  const std::string file = std::string(parts[2]) + std::string(suffix) + ".json";
  // The name comes from downloaded data: it must stay inside the folder.
  if (file.front() == '.' || file.find('/') != std::string::npos || file.find('\0') != std::string::npos)
    return std::nullopt;
  return *folder / file;
}

}  // namespace tavik
