// Finding a map's terrain source: the built-in pack's parsed world with its
// height grid, or for a downloaded map the installed folder's grid under a
// world made from the design's terrain base. Sources are read once per data
// file or folder; the lock is held only to look up and to store.
#include <cstdio>
#include <exception>
#include <map>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Courses/LockedBox.h"
#include "TavikCore/Models/ModelFiles.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikWorld/Shared/MapFolders.h"
#include "TavikWorld/Terrain/TerrainWorld.h"

namespace tavik {
namespace {

// A 4096-sample square of 16-bit samples stays far below this even unpacked.
constexpr std::int64_t maxPNGBytes = 64 << 20;

LockedBox<std::map<std::string, TerrainWorld::Source>>& cache() {
  static LockedBox<std::map<std::string, TerrainWorld::Source>> box({});
  return box;
}

std::optional<TerrainWorld::Source> cached(const std::string& key) {
  return cache().withLock([&](auto& m) -> std::optional<TerrainWorld::Source> {
    auto it = m.find(key);
    if (it == m.end()) return std::nullopt;
    return it->second;
  });
}

TerrainWorld::Source store(const std::string& key, TerrainWorld::Source source) {
  cache().withLock([&](auto& m) { m.insert_or_assign(key, source); });
  return source;
}

// The grid of a folder's heights.png placed by a terrain base; prints the
// failure and gives nothing when the file is missing or does not decode.
std::optional<HeightGrid> readGrid(const std::filesystem::path& folder, const MapFile::TerrainBase& base,
                                   const std::string& label) {
  std::string failure;
  if (auto bytes = ModelFiles::read(folder / HeightGrid::fileName, maxPNGBytes)) {
    try {
      HeightGrid::Picture picture = HeightGrid::decodePNG(ByteView(*bytes), 4096);
      HeightGrid grid;
      grid.width = picture.width;
      grid.height = picture.height;
      grid.samples = std::move(picture.samples);
      grid.origin = base.origin;
      grid.cell = base.cell;
      grid.low = base.low;
      grid.high = base.high;
      return grid;
    } catch (const std::exception& e) {
      failure = e.what();
    }
  } else {
    failure = "the file is missing, unreadable or too large";
  }
  std::printf("[terrain] %s: %s doesn't read: %s\n", label.c_str(), HeightGrid::fileName, failure.c_str());
  std::fflush(stdout);
  return std::nullopt;
}

}  // namespace

std::optional<TerrainWorld::Source> TerrainWorld::builtInSource(const MapFile::World& world,
                                                                const std::filesystem::path& folder,
                                                                const std::string& label) {
  const auto& terrain = world.terrain;
  if (!world.network && (!terrain || !terrain->grid)) return std::nullopt;
  Source source{world, std::nullopt};
  if (terrain && terrain->grid) source.grid = readGrid(folder, *terrain->grid, label);
  return source;
}

std::optional<TerrainWorld::Source> TerrainWorld::downloadedSource(const RouteDesign& design,
                                                                   const std::filesystem::path& folder) {
  if (!design.terrainBase) return std::nullopt;
  const MapFile::TerrainBase& base = *design.terrainBase;
  auto grid = readGrid(folder, base, design.id);
  if (!grid) return std::nullopt;
  // A base or design holding a number JSON can't carry reads as no terrain.
  try {
    JSONObject terrain{{"base", JSONValue::object({{"origin", JSONValue::pt(base.origin)},
                                                   {"cell", JSONValue::num(base.cell)},
                                                   {"low", JSONValue::num(base.low)},
                                                   {"high", JSONValue::num(base.high)}})}};
    if (const auto& rough = design.terrainRoughness)
      terrain.set("roughness", JSONValue::object({{"seed", JSONValue::num(static_cast<double>(rough->seed))},
                                                  {"origin", JSONValue::pt(rough->origin)},
                                                  {"scale", JSONValue::num(rough->scale)}}));
    JSONValue value =
        JSONValue::object({{"box", JSONValue::object({{"origin", JSONValue::pt(design.dataLo)},
                                                      {"size", JSONValue::num(design.dataSize)}})},
                           {"terrain", JSONValue::object(std::move(terrain))}});
    std::vector<MapIssue> issues;
    return Source{MapFile::World::fromJSON(value, "terrain", issues), std::move(grid)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<TerrainWorld::Source> TerrainWorld::source(const RouteDesign& design) {
  if (design.dataFile) {
    const std::string& name = *design.dataFile;
    if (auto hit = cached(name)) return hit;
    auto pack = BuiltInPacks::pack(design);
    if (!pack) return std::nullopt;
    auto source = builtInSource(pack->file.world, pack->folder, name);
    if (!source) return std::nullopt;
    return store(name, std::move(*source));
  }
  if (!design.terrainBase) return std::nullopt;
  auto folder = MapFolders::installed(design.id);
  if (!folder) return std::nullopt;
  std::string key = folder->string();
  if (auto hit = cached(key)) return hit;
  auto source = downloadedSource(design, *folder);
  if (!source) return std::nullopt;
  return store(key, std::move(*source));
}

}  // namespace tavik
