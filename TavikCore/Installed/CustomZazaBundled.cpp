// The maps that come with the app: installed like any other map, replaced by
// a newer version from a later release, never put back once the rider
// removed or hid them, and remembered by map key in "bundled.json".
#include <algorithm>
#include <fstream>
#include <iterator>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Installed/CustomZaza.h"

namespace fs = std::filesystem;

namespace tavik {
namespace {

std::optional<CustomZaza::BundledFile> readBundled(const fs::path& url) {
  try {
    std::error_code error;
    if (!fs::is_regular_file(url, error)) return std::nullopt;
    MapWad wad = MapWad::readContents(url, MapWadLimits::standard);
    auto entry = wad.files.find(MapWad::mapEntry);
    if (entry == wad.files.end()) return std::nullopt;
    std::vector<MapIssue> warnings;
    const MapFile file = MapFile::fromData(entry->second, warnings);
    return CustomZaza::BundledFile{wad.contentID(),
                                   file.name,
                                   file.version,
                                   {file.id, file.author.name, file.author.key},
                                   std::move(wad)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<CustomZaza::Kind> kindInFolder(const fs::path& folder) {
  try {
    std::ifstream in(folder / MapWad::mapEntry, std::ios::binary);
    if (!in) return std::nullopt;
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<MapIssue> warnings;
    const MapFile file = MapFile::fromData(bytes, warnings);
    return CustomZaza::Kind{file.id, file.author.name, file.author.key};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

JSONValue copyJSON(const CustomZaza::BundledCopy& c) {
  return JSONValue::object({{"id", JSONValue::string(c.id)},
                            {"version", JSONValue::signedInteger(c.version)},
                            {"kind", c.kind.json()},
                            {"deleted", JSONValue::boolean(c.deleted)}});
}

std::optional<CustomZaza::BundledCopy> readCopy(const JSONValue& v) {
  const JSONObject* o = v.asObject();
  if (!o) return std::nullopt;
  const JSONValue* id = o->find("id");
  const JSONValue* version = o->find("version");
  const JSONValue* kind = o->find("kind");
  const JSONValue* deleted = o->find("deleted");
  if (!id || !id->asString() || !version || !version->asSigned64() || !kind || !deleted || !deleted->asBool())
    return std::nullopt;
  auto k = CustomZaza::Kind::read(*kind);
  if (!k) return std::nullopt;
  return CustomZaza::BundledCopy{*id->asString(), *version->asSigned64(), *k, *deleted->asBool()};
}

std::string firstErrors(const MapReport& report) {
  std::string list;
  const auto errors = report.errors();
  for (std::size_t i = 0; i < errors.size() && i < 3; ++i) list += (i ? ", " : "") + errors[i].description();
  return "[" + list + "]";
}

}  // namespace

JSONValue CustomZaza::Kind::json() const {
  JSONObject o{{"key", JSONValue::string(key)}, {"author", JSONValue::string(author)}};
  if (authorKey) o.set("authorKey", JSONValue::string(*authorKey));
  return JSONValue::object(std::move(o));
}

std::optional<CustomZaza::Kind> CustomZaza::Kind::read(const JSONValue& json) {
  const JSONObject* o = json.asObject();
  if (!o) return std::nullopt;
  const JSONValue* key = o->find("key");
  const JSONValue* author = o->find("author");
  if (!key || !key->asString() || !author || !author->asString()) return std::nullopt;
  Kind kind{*key->asString(), *author->asString(), std::nullopt};
  if (const JSONValue* authorKey = o->find("authorKey")) {
    if (!authorKey->asString()) return std::nullopt;
    kind.authorKey = *authorKey->asString();
  }
  return kind;
}

void CustomZaza::setBundledCopies(std::map<std::string, BundledCopy> next) {
  if (!bundledCopies.set(std::move(next))) return;
  JSONObject o;
  for (const auto& [key, copy] : *bundledCopies) o.set(key, copyJSON(copy));
  writeFile(bundledFile, JSONValue::object(std::move(o)));
}

void CustomZaza::loadBundledCopies() {
  auto json = readJSON(bundledFile);
  const JSONObject* o = json ? json->asObject() : nullptr;
  if (!o) return;
  std::map<std::string, BundledCopy> read;
  for (const auto& member : o->members()) {
    auto copy = readCopy(member.value);
    if (!copy) return;  // one bad entry and the whole file is ignored
    if (isMapID(copy->id)) read[member.key] = *copy;
  }
  bundledIDs.clear();
  for (const auto& [key, copy] : read) bundledIDs.insert(copy.id);
  setBundledCopies(std::move(read));
}

void CustomZaza::recordCopy(const BundledFile& file, const std::string& id, std::int64_t version) {
  auto next = *bundledCopies;
  next[file.kind.key] = {id, version, file.kind, false};
  setBundledCopies(std::move(next));
  bundledIDs.insert(id);
}

std::optional<std::vector<CustomZaza::Installed>> CustomZaza::bundledPlan(const BundledFile& file) {
  auto copy = bundledCopies->find(file.kind.key);
  const bool hasCopy = copy != bundledCopies->end();
  if (hasCopy && copy->second.deleted && copy->second.kind == file.kind) return std::nullopt;
  if (std::any_of(installed->begin(), installed->end(),
                  [&](const Installed& m) { return m.id == file.id; })) {
    recordCopy(file, file.id, file.version);
    return std::nullopt;
  }
  std::optional<std::string> hiddenID;
  for (const auto& m : hidden()) {
    const bool named = hasCopy && copy->second.id == m.id;
    if (named || kindInFolder(mapFolder(m.id)) == std::optional(file.kind)) {
      hiddenID = m.id;
      break;
    }
  }
  if (isHidden(file.id) || hiddenID) {
    if (!hasCopy) recordCopy(file, hiddenID.value_or(file.id), file.version);
    return std::nullopt;
  }
  std::vector<Installed> same;
  for (const auto& m : *installed)
    if (m.kind() == file.kind) same.push_back(m);
  if (same.empty()) return same;
  const Installed* newest = &same.front();
  for (const auto& m : same)
    if (m.version > newest->version) newest = &m;
  if (newest->version >= file.version) {
    recordCopy(file, newest->id, newest->version);
    return std::nullopt;
  }
  return same;
}

std::map<std::string, std::string> CustomZaza::addBundled() {
  auto urls = options_.bundledFiles();
  std::sort(urls.begin(), urls.end(), [](const fs::path& a, const fs::path& b) {
    return a.filename().string() < b.filename().string();
  });
  std::vector<BundledFile> files;
  for (const auto& url : urls)
    if (auto file = readBundled(url)) files.push_back(std::move(*file));
  for (const auto& file : files) bundledIDs.insert(file.id);

  std::vector<std::pair<const BundledFile*, std::vector<Installed>>> plans;
  for (const auto& file : files)
    if (auto replaced = bundledPlan(file)) plans.emplace_back(&file, std::move(*replaced));

  std::map<std::string, std::string> moved;
  for (const auto& [file, replaced] : plans) {
    const MapReport report =
        MapValidation::check(file->wad, MapLimits::standard, MapWadLimits::standard, options_.maintainerKeys);
    if (refusal(file->id)) continue;
    auto copy = bundledCopies->find(file->kind.key);
    if (copy != bundledCopies->end() && copy->second.deleted) continue;
    if (std::any_of(installed->begin(), installed->end(),
                    [&](const Installed& m) { return m.id == file->id; }))
      continue;
    if (!report.ok() || !report.contentHash || hex(*report.contentHash) != file->id) {
      log("bundled map " + file->name + " doesn't check out: " + firstErrors(report));
      continue;
    }
    std::error_code ignored;
    fs::remove_all(mapFolder(file->id), ignored);
    Installed added;
    try {
      added = install(report);
    } catch (const std::exception& e) {
      log("bundled map " + file->name + " couldn't be added: " + e.what());
      continue;
    }
    for (const auto& old : replaced) {
      if (old.id == added.id) continue;
      for (const auto& route : old.routes) {
        auto match = std::find_if(added.routes.begin(), added.routes.end(),
                                  [&](const Route& r) { return routeKey(r.id) == routeKey(route.id); });
        if (match == added.routes.end()) match = added.routes.begin();
        if (match != added.routes.end()) moved[route.id] = match->id;
      }
      take(old);
      log("map " + old.id.substr(0, 12) + " (" + old.name + " version " + std::to_string(old.version) +
          ") replaced by version " + std::to_string(added.version) + ", which comes with Tavik");
    }
    recordCopy(*file, added.id, added.version);
  }
  installed.mutate([&](std::vector<Installed>& list) {
    for (auto& m : list) m.bundled = bundledIDs.count(m.id) > 0;
  });
  return moved;
}

}  // namespace tavik
