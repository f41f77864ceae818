// The library's network names and numbers and its automatic choice.
#include <algorithm>

#include "TavikCore/Courses/SceneryTitles.h"
#include "TavikCore/Events/CustomMapNet.h"
#include "TavikCore/Library/MapLibrary.h"

namespace tavik {

namespace {

std::string_view routePart(std::string_view id) {
  return id.substr(0, id.find('@'));
}

bool contains(const std::vector<Biome>& biomes, Biome biome) {
  return std::find(biomes.begin(), biomes.end(), biome) != biomes.end();
}

template <class Keep>
std::vector<const RouteDesign*> kept(const std::vector<RouteDesign>& from, Keep&& keep) {
  std::vector<const RouteDesign*> out;
  for (const RouteDesign& d : from) {
    if (keep(d)) out.push_back(&d);
  }
  return out;
}

}  // namespace

std::string MapLibrary::wireName(const RouteDesign& design) {
  const auto map = customMapID(design.id);
  if (!map) return design.id;
  return std::string(routePart(design.id)) + "@" + *map;
}

std::optional<RouteDesign> MapLibrary::design(std::string_view wireName) {
  const auto parsed = CustomMapNet::parse(wireName);
  if (!parsed) return std::nullopt;
  for (RouteDesign& d : customRoutes(parsed->mapID)) {
    if (routePart(d.id) == parsed->route) return std::move(d);
  }
  return std::nullopt;
}

std::int64_t MapLibrary::wireIndex(const RouteDesign& design) {
  if (design.index > 0) return design.index;
  const auto map = customMapID(design.id);
  if (!map) return 0;
  const auto byte = bytesFromHex(std::string_view(*map).substr(0, 2));
  if (!byte || byte->size() != 1) return 64;
  return 64 + (byte->front() % 64);
}

RouteDesign MapLibrary::automatic(CourseType type, WorldChoice world, std::uint64_t seed) {
  return automatic(all(), type, world, seed);
}

RouteDesign MapLibrary::automatic(const std::vector<RouteDesign>& from, CourseType type, WorldChoice world,
                                  std::uint64_t seed) {
  const std::optional<Biome> b = biome(world);
  auto free = [](const RouteDesign& d) { return d.followRegions || d.lockedTo.empty(); };
  auto fits = [&](const RouteDesign& d) {
    if (std::find(d.suits.begin(), d.suits.end(), type) == d.suits.end()) return false;
    return b ? d.lockedTo.empty() || contains(d.lockedTo, *b) : free(d);
  };
  auto candidates = kept(from, fits);
  if (candidates.empty()) candidates = kept(from, free);
  if (candidates.empty()) candidates = kept(from, [](const RouteDesign&) { return true; });
  // An empty list has nothing to pick from; the library's own list never is.
  if (candidates.empty()) return fallback();
  return *candidates[seed % candidates.size()];
}

RouteDesign CourseRequest::design() const {
  if (auto found = MapLibrary::find(mapID)) return std::move(*found);
  return MapLibrary::automatic(type, WorldChoice::auto_, seed);
}

}  // namespace tavik
