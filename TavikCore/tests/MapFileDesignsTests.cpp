// Route designs made from the routes of a map file.
#include <gtest/gtest.h>

#include <cmath>

#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Theme/MapTheme.h"

namespace tavik {
namespace {

MapFile mapWithWorldBox(Point2 origin, double size) {
  MapFile file;
  file.id = "demo";
  file.world.box = {origin, size};
  MapFile::Route route;
  route.id = "loop";
  route.name = "Loop";
  route.points = {origin, {origin.x + size, origin.y}, {origin.x + size / 2, origin.y + size}};
  file.routes = {route};
  return file;
}

TEST(RouteDesignFromMap, PlacesPointsInTheRoutesBoxOrElseTheWorlds) {
  MapFile file = mapWithWorldBox({1000, 2000}, 5000);
  file.routes[0].points = {{3500, 4500}, {1000, 2000}};
  RouteDesign d = RouteDesign::fromMap(file, file.routes[0]);
  EXPECT_EQ(d.points, (std::vector<Point2>{{0.5, 0.5}, {0, 0}}));
  EXPECT_EQ(d.metresPerUnit, 5000);
  EXPECT_EQ(d.id, "loop");
  EXPECT_TRUE(d.isLoop);
  EXPECT_FALSE(d.dataFile);
  EXPECT_EQ(d.dataLo, (Point2{0, 0}));
  EXPECT_EQ(d.dataSize, 1);

  file.routes[0].box = MapFile::Box{{3500, 4500}, 1000};
  d = RouteDesign::fromMap(file, file.routes[0], "given");
  EXPECT_EQ(d.points.front(), (Point2{0, 0}));
  EXPECT_EQ(d.metresPerUnit, 1000);
  EXPECT_EQ(d.id, "given");
}

TEST(RouteDesignFromMap, KeepsLandmarksInSightOnly) {
  MapFile file = mapWithWorldBox({0, 0}, 1000);
  file.world.landmarks = {{"mill", {1030, 500}, 10}, {"tower", {-29, 1029}, 45}};
  const RouteDesign d = RouteDesign::fromMap(file, file.routes[0]);
  ASSERT_EQ(d.landmarks.size(), 1u);
  EXPECT_EQ(d.landmarks[0].kind, "tower");
  EXPECT_DOUBLE_EQ(d.landmarks[0].at.x, -0.029);
  EXPECT_DOUBLE_EQ(d.landmarks[0].at.y, 1.029);
  EXPECT_EQ(d.landmarks[0].yaw, 45);

  struct Case {
    Point2 unit;
    bool inSight;
  };
  for (const Case& c : {Case{{1.03, 0.5}, false}, Case{{-0.03, 0.5}, false}, Case{{-0.029, 1.029}, true},
                        Case{{0.5, 1.0299}, true}, Case{{0.5, NAN}, false}})
    EXPECT_EQ(MapFile::inSight(c.unit), c.inSight) << c.unit.x << "," << c.unit.y;
}

TEST(RouteDesignFromMap, DropsUnknownLegKindsScenerySuitsAndRegionBiomes) {
  MapFile file = mapWithWorldBox({0, 0}, 1000);
  MapFile::Route& r = file.routes[0];
  r.legs = {{100, 1, std::nullopt, "road"}, {200, 6, "Col", "climb"}, {300, 0, "Dash", "sprint"}};
  MapFile::Fork fork{
      0.2, 0.4, {{500, 500}}, {{50, 0, std::nullopt, "gravel"}, {60, 2, "Short", "sprint"}}, "Cut", {"n1"}};
  r.forks = {fork};
  r.scenery = {"coast", "Forest", "mars"};
  r.suits = {"hilly", "downhill", "crit"};
  file.world.regions = {{"Wild", "jungle", {10, 20}, 300, std::nullopt},
                        {"Hills", "alpine", {0, 0}, 50, "pines"}};
  const RouteDesign d = RouteDesign::fromMap(file, r);

  EXPECT_EQ(d.legs,
            (std::vector<Leg>{{100, 1, std::nullopt, Leg::Kind::road}, {300, 0, "Dash", Leg::Kind::sprint}}));
  ASSERT_EQ(d.splits.size(), 1u);
  EXPECT_EQ(d.splits[0].altLegs, (std::vector<Leg>{{60, 2, "Short", Leg::Kind::sprint}}));
  EXPECT_EQ(d.splits[0].alt, (std::vector<Point2>{{0.5, 0.5}}));
  EXPECT_EQ(d.splits[0].altName, "Cut");
  EXPECT_EQ(d.splits[0].altNodes, (std::vector<std::string>{"n1"}));
  EXPECT_EQ(d.lockedTo, (std::vector<Biome>{Biome::coast, Biome::mars}));
  EXPECT_EQ(d.suits, (std::vector<CourseType>{CourseType::hilly, CourseType::crit}));
  EXPECT_EQ(d.regions, (std::vector<MapRegion>{{"Wild", Biome::village, {10, 20}, 300},
                                               {"Hills", Biome::alpine, {0, 0}, 50}}));
}

TEST(RouteDesignFromMap, CarriesRouteAndWorldSettings) {
  MapFile file = mapWithWorldBox({0, 0}, 1000);
  MapFile::Route& r = file.routes[0];
  r.index = 4;
  r.wind = {{0.1, 0.3, 5, 270}};
  r.streets = {{0.25, "High Street"}};
  r.nodes = {"a", "b"};
  r.startAt = 0.1;
  r.startHeight = 12;
  r.racing = false;
  r.labels = true;
  r.time = {TimeOfDay::night};
  r.weather = {Weather::rain};
  file.world.rivers = {{"Usk", {{0, 500}, {1000, 500}}, 14}, {"Other", {{0, 0}}, 3}};
  file.world.geo = MapFile::Geo{{51.5, -3.2}};
  file.world.followRegions = true;
  file.world.tightestBend = 18;
  const RouteDesign d = RouteDesign::fromMap(file, r);
  EXPECT_EQ(d.index, 4);
  EXPECT_EQ(d.wind, (std::vector<WindZone>{{0.1, 0.3, 5, 270}}));
  EXPECT_EQ(d.streets, (std::vector<StreetSpan>{{0.25, "High Street"}}));
  EXPECT_EQ(d.nodes, r.nodes);
  EXPECT_EQ(d.startAt, 0.1);
  EXPECT_EQ(d.startHeight, 12);
  EXPECT_FALSE(d.racing);
  EXPECT_TRUE(d.labels);
  EXPECT_EQ(d.routeTimes, r.time);
  EXPECT_EQ(d.routeWeather, r.weather);
  EXPECT_EQ(d.river, (std::vector<Point2>{{0, 0.5}, {1, 0.5}}));
  EXPECT_EQ(d.riverWidth, 14);
  EXPECT_EQ(d.geoOrigin, (Point2{51.5, -3.2}));
  EXPECT_TRUE(d.followRegions);
  EXPECT_EQ(d.tightestBend, 18);
  EXPECT_TRUE(d.lakes.empty());
  EXPECT_FALSE(d.theme);
}

struct DataFileCase {
  std::vector<std::string> lumps;
  std::optional<std::string> city;
  bool network;
  std::optional<std::string> dataFile;
};

TEST(RouteDesignFromMap, ChoosesTheCityDataFile) {
  const std::vector<DataFileCase> cases = {
      {{"a.json", "b.json"}, "b.json", false, "b"},
      {{"a.json", "b.json"}, std::nullopt, false, std::nullopt},
      {{"a.json", "b.json"}, std::nullopt, true, "demo"},
      {{"a.json", "b.json"}, "c.json", true, "demo"},
      {{"town.json"}, "other.json", false, "town"},
      {{"town"}, std::nullopt, false, "town"},
      {{}, std::nullopt, false, std::nullopt},
  };
  for (const DataFileCase& c : cases) {
    MapFile file = mapWithWorldBox({100, 200}, 800);
    for (const std::string& name : c.lumps) file.world.lumps.push_back({name, "city", "", 0});
    file.world.lumps.push_back({"heights.png", "terrain", "", 0});
    if (c.network) file.world.network = MapFile::Network{};
    file.routes[0].city = c.city;
    const RouteDesign d = RouteDesign::fromMap(file, file.routes[0]);
    EXPECT_EQ(d.dataFile, c.dataFile) << c.city.value_or("-");
    // One road both ways follows the data file unless the world says.
    EXPECT_EQ(d.oneRoadBothWays, c.dataFile.has_value());
    EXPECT_EQ(d.dataLo, (c.dataFile ? Point2{100, 200} : Point2{0, 0}));
    EXPECT_EQ(d.dataSize, c.dataFile ? 800 : 1);
    file.world.oneRoadBothWays = false;
    EXPECT_FALSE(RouteDesign::fromMap(file, file.routes[0]).oneRoadBothWays);
  }
}

TEST(MapFileDesigns, DesignIDsTellMapsApart) {
  Bytes hash(32);
  for (std::size_t i = 0; i < hash.size(); ++i) hash[i] = static_cast<std::uint8_t>(0xa0 + i);
  const std::string id = MapFile::designID("loop", hash);
  EXPECT_EQ(id, "loop@a0a1a2a3a4a5");
  EXPECT_EQ(id.size(), 17u);
  hash[5] = 0;
  EXPECT_NE(MapFile::designID("loop", hash), id);
  EXPECT_EQ(MapFile::designID("loop", Bytes{0x0f, 0x10}), "loop@0f10");

  MapFile file = mapWithWorldBox({0, 0}, 10);
  EXPECT_EQ(file.designs(std::nullopt).front().id, "loop");
  EXPECT_EQ(file.designs(Bytes{1, 2, 3, 4, 5, 6, 7}).front().id, "loop@010203040506");
}

MapFile mapWithTerrain() {
  MapFile file = mapWithWorldBox({0, 0}, 1000);
  file.routes[0].index = 3;
  file.routes[0].box = MapFile::Box{{0, 0}, 500};
  file.world.network = MapFile::Network{};
  MapFile::Terrain terrain;
  terrain.lakes = {{"Mere", {{250, 250}, {500, 0}}, 4, 1, 2, "#336699"},
                   {std::nullopt, {{0, 0}}, 1, {}, {}, "blue"}};
  terrain.hills = {{{250, 0}, {50, 100}, 30, 80}};
  terrain.coasts = {{{0, 500}, {500, 500}}};
  terrain.snowline = 900;
  terrain.grid = MapFile::TerrainBase{{0, 0}, 10, -5, 300};
  terrain.roughness = MapFile::TerrainRoughness{7, {1, 1}, 2};
  file.world.terrain = terrain;
  file.world.regions = {{"Woods", "forest", {0, 0}, 5000, std::nullopt}};
  return file;
}

TEST(MapFileDesigns, AddedMapsCarryTheirGround) {
  const MapFile file = mapWithTerrain();
  MapTheme theme;
  theme.timesOfDay = {TimeOfDay::sunset};
  const auto designs = file.rideDesigns(MapFile::Origin::added(Bytes(32, 0xab)), theme, {}, {});
  ASSERT_EQ(designs.size(), 1u);
  const RouteDesign& d = designs[0];
  EXPECT_EQ(d.id, "loop@abababababab");
  EXPECT_EQ(d.index, 0);
  EXPECT_FALSE(d.dataFile);
  EXPECT_EQ(d.dataLo, (Point2{0, 0}));
  EXPECT_EQ(d.dataSize, 500);
  ASSERT_EQ(d.lakes.size(), 2u);
  EXPECT_EQ(d.lakes[0], (DesignLake{"Mere", {{0.5, 0.5}, {1, 0}}, 4, 1, 2, 0x336699}));
  EXPECT_FALSE(d.lakes[1].shore);
  EXPECT_EQ(d.hills, (std::vector<MapFile::Hill>{{{0.5, 0}, {0.1, 0.2}, 30, 80}}));
  EXPECT_EQ(d.coasts, (std::vector<std::vector<Point2>>{{{0, 1}, {1, 1}}}));
  EXPECT_EQ(d.snowline, 900);
  EXPECT_EQ(d.terrainBase, file.world.terrain->grid);
  EXPECT_EQ(d.terrainRoughness, file.world.terrain->roughness);
  EXPECT_EQ(d.theme, theme);
  // Empty scenery is filled from the regions for the design only.
  EXPECT_EQ(d.lockedTo, (std::vector<Biome>{Biome::forest}));
  EXPECT_TRUE(file.routes[0].scenery.empty());
}

TEST(MapFileDesigns, BuiltInMapsReadTheirDataFile) {
  const MapFile file = mapWithTerrain();
  const auto designs = file.rideDesigns(MapFile::Origin::builtIn("coastal"), std::nullopt, {}, {});
  ASSERT_EQ(designs.size(), 1u);
  const RouteDesign& d = designs[0];
  EXPECT_EQ(d.id, "loop");
  EXPECT_EQ(d.index, 3);
  EXPECT_EQ(d.dataFile, "coastal");
  EXPECT_EQ(d.dataSize, 500);
  EXPECT_TRUE(d.lakes.empty());
  EXPECT_TRUE(d.hills.empty());
  EXPECT_FALSE(d.snowline);
  EXPECT_FALSE(d.terrainBase);
  EXPECT_TRUE(MapFile{}.rideDesigns(MapFile::Origin::builtIn("x"), std::nullopt, {}, {}).empty());
}

TEST(MapFileDesigns, GeographicPlacesAndLegConversions) {
  const MapFile::Geo geo{{51.5, -3.2}};
  EXPECT_EQ(geo.metres(51.5, -3.2), (Point2{0, 0}));
  EXPECT_DOUBLE_EQ(geo.metres(52.5, -3.2).y, -110574);
  EXPECT_NEAR(geo.metres(51.5, -2.2).x, std::cos(51.5 * M_PI / 180) * 111320, 1e-6);

  RouteDesign d;
  EXPECT_FALSE(d.metres(0, 0));
  d.geoOrigin = Point2{10, 20};
  EXPECT_EQ(d.metres(10, 20), (Point2{0, 0}));

  EXPECT_EQ((MapFile::Leg{250, 0, "Dash", "sprint"}).leg(), (Leg{250, 0, "Dash", Leg::Kind::sprint}));
  EXPECT_FALSE((MapFile::Leg{250, 0, std::nullopt, "gravel"}).leg());
  EXPECT_EQ(MapFile::Leg::from(Leg::flat(100, 2)), (MapFile::Leg{100, 2, std::nullopt, "road"}));
  EXPECT_EQ(MapFile::Leg::from(Leg::sprint(80, "Line")).kind, "sprint");
}

// ---- region scenery ----

MapFile::Route routeThrough(std::vector<Point2> points) {
  MapFile::Route route;
  route.points = std::move(points);
  return route;
}

TEST(MapRegionScenery, WeighsRegionsByNearness) {
  MapFile::World world;
  world.regions = {{"Wood", "forest", {0, 0}, 100, std::nullopt}};
  EXPECT_EQ(MapFile::regionScenery(world, routeThrough({{0, 0}, {0, 0}})),
            (std::vector<std::string>{"forest"}));
  EXPECT_TRUE(MapFile::regionScenery(world, routeThrough({})).empty());

  world.regions = {{"Jungle", "jungle", {0, 0}, 100, std::nullopt}};
  EXPECT_TRUE(MapFile::regionScenery(world, routeThrough({{0, 0}})).empty());

  // Four equal weights: a quarter each, ties in name order, three kept.
  world.regions.clear();
  for (std::string biome : {"snow", "forest", "coast", "alpine"})
    world.regions.push_back({biome, biome, {0, 0}, 10, {}});
  EXPECT_EQ(MapFile::regionScenery(world, routeThrough({{0, 0}})),
            (std::vector<std::string>{"alpine", "coast", "forest"}));
}

TEST(MapRegionScenery, DropsBiomesUnderAShareOf15Percent) {
  MapFile::World world;
  // A point at the coast's centre weighs 1; the alpine region at distance d
  // weighs w = exp(-2.2 d^2); pick d for a share w / (1 + w) just under 0.15.
  const double share = 0.149;
  const double w = share / (1 - share);
  const double d = std::sqrt(-std::log(w) / 2.2);
  world.regions = {{"Sea", "coast", {0, 0}, 1, {}}, {"Peaks", "alpine", {d, 0}, 1, {}}};
  EXPECT_EQ(MapFile::regionScenery(world, routeThrough({{0, 0}})), (std::vector<std::string>{"coast"}));

  // A radius under 1 counts as 1: at 1 m the region still weighs exp(-2.2).
  world.regions = {{"Sea", "coast", {0, 0}, 0.2, {}}, {"Sand", "desert", {2, 0}, 0.2, {}}};
  EXPECT_EQ(MapFile::regionScenery(world, routeThrough({{1, 0}})),
            (std::vector<std::string>{"coast", "desert"}));
}

}  // namespace
}  // namespace tavik
