#include "TavikCore/Installed/CustomZaza.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Events/RaceLink.h"
#include "TavikCore/Exchange/MapGalleryText.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/Files/FileDescriptor.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "TavikFoundation/Text/TextFold.h"
#include "TavikFoundation/Text/Unicode.h"

namespace fs = std::filesystem;

namespace tavik {
namespace {

// Seconds between 1970-01-01 and 2001-01-01, both UTC.
constexpr double since2001 = 978'307'200;

std::optional<Bytes> readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string prefix12(const std::string& id) {
  return id.substr(0, 12);
}

// A folder of this user's alone, opened without following a link: made 0700
// when missing, refused when it belongs to someone else or others may use it.
FileDescriptor privateFolder(int parent, const std::string& name) {
  if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) throw systemError(name);
  FileDescriptor fd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) throw systemError(name);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throw systemError(name);
  if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
    errno = EACCES;
    throw systemError(name);
  }
  return fd;
}

fs::path defaultShareFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && fs::path(runtime).is_absolute()) return fs::path(runtime) / "tavik-share";
  return fs::temp_directory_path() / ("tavik-share-" + std::to_string(::geteuid()));
}

}  // namespace

CustomZaza::CustomZaza(Options options) : options_(std::move(options)) {
  folder_ = options_.folder ? *options_.folder : UserFolders::data() / "tavik" / "Zaza";
  if (!options_.log) options_.log = [](const std::string& line) { std::cout << line << std::endl; };
  if (!options_.now)
    options_.now = [] {
      return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() -
             since2001;
    };
  if (!options_.bundledFiles) options_.bundledFiles = [] { return std::vector<fs::path>{}; };
  loadOrigins();
  loadHiding();
  loadBundledCopies();
}

void CustomZaza::log(const std::string& line) const {
  options_.log("[maps] " + line);
}

bool CustomZaza::isMapID(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string CustomZaza::routeKey(std::string_view designID) {
  return std::string(designID.substr(0, designID.find('@')));
}

std::string CustomZaza::fileName(std::string_view name) {
  std::string joined;
  bool gap = false;
  for (const auto& character : unicode::graphemes(name)) {
    const auto scalars = TextFold::scalars(character);
    if (scalars.empty() || !TextFold::isLetterOrNumber(scalars[0])) {
      gap = true;
      continue;
    }
    if (gap && !joined.empty()) joined += '-';
    gap = false;
    for (char32_t c : scalars) joined += TextFold::utf8(TextFold::lower(c));
  }
  std::string ascii;
  for (char c : joined)
    if (static_cast<unsigned char>(c) < 0x80) ascii += c;
  if (ascii.empty()) return "map";
  return ascii.substr(0, 40);
}

// ---- files of the store ----

void CustomZaza::makeFolder() const {
  std::error_code ignored;
  fs::create_directories(folder_, ignored);
}

void CustomZaza::writeFile(const char* name, const JSONValue& json) const {
  makeFolder();
  try {
    AtomicFile::write(folder_ / name, json.canonicalData());
  } catch (const std::exception&) {
    // The state in memory stands; the next change writes the whole file again.
  }
}

std::optional<JSONValue> CustomZaza::readJSON(const char* name) const {
  auto bytes = readBytes(folder_ / name);
  if (!bytes) return std::nullopt;
  try {
    return JSONValue::parse(*bytes);
  } catch (const JSONParseError&) {
    return std::nullopt;
  }
}

void CustomZaza::setOrigins(std::map<std::string, std::string> next) {
  origins.publish(std::move(next));
  JSONObject object;
  for (const auto& [id, url] : *origins) object.set(id, JSONValue::string(url));
  writeFile(originsFile, JSONValue::object(std::move(object)));
}

void CustomZaza::loadOrigins() {
  auto json = readJSON(originsFile);
  const JSONObject* object = json ? json->asObject() : nullptr;
  if (!object) return;
  std::map<std::string, std::string> kept;
  for (const auto& member : object->members()) {
    const std::string* text = member.value.asString();
    if (!text) return;  // not an object of strings: left as it is
    if (!isMapID(member.key)) continue;
    if (auto address = RaceLink::downloadAddress(*text)) kept[member.key] = *address;
  }
  setOrigins(std::move(kept));
}

std::optional<std::string> CustomZaza::origin(const std::string& id) const {
  auto found = origins->find(id);
  if (found == origins->end()) return std::nullopt;
  return found->second;
}

// ---- loading and registering ----

std::vector<CustomZaza::Route> CustomZaza::routes(const MapReport& report) {
  std::map<std::string, const RouteDesign*> designs;
  const auto wadDesigns = report.wadDesigns();
  for (const auto& design : wadDesigns) designs.emplace(design.id, &design);
  std::vector<Route> out;
  for (const auto& summary : report.routes) {
    auto found = designs.find(summary.designID);
    if (found != designs.end())
      out.push_back({found->second->id, summary.name, summary.lapLength, summary.ascent});
  }
  return out;
}

CustomZaza::Installed CustomZaza::registerMap(const MapReport& report, const fs::path& mapFolder) {
  const std::string id = hex(*report.contentHash);
  MapLibrary::addCustom(report.wadDesigns(), id);
  const MapFile& file = *report.file;
  Installed record{
      id,           file.name,       file.blurb,     file.author.name,      file.id,
      file.version, file.author.key, routes(report), report.checkedByTavik, bundledIDs.count(id) > 0,
      std::nullopt, report.theme};
  std::error_code error;
  if (fs::is_regular_file(mapFolder / "preview.png", error)) record.preview = mapFolder / "preview.png";
  installed.mutate([&](std::vector<Installed>& list) {
    std::erase_if(list, [&](const Installed& m) { return m.id == id; });
    list.push_back(record);
    std::stable_sort(list.begin(), list.end(), [](const Installed& a, const Installed& b) {
      if (galleryText::nameLess(a.name, b.name)) return true;
      if (galleryText::nameLess(b.name, a.name)) return false;
      return a.id < b.id;
    });
  });
  std::string routeNames;
  for (const auto& route : record.routes) routeNames += ", " + route.name;
  log("map " + prefix12(id) + " added: " + record.name + routeNames);
  return record;
}

void CustomZaza::loadKept(const std::string& id) {
  std::string reason;
  try {
    const MapWad wad = MapWad::read(mapFolder(id), MapWadLimits::standard);
    if (wad.contentID() != id) {
      reason = "its files have changed since it was added";
    } else {
      const MapReport report =
          MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, options_.maintainerKeys);
      if (report.ok() && report.file && report.contentHash) {
        registerMap(report, mapFolder(id));
        return;
      }
      const auto errors = report.errors();
      reason = errors.empty() ? "it can't be read" : errors.front().description();
    }
  } catch (const MapWadError& e) {
    reason = e.message();
  } catch (const std::exception& e) {
    reason = e.what();
  }
  log("kept map " + prefix12(id) + " no longer loads: " + reason);
}

void CustomZaza::loadInstalled() {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  for (const auto& name : names) {
    if (!isMapID(name)) continue;
    if (maintainersHidden->count(name)) {
      if (auto bytes = readBytes(mapFolder(name) / MapWad::mapEntry)) {
        try {
          std::vector<MapIssue> warnings;
          const MapFile file = MapFile::fromData(*bytes, warnings);
          noteWithdrawn({name, file.name, file.author.name});
        } catch (const std::exception&) {
          // A withdrawn map whose file can't be read gets no notice; it still goes.
        }
      }
      removeFiles(name);
    } else if (std::none_of(hidden().begin(), hidden().end(),
                            [&](const HiddenMap& m) { return m.id == name; })) {
      loadKept(name);
    }
  }
}

std::optional<CustomZaza::Installed> CustomZaza::map(std::string_view designID) const {
  for (const auto& m : *installed)
    for (const auto& route : m.routes)
      if (route.id == designID) return m;
  return std::nullopt;
}

// ---- removal ----

void CustomZaza::take(const Installed& map) {
  std::vector<std::string> ids;
  for (const auto& route : map.routes) ids.push_back(route.id);
  MapLibrary::removeCustom(ids);
  installed.mutate([&](std::vector<Installed>& list) {
    std::erase_if(list, [&](const Installed& m) { return m.id == map.id; });
  });
  removeFiles(map.id);
}

void CustomZaza::removeFiles(const std::string& id) {
  if (origins->count(id)) {
    auto next = *origins;
    next.erase(id);
    setOrigins(std::move(next));
  }
  std::error_code ignored;
  fs::remove_all(mapFolder(id), ignored);
}

void CustomZaza::remove(const std::string& id) {
  auto found =
      std::find_if(installed->begin(), installed->end(), [&](const Installed& m) { return m.id == id; });
  if (found == installed->end()) return;
  const Installed map = *found;
  auto copy = bundledCopies->find(map.key);
  if (copy != bundledCopies->end() && copy->second.kind == map.kind()) {
    auto next = *bundledCopies;
    next[map.key].deleted = true;
    setBundledCopies(std::move(next));
  }
  take(map);
  log("map " + prefix12(id) + " deleted: " + map.name);
}

void CustomZaza::removeAll() {
  for (const auto& m : *installed) {
    std::vector<std::string> ids;
    for (const auto& route : m.routes) ids.push_back(route.id);
    MapLibrary::removeCustom(ids);
  }
  installed.set({});
  setOrigins({});
  setHiding({});
  setBundledCopies({});
  bundledIDs.clear();
  std::error_code error;
  std::vector<fs::path> doomed;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
    if (isMapID(it->path().filename().string())) doomed.push_back(it->path());
  for (const auto& path : doomed) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
}

// ---- the shareable file ----

std::optional<fs::path> CustomZaza::shareableFile(const std::string& id) const {
  auto found =
      std::find_if(installed->begin(), installed->end(), [&](const Installed& m) { return m.id == id; });
  if (found == installed->end()) return std::nullopt;
  const std::string name = fileName(found->name) + "." + MapWad::fileExtension;
  try {
    const MapWad wad = MapWad::read(mapFolder(id), MapWadLimits::standard);
    if (wad.contentID() != id) return std::nullopt;
    const fs::path base = options_.shareFolder ? *options_.shareFolder : defaultShareFolder();
    fs::create_directories(base.parent_path());
    FileDescriptor root = privateFolder(AT_FDCWD, base.string());
    const std::string inner = "share-" + prefix12(id);
    FileDescriptor folder = privateFolder(root.get(), inner);
    AtomicFile::write(folder.get(), name, wad.zipped(), (base / inner / name).string(), {}, 0600);
    return base / inner / name;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace tavik
