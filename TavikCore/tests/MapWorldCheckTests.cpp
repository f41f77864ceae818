#include <gtest/gtest.h>

#include "TavikCore/tests/MapCheckSupport.h"

namespace tavik {
namespace {

MapFile withTerrain() {
  auto map = checkedMap();
  map.world.terrain = MapFile::Terrain{};
  return map;
}

TEST(MapWorldChecks, BoxSizes) {
  struct Case {
    double size;
    std::vector<MapIssue> issues;
  } cases[] = {
      {200, {}},
      {200'000, {}},
      {150, {error("world.box.size", "150 m: a world's box is 200 m to 200 km across")}},
      {199.9, {error("world.box.size", "199 m: a world's box is 200 m to 200 km across")}},
      {1e20, {error("world.box.size", "100000000000000000000 m: a world's box is 200 m to 200 km across")}}};
  for (const auto& c : cases) {
    auto map = checkedMap();
    map.world.box.size = c.size;
    // Route points stay inside any box from 200 m up with an origin at 0.
    map.routes[0].points = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    auto issues = about(issuesOf(map), "world.");
    EXPECT_EQ(issues, c.issues) << c.size;
  }
}

TEST(MapWorldChecks, PlaceOnEarthAndGlobe) {
  auto map = checkedMap();
  map.world.box.origin = {-10'000'001, 0};
  map.world.geo = MapFile::Geo{{85.5, 10}};
  map.routes[0].points = {{-10'000'000, 1000}, {-9'999'000, 1000}, {-9'999'000, 2000}, {-10'000'000, 2000}};
  EXPECT_EQ(issuesOf(map),
            (std::vector<MapIssue>{error("world.box.origin", "is more than 10,000 km away"),
                                   error("world.geo.origin", "expected [latitude, longitude] in degrees")}));
}

TEST(MapWorldChecks, HillCountIsReportedOnceAndEveryHillChecked) {
  auto map = withTerrain();
  map.world.terrain->hills.assign(300, MapFile::Hill{{5000, 5000}, {100, 100}, 0, 100});
  map.world.terrain->hills[299].sigma = {0.5, 100};
  map.world.terrain->hills[299].height = -3001;
  EXPECT_EQ(issuesOf(map),
            (std::vector<MapIssue>{error("world.terrain.hills", "at most 256 hills"),
                                   error("world.terrain.hills[299].sigma", "each from 1 m to 100 km"),
                                   error("world.terrain.hills[299].height", "from -3,000 to 9,000 m")}));
}

TEST(MapWorldChecks, LakeFieldsAllChecked) {
  auto map = withTerrain();
  map.world.terrain->base = -501;
  map.world.terrain->lakes = {MapFile::Lake{"", {{0, 0}, {10, 10}}, 9001, 0.5, 201, "red"}};
  EXPECT_EQ(issuesOf(map), (std::vector<MapIssue>{
                               error("world.terrain.base", "a height from -500 to 9,000 m"),
                               error("world.terrain.lakes[0].points", "needs 3 to 20000 points; it has 2"),
                               error("world.terrain.lakes[0].level", "a height from -500 to 9,000 m"),
                               error("world.terrain.lakes[0].name", "can't be empty"),
                               error("world.terrain.lakes[0].bank", "from 1 to 500 m"),
                               error("world.terrain.lakes[0].depth", "from 0.2 to 200 m"),
                               error("world.terrain.lakes[0].shore", "expected a colour, \"#rrggbb\"")}));
}

TEST(MapWorldChecks, HeightGrid) {
  struct Case {
    MapFile::TerrainBase grid;
    std::vector<MapIssue> issues;
  } cases[] = {
      {{{0, 0}, 10, -20, 100}, {}},
      {{{0, 0}, 10, 100, 100}, {error("world.terrain.base.high", "must be above low")}},
      {{{0, 0}, 0.5, -20'000, -30'000},
       {error("world.terrain.base.cell", "from 1 to 1,000 m between samples"),
        error("world.terrain.base", "low and high are heights from -12,000 to 9,000 m"),
        error("world.terrain.base.high", "must be above low")}},
      {{{-5000, 0}, 1000, 0, 1}, {error("world.terrain.base.origin", farOutside)}},
  };
  for (const auto& c : cases) {
    auto map = withTerrain();
    map.world.terrain->grid = c.grid;
    EXPECT_EQ(issuesOf(map), c.issues);
  }
}

TEST(MapWorldChecks, IsletsRocksSeedsAndRoughness) {
  auto map = withTerrain();
  auto& terrain = *map.world.terrain;
  terrain.islets = {MapFile::Islet{{5000, 5000}, 0.5, 2001}};
  terrain.rocks.assign(1024, MapFile::SeaRock{{5000, 5000}, 1, 1, 0});
  terrain.rocks[1].seed = 4'294'967'295;
  EXPECT_EQ(issuesOf(map),
            (std::vector<MapIssue>{error("world.terrain.islets[0].radius", "from 1 to 5,000 m"),
                                   error("world.terrain.islets[0].height", "from 0 to 2,000 m")}));
  terrain.islets.clear();
  terrain.rocks.push_back(MapFile::SeaRock{{5000, 5000}, 0.4, 301, -1});
  terrain.rocks[0].seed = 4'294'967'296;
  terrain.snowline = 9001;
  terrain.roughness = MapFile::TerrainRoughness{-1, {0, 10'000'001}, 3};
  const std::string seed = "a whole number from 0 to 4,294,967,295";
  EXPECT_EQ(
      issuesOf(map),
      (std::vector<MapIssue>{
          error("world.terrain.rocks", "at most 1024 rocks"), error("world.terrain.rocks[0].seed", seed),
          error("world.terrain.rocks[1024].radius", "from 0.5 to 100 m"),
          error("world.terrain.rocks[1024].height", "from 0.5 to 300 m"),
          error("world.terrain.rocks[1024].seed", seed),
          error("world.terrain.snowline", "a height from -500 to 9,000 m"),
          error("world.terrain.roughness.seed", seed),
          error("world.terrain.roughness.origin", "is more than 10,000 km away"),
          error("world.terrain.roughness.scale", "from 0.5 to 2"),
          warning("world.terrain.roughness",
                  "only goes on top of a height grid (world.terrain.base as an object); without one the "
                  "regions' roughness is drawn anyway")}));
}

TEST(MapWorldChecks, RegionsAndRivers) {
  auto map = checkedMap();
  map.world.regions = {MapFile::Region{"Wood", "forest", {5000, 5000}, 100, "alpine"},
                       MapFile::Region{"Wood", "Forest", {5000, 5000}, 0, "tropical"}};
  map.world.rivers = {MapFile::River{std::nullopt, {{0, 0}, {10, 0}}, 10},
                      MapFile::River{std::nullopt, {{0, 0}}, 5001}};
  EXPECT_EQ(
      issuesOf(map),
      (std::vector<MapIssue>{
          warning("world.regions[1].biome",
                  "\"Forest\" isn't a biome this version knows; it's countryside here"),
          error("world.regions[1].radius", "from 1 m to 1,000 km"),
          warning("world.regions[1].flavour",
                  "\"tropical\" isn't a feel this version knows (alpine, mediterranean, other, temperate)"),
          error("world.rivers[1].points", "needs 2 to 20000 points; it has 1"),
          error("world.rivers[1].width", "from 1 to 5,000 m"),
          warning("world.rivers", "this version draws the first river only")}));
}

TEST(MapWorldChecks, LandmarkKinds) {
  const std::string refused = " isn't allowed: 1–40 letters, digits, '_' and '-'";
  struct Case {
    std::string kind;
    MapValidation::Kinds kinds;
    std::vector<MapIssue> issues;
  } cases[] = {
      {"tower", std::nullopt, {}},
      {"tour-de-france_2", std::set<std::string>{"tour-de-france_2"}, {}},
      {"tower",
       std::set<std::string>{},
       {warning("world.landmarks[0].kind",
                "\"tower\" isn't drawn: the map has no landmarks.json to draw it from")}},
      {"tower",
       std::set<std::string>{"castle"},
       {warning("world.landmarks[0].kind",
                "\"tower\" isn't a kind of landmark in the map's landmarks.json, so it isn't drawn")}},
      {"tőwer", std::set<std::string>{}, {error("world.landmarks[0].kind", "\"tőwer\"" + refused)}},
      {"", std::nullopt, {error("world.landmarks[0].kind", "\"\"" + refused)}},
      {std::string(41, 'a'),
       std::nullopt,
       {error("world.landmarks[0].kind", "\"" + std::string(41, 'a') + "\"" + refused)}},
  };
  for (const auto& c : cases) {
    auto map = checkedMap();
    map.world.landmarks = {MapFile::Landmark{c.kind, {5000, 5000}, 0}};
    EXPECT_EQ(issuesOf(map, false, false, c.kinds), c.issues) << c.kind;
  }
}

TEST(MapWorldChecks, NamesWrittenOnTheMap) {
  auto map = checkedMap();
  map.world.regions = {MapFile::Region{"", "forest", {5000, 5000}, 100, std::nullopt}};
  map.world.rivers = {MapFile::River{"a  b", {{0, 0}, {10, 0}}, 10}};
  map.world.villages = {MapFile::Village{"@dale", "farm", {5000, 5000}, 100, std::nullopt}};
  map.world.network =
      MapFile::Network{{{"a", {0, 0}, 0}}, {{"", "tarmac", "a", "a", {{0, 0, 0}, {0, 10, 0}}, std::nullopt}}};
  auto issues = issuesOf(map);
  std::vector<std::string> where;
  for (const auto& issue : issues) where.push_back(issue.path);
  EXPECT_EQ(where, (std::vector<std::string>{"world.regions[0].name", "world.rivers[0].name",
                                             "world.network.roads[0].name", "world.villages[0].name"}));
}

TEST(MapWorldChecks, FollowingAndBends) {
  auto map = checkedMap();
  map.world.followRegions = true;
  map.world.regionsFollowGround = true;
  map.world.tightestBend = 4.9;
  EXPECT_EQ(issuesOf(map),
            (std::vector<MapIssue>{
                warning("world.followRegions", "has no regions to follow: add world.regions"),
                warning("world.regionsFollowGround",
                        "needs world.regions and a height grid (world.terrain.base, heights.png) to follow"),
                error("world.tightestBend", "a radius from 5 to 100 m")}));
}

TEST(MapWorldChecks, VillagesCountAgainstRegions) {
  auto map = checkedMap();
  map.world.regions.assign(64, MapFile::Region{"Wood", "forest", {5000, 5000}, 100, std::nullopt});
  map.world.villages.assign(65, MapFile::Village{"Dale", "farm", {5000, 5000}, 100, std::nullopt});
  map.world.villages[1] = MapFile::Village{"Dale", "farm", {5000, 5000}, 19, 1001};
  auto kinds = std::set<std::string>{"town", "hamlet"};
  auto issues = issuesOf(map, false, false, std::nullopt, std::nullopt);
  EXPECT_EQ(issues, (std::vector<MapIssue>{error("world.villages", "at most 64 villages"),
                                           error("world.villages[1].radius", "from 20 to 5,000 m"),
                                           error("world.villages[1].square", "from 5 to 1,000 m")}));
  map.world.villages.resize(1);
  EXPECT_EQ(issuesOf(map, false, false, std::nullopt, kinds),
            std::vector<MapIssue>{
                warning("world.villages[0].kind",
                        "\"farm\" isn't a kind of village in the map's villages.json (hamlet, town)")});
  EXPECT_EQ(
      issuesOf(map, false, false, std::nullopt, std::set<std::string>{}),
      std::vector<MapIssue>{warning("world.villages[0].kind",
                                    "\"farm\" isn't built: the map has no villages.json to build it from")});
}

TEST(MapWorldChecks, Lumps) {
  const std::string digest(64, 'A');
  const std::string refused =
      " isn't allowed: 1–64 characters of a–z, 0–9, '.', '_' and '-', and not map.json or signatures.json";
  auto map = checkedMap();
  map.world.lumps = {MapFile::Lump{"map.json", "city", digest, 0},
                     MapFile::Lump{"map.json", "city", digest, 0},
                     MapFile::Lump{"roads.bin", "roads", digest.substr(1), 16'777'217},
                     MapFile::Lump{"Big", "city", digest, -1}};
  map.routes[0].city = "roads.bin";
  auto issues = issuesOf(map);
  EXPECT_EQ(std::vector<MapIssue>(issues.begin(), issues.begin() + 8),
            (std::vector<MapIssue>{
                error("world.lumps[0].name", "\"map.json\"" + refused),
                error("world.lumps[1].name", "\"map.json\"" + refused),
                error("world.lumps[1].name", "\"map.json\" is named twice"),
                warning("world.lumps[2].kind",
                        "\"roads\" isn't a kind of lump this version uses; it's carried but not read"),
                error("world.lumps[2].sha256", "expected 64 hex characters"),
                error("world.lumps[2].bytes", "from 0 to 16,777,216"),
                error("world.lumps[3].name", "\"Big\"" + refused),
                error("world.lumps[3].bytes", "from 0 to 16,777,216")}));
  EXPECT_EQ(issues.back(), error("routes[0].city", "\"roads.bin\" isn't a city lump in world.lumps"));
}

}  // namespace
}  // namespace tavik
