// Finding and loading the built-in packs, once per process.
#include "TavikCore/BuiltInPacks/BuiltInPacks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "TavikCore/Courses/LockedBox.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

LockedBox<std::optional<fs::path>>& chosen() {
  static LockedBox<std::optional<fs::path>> box{std::nullopt};
  return box;
}

bool accepted(const fs::path& folder) {
  std::error_code error;
  return fs::is_regular_file(folder / BuiltInPacks::indexEntry, error);
}

Bytes readWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::system_error(errno ? errno : ENOENT, std::generic_category(), file.string());
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::system_error(EIO, std::generic_category(), file.string());
  return bytes;
}

// The program as it was started: the first command-line argument.
std::optional<fs::path> programArgument() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string first;
  if (!in || !std::getline(in, first, '\0') || first.empty()) return std::nullopt;
  return fs::path(first);
}

fs::path programFolder() {
  const auto argument = programArgument();
  if (!argument) return "/";
  return argument->parent_path();
}

// The installed resources: <prefix>/share/tavik beside <prefix>/bin.
std::optional<fs::path> installedResources() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return exe.parent_path().parent_path() / "share" / "tavik";
}

std::optional<fs::path> walkUp(const fs::path& start) {
  if (auto resources = MapFile::findResources(start)) return *resources / "Zaza";
  return std::nullopt;
}

[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "TavikCore/BuiltInPacks: Fatal error: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

std::string describe(const std::exception& error) {
  if (const auto* decode = dynamic_cast<const MapDecodeError*>(&error)) return decode->description();
  return error.what();
}

MapFile readPackMap(const fs::path& folder) {
  const Bytes bytes = readWhole(folder / "map.json");
  JSONValue json;
  try {
    json = JSONValue::parse(bytes, JSONValue::ParseLimits{48, 8'000'000, 65'536});
  } catch (const JSONParseError& error) {
    throw MapDecodeError("map.json", "isn't valid JSON (" + error.description() + ")");
  }
  std::vector<MapIssue> warnings;
  return MapFile::fromJSON(json, warnings);
}

// Every built-in route has an id and a network number of its own.
void checkDesigns(const std::vector<BuiltInPacks::Pack>& packs) {
  std::set<std::string> ids;
  std::set<std::int64_t> indexes;
  for (const auto& pack : packs) {
    for (const RouteDesign& d : pack.designs) {
      if (!ids.insert(d.id).second)
        throw MapDecodeError("zaza.json", "the route " + d.id + " is in two packs");
      if (d.index < 1 || !indexes.insert(d.index).second)
        throw MapDecodeError("zaza.json", "the route " + d.id + " has no network number of its own (index " +
                                              std::to_string(d.index) + ")");
    }
  }
}

struct Loaded {
  BuiltInPacks::Index index;
  std::vector<BuiltInPacks::Pack> packs;
};

Loaded load() {
  const auto folder = BuiltInPacks::locate();
  if (!folder)
    fatal(
        "Tavik's own maps (Zaza/zaza.json) aren't in this build: bundle Content/Zaza, run inside the "
        "checkout, or set TAVIK_ZAZA");
  try {
    auto [index, packs] = BuiltInPacks::read(*folder);
    return {std::move(index), std::move(packs)};
  } catch (const std::exception& error) {
    fatal("Tavik's own maps in " + folder->string() + " don't read: " + describe(error));
  }
}

// Made once, however many threads ask first.
const Loaded& loaded() {
  static const Loaded value = load();
  return value;
}

}  // namespace

void BuiltInPacks::use(const fs::path& folder) {
  chosen().withLock([&](std::optional<fs::path>& value) { value = folder; });
}

std::optional<fs::path> BuiltInPacks::locate() {
  const auto given = chosen().withLock([](const std::optional<fs::path>& value) { return value; });
  if (given && accepted(*given)) return given;
  if (const char* env = std::getenv(environmentKey); env && *env && accepted(env)) return fs::path(env);
  if (auto resources = installedResources(); resources && accepted(*resources / "Zaza"))
    return *resources / "Zaza";
  std::error_code error;
  if (auto found = walkUp(fs::current_path(error))) return found;
  return walkUp(programFolder());
}

std::pair<BuiltInPacks::Index, std::vector<BuiltInPacks::Pack>> BuiltInPacks::read(const fs::path& folder) {
  Index index = readIndex(readWhole(folder / indexEntry));
  std::vector<Pack> packs;
  for (const std::string& name : index.packs) {
    Pack pack{name, folder / name / "", readPackMap(folder / name), {}};
    pack.designs = pack.file.rideDesigns(MapFile::Origin::builtIn(name), std::nullopt, {}, {});
    packs.push_back(std::move(pack));
  }
  checkDesigns(packs);
  return {std::move(index), std::move(packs)};
}

const std::vector<BuiltInPacks::Pack>& BuiltInPacks::packs() {
  return loaded().packs;
}

const BuiltInPacks::Index& BuiltInPacks::index() {
  return loaded().index;
}

std::vector<RouteDesign> BuiltInPacks::designs() {
  std::vector<RouteDesign> out;
  for (const Pack& pack : packs()) out.insert(out.end(), pack.designs.begin(), pack.designs.end());
  return out;
}

std::optional<BuiltInPacks::Pack> BuiltInPacks::pack(std::string_view name) {
  for (const Pack& pack : packs()) {
    if (pack.name == name) return pack;
  }
  return std::nullopt;
}

std::optional<BuiltInPacks::Pack> BuiltInPacks::pack(const RouteDesign& design) {
  if (!design.dataFile) return std::nullopt;
  return pack(*design.dataFile);
}

std::optional<BuiltInPacks::World> BuiltInPacks::world(const RouteDesign& design) {
  if (!design.dataFile) return std::nullopt;
  for (const World& w : index().worlds) {
    if (std::find(w.packs.begin(), w.packs.end(), *design.dataFile) != w.packs.end()) return w;
  }
  return std::nullopt;
}

}  // namespace tavik
