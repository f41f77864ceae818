// The checks of map.json's world: box, terrain, regions, rivers, landmarks,
// region following, villages and lumps.
#include <cmath>

#include "TavikCore/Check/IssueNumbers.h"
#include "TavikCore/Check/MapValidationChecker.h"
#include "TavikCore/Community/MapText.h"
#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Model/Biome.h"
#include "TavikCore/Theme/MapColour.h"
#include "TavikFoundation/Text/DigitGrouping.h"

namespace tavik {

namespace {

constexpr double farAway = 10'000'000;  // metres from 0
constexpr double mostSeed = 4'294'967'295.0;
const std::string heightMessage = "a height from -500 to 9,000 m";
const std::string seedMessage = "a whole number from 0 to 4,294,967,295";
const std::string farAwayMessage = "is more than 10,000 km away";
const std::string farOutsideMessage = "is far outside the world's box";

bool isFarAway(Point2 p) {
  return !(std::abs(p.x) <= farAway && std::abs(p.y) <= farAway);
}

std::string joined(const std::set<std::string>& words) {
  std::string out;
  for (const auto& word : words) out += (out.empty() ? "" : ", ") + word;
  return out;
}

}  // namespace

void MapValidation::Checker::checkWorld(const Kinds& landmarkKinds, const Kinds& villageKinds) {
  checkBox();
  if (file.world.terrain) checkTerrain(*file.world.terrain);
  checkRegions();
  checkRivers();
  checkLandmarks(landmarkKinds);
  if (file.world.network) checkNetwork(*file.world.network);
  checkFollowing();
  checkVillages(villageKinds);
  checkLumps();
}

void MapValidation::Checker::checkBox() {
  const auto& world = file.world;
  if (!inRange(world.box.size, limits.minBox, limits.maxBox))
    error("world.box.size", IssueNumbers::whole(world.box.size) + " m: a world's box is " +
                                IssueNumbers::whole(limits.minBox) + " m to " +
                                IssueNumbers::whole(limits.maxBox / 1000) + " km across");
  if (isFarAway(world.box.origin)) error("world.box.origin", farAwayMessage);
  if (world.geo && !(std::abs(world.geo->origin.x) <= 85 && std::abs(world.geo->origin.y) <= 180))
    error("world.geo.origin", "expected [latitude, longitude] in degrees");
}

void MapValidation::Checker::checkTerrain(const MapFile::Terrain& terrain) {
  range(terrain.base, -500, 9000, "world.terrain.base", heightMessage);
  atMost(terrain.hills.size(), limits.hills, "world.terrain.hills", "hills");
  for (std::size_t i = 0; i < terrain.hills.size(); ++i) {
    const auto& hill = terrain.hills[i];
    auto path = elementPath("world.terrain.hills", i);
    farOutside(hill.centre, path + ".centre");
    if (!inRange(hill.sigma.x, 1, 100'000) || !inRange(hill.sigma.y, 1, 100'000))
      error(path + ".sigma", "each from 1 m to 100 km");
    range(hill.height, -3000, 9000, path + ".height", "from -3,000 to 9,000 m");
  }
  atMost(terrain.coasts.size(), limits.coasts, "world.terrain.coasts", "coasts");
  for (std::size_t i = 0; i < terrain.coasts.size(); ++i)
    points(terrain.coasts[i], elementPath("world.terrain.coasts", i), 3, limits.polygonPoints);
  atMost(terrain.lakes.size(), limits.lakes, "world.terrain.lakes", "lakes");
  for (std::size_t i = 0; i < terrain.lakes.size(); ++i) {
    const auto& lake = terrain.lakes[i];
    auto path = elementPath("world.terrain.lakes", i);
    points(lake.points, path + ".points", 3, limits.polygonPoints);
    range(lake.level, -500, 9000, path + ".level", heightMessage);
    if (lake.name) text(*lake.name, path + ".name", MapText::Kind::label);
    if (lake.bank) range(*lake.bank, 1, 500, path + ".bank", "from 1 to 500 m");
    if (lake.depth) range(*lake.depth, 0.2, 200, path + ".depth", "from 0.2 to 200 m");
    if (lake.shore && !MapColour::parse(*lake.shore))
      error(path + ".shore", "expected a colour, \"#rrggbb\"");
  }
  checkGridAndRoughness(terrain);
  checkTerrainLists(terrain);
}

void MapValidation::Checker::checkGridAndRoughness(const MapFile::Terrain& terrain) {
  if (const auto& grid = terrain.grid) {
    farOutside(grid->origin, "world.terrain.base.origin");
    range(grid->cell, 1, 1000, "world.terrain.base.cell", "from 1 to 1,000 m between samples");
    if (!inRange(grid->low, -12'000, 9000) || !inRange(grid->high, -12'000, 9000))
      error("world.terrain.base", "low and high are heights from -12,000 to 9,000 m");
    if (!(grid->high > grid->low)) error("world.terrain.base.high", "must be above low");
  }
}

void MapValidation::Checker::checkTerrainLists(const MapFile::Terrain& terrain) {
  atMost(terrain.islets.size(), limits.islets, "world.terrain.islets", "islets");
  for (std::size_t i = 0; i < terrain.islets.size(); ++i) {
    const auto& islet = terrain.islets[i];
    auto path = elementPath("world.terrain.islets", i);
    farOutside(islet.at, path + ".at");
    range(islet.radius, 1, 5000, path + ".radius", "from 1 to 5,000 m");
    range(islet.height, 0, 2000, path + ".height", "from 0 to 2,000 m");
  }
  atMost(terrain.rocks.size(), limits.rocks(), "world.terrain.rocks", "rocks");
  for (std::size_t i = 0; i < terrain.rocks.size(); ++i) {
    const auto& rock = terrain.rocks[i];
    auto path = elementPath("world.terrain.rocks", i);
    farOutside(rock.at, path + ".at");
    range(rock.radius, 0.5, 100, path + ".radius", "from 0.5 to 100 m");
    range(rock.height, 0.5, 300, path + ".height", "from 0.5 to 300 m");
    range(static_cast<double>(rock.seed), 0, mostSeed, path + ".seed", seedMessage);
  }
  if (terrain.snowline) range(*terrain.snowline, -500, 9000, "world.terrain.snowline", heightMessage);
  if (const auto& roughness = terrain.roughness) {
    range(static_cast<double>(roughness->seed), 0, mostSeed, "world.terrain.roughness.seed", seedMessage);
    if (isFarAway(roughness->origin)) error("world.terrain.roughness.origin", farAwayMessage);
    range(roughness->scale, 0.5, 2, "world.terrain.roughness.scale", "from 0.5 to 2");
    if (!terrain.grid)
      warning("world.terrain.roughness",
              "only goes on top of a height grid (world.terrain.base as an object); without one the regions' "
              "roughness is drawn anyway");
  }
}

void MapValidation::Checker::checkRegions() {
  const auto& regions = file.world.regions;
  atMost(regions.size(), limits.regions, "world.regions", "regions");
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const auto& region = regions[i];
    auto path = elementPath("world.regions", i);
    text(region.name, path + ".name", MapText::Kind::label);
    if (!biomeNamed(region.biome))
      warning(path + ".biome",
              quoted(region.biome) + " isn't a biome this version knows; it's countryside here");
    farOutside(region.centre, path + ".centre");
    range(region.radius, 1, 1'000'000, path + ".radius", "from 1 m to 1,000 km");
    if (region.flavour && !flavours().contains(*region.flavour))
      warning(path + ".flavour",
              quoted(*region.flavour) + " isn't a feel this version knows (" + joined(flavours()) + ")");
  }
}

void MapValidation::Checker::checkRivers() {
  const auto& rivers = file.world.rivers;
  atMost(rivers.size(), limits.rivers, "world.rivers", "rivers");
  for (std::size_t i = 0; i < rivers.size(); ++i) {
    auto path = elementPath("world.rivers", i);
    points(rivers[i].points, path + ".points", 2, limits.polygonPoints);
    range(rivers[i].width, 1, 5000, path + ".width", "from 1 to 5,000 m");
    if (rivers[i].name) text(*rivers[i].name, path + ".name", MapText::Kind::label);
  }
  if (rivers.size() > 1) warning("world.rivers", "this version draws the first river only");
}

void MapValidation::Checker::checkLandmarks(const Kinds& landmarkKinds) {
  const auto& landmarks = file.world.landmarks;
  atMost(landmarks.size(), limits.landmarks, "world.landmarks", "landmarks");
  for (std::size_t i = 0; i < landmarks.size(); ++i) {
    const auto& kind = landmarks[i].kind;
    auto path = elementPath("world.landmarks", i);
    if (!MapText::isNodeID(kind))
      error(path + ".kind", quoted(kind) + " isn't allowed: 1–40 letters, digits, '_' and '-'");
    else if (landmarkKinds && landmarkKinds->empty())
      warning(path + ".kind", quoted(kind) + " isn't drawn: the map has no landmarks.json to draw it from");
    else if (landmarkKinds && !landmarkKinds->contains(kind))
      warning(path + ".kind",
              quoted(kind) + " isn't a kind of landmark in the map's landmarks.json, so it isn't drawn");
    farOutside(landmarks[i].at, path + ".at");
  }
}

void MapValidation::Checker::checkFollowing() {
  const auto& world = file.world;
  if (world.followRegions && world.regions.empty())
    warning("world.followRegions", "has no regions to follow: add world.regions");
  if (world.regionsFollowGround && (world.regions.empty() || !world.terrain || !world.terrain->grid))
    warning("world.regionsFollowGround",
            "needs world.regions and a height grid (world.terrain.base, heights.png) to follow");
  if (world.tightestBend)
    range(*world.tightestBend, 5, 100, "world.tightestBend", "a radius from 5 to 100 m");
}

void MapValidation::Checker::checkVillages(const Kinds& villageKinds) {
  const auto& villages = file.world.villages;
  atMost(villages.size(), limits.villages(), "world.villages", "villages");
  for (std::size_t i = 0; i < villages.size(); ++i) {
    const auto& village = villages[i];
    auto path = elementPath("world.villages", i);
    text(village.name, path + ".name", MapText::Kind::label);
    if (villageKinds && villageKinds->empty())
      warning(path + ".kind",
              quoted(village.kind) + " isn't built: the map has no villages.json to build it from");
    else if (villageKinds && !villageKinds->contains(village.kind))
      warning(path + ".kind", quoted(village.kind) + " isn't a kind of village in the map's villages.json (" +
                                  joined(*villageKinds) + ")");
    farOutside(village.centre, path + ".centre");
    range(village.radius, 20, 5000, path + ".radius", "from 20 to 5,000 m");
    if (village.square) range(*village.square, 5, 1000, path + ".square", "from 5 to 1,000 m");
  }
}

void MapValidation::Checker::checkLumps() {
  const auto& lumps = file.world.lumps;
  // Lumps have no count limit here, so names are remembered in a set.
  std::set<std::string> seen;
  for (std::size_t i = 0; i < lumps.size(); ++i) {
    const auto& lump = lumps[i];
    auto path = elementPath("world.lumps", i);
    if (!MapPackage::isEntryName(lump.name) || lump.name == MapPackage::mapEntry ||
        lump.name == MapPackage::signaturesEntry)
      error(path + ".name",
            quoted(lump.name) +
                " isn't allowed: 1–64 characters of a–z, 0–9, '.', '_' and '-', and not map.json or "
                "signatures.json");
    if (!seen.insert(lump.name).second) error(path + ".name", quoted(lump.name) + " is named twice");
    if (!lumpKinds().contains(lump.kind))
      warning(path + ".kind",
              quoted(lump.kind) + " isn't a kind of lump this version uses; it's carried but not read");
    auto digest = bytesFromHex(lump.sha256);
    if (!digest || digest->size() != 32) error(path + ".sha256", "expected 64 hex characters");
    if (lump.bytes < 0 || lump.bytes > limits.lumpBytes)
      error(path + ".bytes", "from 0 to " + DigitGrouping::format(limits.lumpBytes));
  }
}

}  // namespace tavik
