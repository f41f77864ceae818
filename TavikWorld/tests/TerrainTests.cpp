#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "TavikCore/Theme/Atmosphere.h"
#include "TavikWorld/Shared/MapFolders.h"
#include "TavikWorld/Terrain/TerrainWorld.h"

namespace tavik {
namespace {
namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("tavik-terrain-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Map units 0..1000 become world metres -1000..1000: k = 2, relief 2.
RouteDesign fixtureDesign() {
  RouteDesign d;
  d.id = "fixture";
  d.dataFile = "fixture";
  d.dataLo = {0, 0};
  d.dataSize = 1000;
  d.nodes = {"a", "b"};
  return d;
}

RouteMap fixtureMap() {
  RouteMap m;
  m.scale = 2000;
  m.centre = {1000, 1000};
  m.relief = 2;
  m.lo = {-50, -60};
  m.hi = {70, 80};
  return m;
}

MapFile::Road road(std::string name, std::string kind, std::string from, std::string to,
                   std::vector<Point3> pts, std::optional<std::string> surface = std::nullopt) {
  return {std::move(name), std::move(kind), std::move(from),
          std::move(to),   std::move(pts),  std::move(surface)};
}

MapFile::World fixtureWorld() {
  MapFile::World w;
  w.box = {{0, 0}, 1000};
  MapFile::Network net;
  net.roads = {
      road("Ridden", "road", "b", "a", {{500, 500, 1}, {600, 500, 2}}),
      road("High Street", "road", "b", "c", {{600, 500, 10}, {600, 600, 20}}, "Gravel"),
      road("Dock", "tunnel", "c", "d", {{100, 100, 0}, {100, 200, 0}}),
      road("Stub", "tunnel", "d", "e", {{300, 300, 0}}),
      road("Old Bridge", "bridge", "e", "f", {{700, 700, 5}, {800, 700, 5}}),
  };
  w.network = net;
  MapFile::Terrain t;
  t.coasts = {{{100, 100}, {900, 100}, {900, 900}, {100, 900}}};
  t.lakes = {{std::nullopt, {{400, 400}, {450, 400}, {450, 450}}, 3, std::nullopt, std::nullopt, "blue"},
             {"Mere", {{200, 200}, {210, 200}, {210, 210}}, 1, 4, 2, "#ff0000"}};
  t.grid = MapFile::TerrainBase{{0, 0}, 10, 0, 655.35};
  t.islets = {{{950, 950}, 10, 3, true}};
  t.rocks = {{{960, 40}, 7, 9, -5}};
  t.snowline = 300;
  t.roughness = MapFile::TerrainRoughness{(std::int64_t{1} << 40) + 7, {12.5, -3}, 4};
  w.terrain = t;
  w.villages = {{"Upton", "hamlet", {500, 500}, 50, 10}, {"Downe", "town", {520, 500}, 50, std::nullopt}};
  w.regions = {{"Hills", "alpine", {300, 300}, 100, "Alpine"},
               {"Shore", "nowhere", {700, 700}, 100, "temperate"}};
  w.regionsFollowGround = true;
  return w;
}

// A grid of 101 × 101 samples whose height at column gx, row gy is f(gx, gy).
void writeHeights(const fs::path& folder, const std::function<double(int, int)>& f) {
  std::vector<std::uint16_t> samples;
  for (int y = 0; y < 101; ++y)
    for (int x = 0; x < 101; ++x) samples.push_back(static_cast<std::uint16_t>(std::lround(f(x, y) * 100)));
  Bytes png = HeightGrid::encodePNG(101, 101, samples);
  std::ofstream(folder / HeightGrid::fileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

TerrainWorld fixtureTerrain(const fs::path& folder) {
  auto source = TerrainWorld::builtInSource(fixtureWorld(), folder, "fixture");
  EXPECT_TRUE(source);
  return TerrainWorld(*source, fixtureDesign(), fixtureMap());
}

TEST(TerrainWorld, PlacesEveryPartOfTheMapInWorldSpace) {
  fs::path folder = scratch("placed");
  writeHeights(folder, [](int x, int) { return x; });
  TerrainWorld t = fixtureTerrain(folder);
  EXPECT_EQ(t.k, 2);
  EXPECT_EQ(t.relief, 2);
  EXPECT_EQ(t.origin, (GroundPoint{-1000, -1000}));
  ASSERT_EQ(t.roads.size(), 5u);
  EXPECT_EQ(t.roads[0].pts[1], (Float3{200, 4, 0}));
  EXPECT_EQ(t.roads[0].a, "b");
  EXPECT_EQ(t.roads[1].surface, RoadSurface::tarmac);  // "Gravel" is not a surface word
  ASSERT_EQ(t.coasts.size(), 1u);
  EXPECT_EQ(t.coasts[0].lo, (GroundPoint{-800, -800}));
  EXPECT_EQ(t.coasts[0].name, "coast");
  EXPECT_EQ(t.coastIndex.cell, 400);
  ASSERT_EQ(t.villages.size(), 2u);
  EXPECT_EQ(t.villages[0].place.rawValue, "hamlet");
  EXPECT_EQ(t.villages[0].radius, 100);
  EXPECT_EQ(t.villages[0].square, 20);
  EXPECT_FALSE(t.villages[1].square);
  // Tunnels keep even a one-point road (it takes part in no test); boxes pad by 20 m.
  ASSERT_EQ(t.tunnels.size(), 2u);
  EXPECT_EQ(t.tunnelBounds[0].lo, (GroundPoint{-820, -820}));
  EXPECT_EQ(t.tunnelBounds[0].hi, (GroundPoint{-780, -580}));
  EXPECT_EQ(t.bridgeNames, std::vector<std::string>{"Old Bridge"});
  ASSERT_EQ(t.lakeInfo.size(), 2u);
  EXPECT_EQ(t.lakes[0].name, "");
  EXPECT_EQ(t.lakeInfo[0].level, 6);
  EXPECT_EQ(t.lakeInfo[0].bank, 8);
  EXPECT_FLOAT_EQ(t.lakeInfo[0].depth, 1.2f);
  EXPECT_FALSE(t.lakeInfo[0].shore);
  EXPECT_EQ(t.lakeInfo[1].bank, 4);
  EXPECT_EQ(t.lakeInfo[1].shore, Atmosphere::lin(0xff0000, 1));
  ASSERT_EQ(t.regions.size(), 2u);
  EXPECT_EQ(t.regions[0].biome, Biome::alpine);
  EXPECT_FALSE(t.regions[0].flavour);  // flavours are matched case and all
  EXPECT_EQ(t.regions[1].biome, Biome::village);
  EXPECT_EQ(t.regions[1].flavour, TerrainWorld::Flavour::temperate);
  EXPECT_TRUE(t.followGround);
  EXPECT_EQ(t.islets[0].radius, 20);
  EXPECT_EQ(t.islets[0].height, 6);
  EXPECT_EQ(t.rocks[0].radius, 7);  // rocks are not scaled
  EXPECT_EQ(t.rocks[0].seed, static_cast<std::uint64_t>(-5));
  EXPECT_EQ(t.snowline, 600);
  EXPECT_EQ(t.roughness->seed, 7u);
  EXPECT_EQ(t.roughness->origin, (GroundPoint{12.5f, -3}));
  EXPECT_EQ(t.lo, (GroundPoint{-1200, -1200}));
  EXPECT_EQ(t.hi, (GroundPoint{1200, 1200}));
  // The grid transform lands on the sample under the map point.
  ASSERT_TRUE(t.grid);
  EXPECT_FLOAT_EQ(t.gScale, 0.05f);
  for (GroundPoint p : {GroundPoint{0, 0}, GroundPoint{-1000, 300}, GroundPoint{333, -20}}) {
    float gx = ((p.x - t.origin.x) / t.k) / 10;
    EXPECT_NEAR(*t.gridHeight(p), gx, 1e-3) << p.x;
  }
  fs::remove_all(folder);
}

TEST(TerrainWorld, SourcesWithoutGridsOrTerrain) {
  fs::path folder = scratch("nogrid");
  testing::internal::CaptureStdout();
  auto source = TerrainWorld::builtInSource(fixtureWorld(), folder, "fixture");
  std::string out = testing::internal::GetCapturedStdout();
  // A built-in map keeps its coasts and villages without its heights.
  ASSERT_TRUE(source);
  EXPECT_FALSE(source->grid);
  EXPECT_EQ(out.rfind("[terrain] fixture: heights.png doesn't read: ", 0), 0u) << out;
  TerrainWorld t(*source, fixtureDesign(), fixtureMap());
  EXPECT_EQ(t.coasts.size(), 1u);
  EXPECT_FALSE(t.followGround);
  EXPECT_EQ(t.gScale, 1);

  // A network and no terrain: roads only, bounds from their points.
  MapFile::World roadsOnly = fixtureWorld();
  roadsOnly.terrain.reset();
  source = TerrainWorld::builtInSource(roadsOnly, folder, "fixture");
  ASSERT_TRUE(source);
  TerrainWorld r(*source, fixtureDesign(), fixtureMap());
  EXPECT_TRUE(r.coasts.empty());
  EXPECT_EQ(r.lo, (GroundPoint{-800 - 400, -800 - 400}));
  EXPECT_EQ(r.hi, (GroundPoint{600 + 400, 400 + 400}));
  EXPECT_EQ(r.coastFactor({0, 0}), 1);
  EXPECT_EQ(r.shoreDistance({0, 0}, 30), 30);
  EXPECT_EQ(r.reef({0, 0}, 100), 0);

  // Neither a network nor a grid: no source. Nothing at all: the route's bounds.
  roadsOnly.network.reset();
  EXPECT_FALSE(TerrainWorld::builtInSource(roadsOnly, folder, "fixture"));
  RouteMap map = fixtureMap();
  map.worldLo = GroundPoint{-90, 0};
  TerrainWorld bare(TerrainWorld::Source{roadsOnly, std::nullopt}, fixtureDesign(), map);
  EXPECT_EQ(bare.lo, (GroundPoint{-90, -60}));
  EXPECT_EQ(bare.hi, (GroundPoint{70, 80}));
  fs::remove_all(folder);
}

TEST(TerrainWorld, DownloadedMapsNeedTheirHeightsAndAreReadOnce) {
  fs::path folder = scratch("downloaded");
  std::string key = "0123456789ab";
  MapFolders::shown().withLock([&](auto& m) { m[key] = folder; });
  RouteDesign d = fixtureDesign();
  d.dataFile.reset();
  d.id = "route@" + key;
  EXPECT_FALSE(TerrainWorld::source(d));  // no terrain base
  d.terrainBase = MapFile::TerrainBase{{0, 0}, 10, 0, 655.35};
  d.terrainRoughness = MapFile::TerrainRoughness{42, {1, 2}, 3};
  testing::internal::CaptureStdout();
  EXPECT_FALSE(TerrainWorld::source(d));
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind(
                "[terrain] route@0123456789ab: heights.png doesn't read", 0),
            0u);
  writeHeights(folder, [](int, int y) { return y; });
  auto source = TerrainWorld::source(d);
  ASSERT_TRUE(source);
  ASSERT_TRUE(source->grid);
  EXPECT_EQ(source->grid->width, 101);
  EXPECT_EQ(source->grid->cell, 10);
  ASSERT_TRUE(source->world.terrain);
  EXPECT_EQ(source->world.terrain->grid, d.terrainBase);
  EXPECT_EQ(source->world.terrain->roughness, d.terrainRoughness);
  EXPECT_EQ(source->world.box.size, 1000);
  // Cached by folder: a changed file is not read again.
  fs::remove(folder / HeightGrid::fileName);
  EXPECT_TRUE(TerrainWorld::source(d));
  // A base JSON can't hold gives no terrain.
  fs::path other = scratch("downloaded-nan");
  d.id = "route@0123456789ac";
  MapFolders::shown().withLock([&](auto& m) { m["0123456789ac"] = other; });
  writeHeights(other, [](int, int) { return 0; });
  d.terrainBase->cell = std::nan("");
  EXPECT_FALSE(TerrainWorld::source(d));
  fs::remove_all(other);
  MapFolders::shown().withLock([&](auto& m) { m.clear(); });
  fs::remove_all(folder);
}

RoutePolyline line(std::vector<GroundPoint> xz, std::vector<float> h) {
  RoutePolyline l;
  l.xz = std::move(xz);
  l.h = std::move(h);
  return l;
}

TEST(TerrainWorld, ExtraRoadsAreTheUnriddenOnesResampledAndMet) {
  TerrainWorld t;
  auto add = [&](std::string a, std::string b, std::vector<Float3> pts) {
    t.roads.push_back({"r", "road", std::move(a), std::move(b), std::move(pts), RoadSurface::tarmac});
  };
  add("a", "b", {{0, 0, 0}, {100, 0, 0}});     // ridden (b|a keys the same)
  add("x", "y", {{0, 0, 0}, {10, 0, 0}});      // 10 m: dropped
  add("x", "z", {{0, 0, 0}, {10.5f, 21, 0}});  // 3 samples at 0, 5, 10
  add("p", "q", {{0, 0, 0}});                  // one point
  add("s", "t", {{0, 0, 0}, {400, 0, 0}, {400, 0, 400}});
  RouteDesign d;
  d.nodes = {"b", "a"};
  SplitDesign split;
  split.altNodes = {"q", "r", "s"};
  d.splits = {split};
  EXPECT_EQ(TerrainWorld::used(d), (std::set<std::string>{"a|b", "q|r", "r|s"}));
  auto extras = t.extras(d, nullptr);
  ASSERT_EQ(extras.size(), 2u);
  EXPECT_EQ(extras[0].xz.size(), 3u);
  EXPECT_EQ(extras[0].length, 10.5);
  EXPECT_EQ(extras[0].xz[2], (GroundPoint{10, 0}));
  EXPECT_FLOAT_EQ(extras[0].h[2], 20);
  ASSERT_EQ(extras[1].xz.size(), 161u);
  EXPECT_EQ(extras[1].xz[100], (GroundPoint{400, 100}));

  // Meeting a line 20 m below at the start only: the first sample lands on
  // it, the blend is gone 150 m along, and the far end (no meeting point
  // within 6 m) stays.
  RoutePolyline meet = line({{3, 4}, {0, 1}, {50, 50}}, {-30, -20, -99});
  auto met = t.extras(d, &meet)[1];
  EXPECT_FLOAT_EQ(met.h[0], -20);
  EXPECT_FLOAT_EQ(met.h[30], 0);
  EXPECT_FLOAT_EQ(met.h[160], 0);
  EXPECT_NEAR(met.h[15], -20 * (1 - 0.5), 1e-4);
}

TEST(TerrainWorld, TunnelAndBridgeFramesAndSpans) {
  TerrainWorld t;
  t.tunnels = {{{0, 0}, {100, 0}}, {{500, 500}}};
  t.tunnelBounds = {{{-20, -20}, {120, 20}}, {{480, 480}, {520, 520}}};
  auto f = t.tunnelFrame({40, 8.9f}, false);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->dir, (GroundPoint{1, 0}));
  EXPECT_FLOAT_EQ(f->toEnd, 40);
  EXPECT_FALSE(t.tunnelFrame({40, 9}, false));  // exactly 9 m is not within
  // Beyond the end: a frame with toEnd 0, unless asked strictly.
  f = t.tunnelFrame({105, 1}, false);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->toEnd, 0);
  EXPECT_FALSE(t.tunnelFrame({105, 1}, true));
  EXPECT_TRUE(t.tunnelFrame({95, 1}, true));
  EXPECT_TRUE(t.inTunnel({50, 3}, 4));
  EXPECT_FALSE(t.inTunnel({50, 3}, 3));
  EXPECT_FALSE(t.inTunnel({500, 500}, 50));  // a one-point tunnel
  EXPECT_FALSE(t.tunnelFrame({500, 500}, false));
  EXPECT_FALSE(t.inSpan({300, 0}, 5));
}

TEST(TerrainWorld, VillagesFlavoursAndIslets) {
  TerrainWorld t;
  t.villages = {{"A", {"x"}, {0, 0}, 10, std::nullopt}, {"B", {"y"}, {4, 0}, 10, std::nullopt}};
  auto v = t.village({3, 0});
  ASSERT_TRUE(v);
  EXPECT_EQ(v->village.name, "B");
  EXPECT_FLOAT_EQ(v->t, 0.1f);
  EXPECT_FALSE(t.village({-10, 0}));  // t = 1 does not count
  EXPECT_FALSE(t.nearVillage({-10, 0}, 0));
  EXPECT_TRUE(t.nearVillage({-10, 0}, 0.5f));
  EXPECT_EQ(t.flavour({0, 0}), TerrainWorld::Flavour::mediterranean);
  t.regions = {{"r", Biome::forest, {0, 0}, 100, std::nullopt},
               {"s", Biome::forest, {500, 0}, 10, TerrainWorld::Flavour::alpine}};
  EXPECT_EQ(t.flavour({80, 0}), TerrainWorld::Flavour::mediterranean);
  EXPECT_EQ(t.flavour({480, 0}), TerrainWorld::Flavour::alpine);
  t.islets = {{{0, 0}, 10, 1, false}, {{5, 0}, 10, 2, true}};
  EXPECT_EQ(t.islet({13, 0})->height, 1);  // 169 < 170
  EXPECT_EQ(t.islet({14, 0})->height, 2);
  EXPECT_FALSE(t.islet({40, 0}));
}

TEST(TerrainWorld, CoastFactorAndShoreDistance) {
  TerrainWorld t;
  t.k = 1;
  t.coasts = {GroundPolygon({{-1000, -1000}, {1000, -1000}, {1000, 1000}, {-1000, 1000}}, "coast")};
  t.coastIndex = CoastIndex(t.coasts, 200);
  EXPECT_NEAR(t.coastFactor({999.9f, 0}), 0, 1e-3);
  EXPECT_FLOAT_EQ(t.coastFactor({0, 0}), -1);
  EXPECT_FLOAT_EQ(t.coastFactor({1450, 0}), 1);
  EXPECT_FLOAT_EQ(t.coastFactor({750, 0}), -0.5f);  // 250 of 500 inland
  EXPECT_FLOAT_EQ(t.shoreDistance({900, 0}, 300), 100);
  EXPECT_FLOAT_EQ(t.shoreDistance({1100, 0}, 300), -100);
  EXPECT_FLOAT_EQ(t.shoreDistance({0, 0}, 300), 300);
  EXPECT_FLOAT_EQ(t.shoreDistance({2000, 0}, 300), -300);
}

}  // namespace
}  // namespace tavik
