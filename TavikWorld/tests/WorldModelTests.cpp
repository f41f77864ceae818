#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Theme/Atmosphere.h"
#include "TavikFoundation/Runtime/ManualLoop.h"
#include "TavikWorld/Model/WorldModel.h"
#include "TavikWorld/Route/RideTrack.h"
#include "TavikWorld/Shared/MapFolders.h"

namespace tavik {
namespace {
namespace fs = std::filesystem;

Course someCourse() {
  Segment s;
  s.length = 1000;
  s.targetPct = 0.7;
  return Course("T", "", CourseRequest{}, {s}, {}, std::nullopt, UUID{});
}

TerrainWorld::Road road(std::string name, std::string kind, std::string a, std::string b, int points, float z,
                        RoadSurface surface) {
  TerrainWorld::Road r{std::move(name), std::move(kind), std::move(a), std::move(b), {}, surface};
  for (int i = 0; i < points; ++i) r.pts.push_back({10.0f * i, 0, z});
  return r;
}

TEST(RoadSurfaces, TracksAreTrimmedShortOfJunctionsUnlessTheyCarryOn) {
  TerrainWorld t;
  t.k = 1;
  t.roads = {
      road("Lane", "road", "a", "b", 5, 0, RoadSurface::gravel),      // loses 1 at each end
      road("Long", "road", "c", "d", 20, 100, RoadSurface::cobbles),  // loses 3 at each end
      road("Main", "road", "e", "f", 10, 200, RoadSurface::tarmac),   // not a track
      road("Pier", "road", "g", "h", 6, 300, RoadSurface::boardwalk),
      road("Pier", "road", "h", "i", 2, 300, RoadSurface::boardwalk),  // carries the first on at "h"
      road("Span", "bridge", "j", "k", 5, 400, RoadSurface::tarmac),   // all points, concrete
      road("Dot", "road", "l", "m", 1, 500, RoadSurface::gravel),
  };
  t.villages = {{"V", {"x"}, {1000, 1000}, 50, 3}, {"W", {"y"}, {0, 0}, 50, std::nullopt}};
  RoadSurfaces s(t);
  ASSERT_EQ(s.tracks.size(), 5u);
  EXPECT_EQ(s.tracks[0].pts.size(), 3u);
  EXPECT_EQ(s.tracks[0].lo, (GroundPoint{10, 0}));
  EXPECT_EQ(s.tracks[0].hi, (GroundPoint{30, 0}));
  EXPECT_EQ(s.tracks[1].pts.size(), 14u);
  EXPECT_EQ(s.tracks[2].pts.size(), 6u - 2);  // trimmed at "g" only
  EXPECT_EQ(s.tracks[2].pts.back(), (GroundPoint{50, 300}));
  EXPECT_EQ(s.tracks[3].pts.size(), 2u);
  EXPECT_EQ(s.tracks[4].kind, RoadSurface::concrete);
  EXPECT_EQ(s.tracks[4].pts.size(), 5u);
  ASSERT_EQ(s.squares.size(), 1u);
  EXPECT_EQ(s.reach, 7);
  EXPECT_EQ(s.kind({20, 6.9f}), RoadSurface::gravel);
  EXPECT_EQ(s.kind({20, 7}), RoadSurface::tarmac);
  EXPECT_EQ(s.kind({0, 0}), RoadSurface::tarmac);  // trimmed away, and 10 m from the kept end
  EXPECT_EQ(s.kind({35, 300}), RoadSurface::boardwalk);
}

TEST(RoadSurfaces, PrecedenceOfTracksSquaresAndGravel) {
  TerrainWorld t;
  t.k = 1;
  t.roads = {road("Lane", "road", "a", "b", 10, 0, RoadSurface::gravel),
             road("Walk", "road", "c", "d", 10, 20, RoadSurface::boardwalk)};
  t.villages = {{"V", {"x"}, {40, 0}, 50, 15}};
  RoadSurfaces s(t);
  EXPECT_EQ(s.kind({40, 0}), RoadSurface::cobbles);     // a gravel road through the square
  EXPECT_EQ(s.kind({40, 14}), RoadSurface::boardwalk);  // a non-gravel track beats the square
  EXPECT_EQ(s.kind({40, 12}), RoadSurface::cobbles);    // inside the square, off every track
  EXPECT_EQ(s.kind({58, 0}), RoadSurface::gravel);
  EXPECT_EQ(s.kind({58, 10}), RoadSurface::tarmac);
}

TEST(WorldModel, RoadSurfaceKnowsTunnelsAndBridgeDecks) {
  TerrainWorld t;
  t.k = 1;
  t.roads = {road("Lane", "road", "a", "b", 30, 0, RoadSurface::gravel)};
  t.tunnels = {{{100, -50}, {100, 50}}};
  t.tunnelBounds = {{{80, -70}, {120, 70}}};
  RouteMap route;
  RouteMap::Crossing bridge;
  bridge.point = {200, 0};
  bridge.lowHeight = 10;
  bridge.highHeight = 20;
  route.crossings = {bridge};
  ASSERT_TRUE(bridge.isBridge());
  WorldModel world(someCourse(), route, t);
  EXPECT_EQ(world.roadSurface({50, 0}), RoadSurface::gravel);
  EXPECT_EQ(world.roadSurface({100, 0}), RoadSurface::tarmac);  // in the tunnel
  EXPECT_EQ(world.roadSurface({200, 0}), RoadSurface::concrete);
  EXPECT_EQ(world.roadSurface({200, 0}, 12.5f), RoadSurface::gravel);  // under the deck
  EXPECT_EQ(world.roadSurface({200, 0}, 12.6f), RoadSurface::concrete);
  WorldModel bare(someCourse(), route, std::nullopt);
  EXPECT_EQ(bare.roadSurface({50, 0}), RoadSurface::tarmac);
}

TEST(WorldModel, RoadColoursByBiome) {
  struct Case {
    RoadSurface surface;
    Biome biome;
    std::uint32_t colour;
  };
  for (const Case& c : std::vector<Case>{{RoadSurface::cobbles, Biome::alpine, 0x9A9890},
                                         {RoadSurface::cobbles, Biome::snow, 0x9A9890},
                                         {RoadSurface::cobbles, Biome::coast, 0xCFC4AE},
                                         {RoadSurface::tarmac, Biome::grid, 0x0E0920},
                                         {RoadSurface::gravel, Biome::mars, 0x8E4E32},
                                         {RoadSurface::gravel, Biome::forest, 0xA69678},
                                         {RoadSurface::boardwalk, Biome::desert, 0x8C735A},
                                         {RoadSurface::concrete, Biome::city, 0x93918A}})
    EXPECT_EQ(WorldModel::roadColor(c.surface, c.biome), Atmosphere::lin(c.colour, 1)) << c.colour;
}

class ShippedWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuiltInPacks::use(std::filesystem::path(TAVIK_CONTENT) / "Zaza"); }
  static RouteDesign design() { return BuiltInPacks::designs().front(); }
};

TEST_F(ShippedWorld, AMapWithoutTerrainAnswersTheDefaults) {
  RouteDesign d = design();
  WorldModel w(MapLap::of(d)->course(), SceneryChoice{}, 2, d);
  EXPECT_FALSE(w.land());
  EXPECT_FALSE(w.surfaces());
  EXPECT_TRUE(w.route().extras.empty());
  GroundPoint p{1, 2};
  EXPECT_FALSE(w.tunnelFrame(p));
  EXPECT_FALSE(w.bridgeFrame(p));
  EXPECT_FALSE(w.inSpan(p, 100));
  EXPECT_EQ(w.shoreDistance(p, 77), 77);
  EXPECT_FALSE(w.terrainBounds());
  EXPECT_FALSE(w.flavour(p));
  EXPECT_FALSE(w.hasNetwork());
  EXPECT_FALSE(w.hasSeaFloor());
  EXPECT_EQ(w.reef(p, 300), 0);
  EXPECT_EQ(w.roadSurface(p), RoadSurface::tarmac);
}

TEST_F(ShippedWorld, ADownloadedCopyWithHeightsGetsTerrainAndSurfaces) {
  fs::path folder = fs::temp_directory_path() / ("tavik-world-model-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::vector<std::uint16_t> samples(64 * 64, 1000);
  Bytes png = HeightGrid::encodePNG(64, 64, samples);
  std::ofstream(folder / HeightGrid::fileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  MapFolders::shown().withLock([&](auto& m) { m["fedcba987654"] = folder; });
  RouteDesign d = design();
  d.id = "meadow@fedcba987654";
  d.dataFile.reset();  // a downloaded map names no built-in data file
  d.terrainBase = MapFile::TerrainBase{{0, 0}, 50, 0, 65.535};
  WorldModel w(MapLap::of(d)->course(), SceneryChoice{}, 2, d);
  ASSERT_TRUE(w.land());
  ASSERT_TRUE(w.surfaces());
  EXPECT_TRUE(w.land()->grid);
  EXPECT_FALSE(w.hasSeaFloor());  // no coasts
  EXPECT_EQ(w.flavour({0, 0}), TerrainWorld::Flavour::mediterranean);
  // No coasts and no roads: the bounds are the route's own.
  EXPECT_EQ(w.terrainBounds()->lo, w.route().lo);
  EXPECT_EQ(w.route().worldLo, w.route().lo);
  EXPECT_FLOAT_EQ(*w.land()->gridHeight({0, 0}), 1);
  MapFolders::shown().withLock([&](auto& m) { m.erase("fedcba987654"); });
  fs::remove_all(folder);
}

TEST(MapGeo, CoordinatesOfWorldPoints) {
  RouteDesign d;
  RouteMap route;
  route.scale = 0;  // held at 1e-9
  MapGeo geo = MapGeo::of(d, route);
  EXPECT_EQ(geo.origin, MapGeo::elsewhere);
  EXPECT_EQ(geo.scale, 1e-9);
  EXPECT_EQ(geo.dataSize, 1e-9);
  route.scale = 1;
  geo = MapGeo::of(d, route);
  EXPECT_EQ(geo.metres({3, -4}), (Point2{3, -4}));
  Point2 north = geo.coordinate({0, -1105.74f});
  EXPECT_DOUBLE_EQ(north.x, 32.01);
  EXPECT_DOUBLE_EQ(north.y, -47.0);
  Point2 east = geo.coordinate({1000, 0});
  EXPECT_DOUBLE_EQ(east.y, std::round((-47.0 + 1000 / (std::cos(32.0 * M_PI / 180) * 111320.0)) * 1e6) / 1e6);
  for (double v : {north.x, east.y}) EXPECT_NEAR(v * 1e6, std::round(v * 1e6), 1e-6);
  // With a data file, world metres map back into the data area.
  d.dataFile = "x";
  d.dataLo = {100, 200};
  d.dataSize = 50;
  d.geoOrigin = Point2{51.5, -0.1};
  route.scale = 1000;
  route.centre = {500, 500};
  geo = MapGeo::of(d, route);
  EXPECT_EQ(geo.metres({-500, 500}), (Point2{100, 250}));
  EXPECT_EQ(geo.origin, (Point2{51.5, -0.1}));
}

TEST_F(ShippedWorld, RideTrackAnswersOnceItsMapIsHandedBack) {
  RouteDesign d = design();
  Course course = MapLap::of(d)->course();
  FakeClock clock;
  ManualLoop loop(clock);
  auto track = RideTrack::start(loop, course, d);
  EXPECT_FALSE(track->coordinate(100.0, course));
  EXPECT_FALSE(track->coordinate(-1, 100));
  ASSERT_TRUE(loop.waitForPost());
  loop.run();
  ASSERT_TRUE(track->map());
  auto a = track->coordinate(100.0, course);
  auto b = track->coordinate(-1, 100);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  EXPECT_NEAR(a->x, MapGeo::elsewhere.x, 0.1);
  // A track dropped before its map arrives lets the result go.
  std::weak_ptr<RideTrack> gone = RideTrack::start(loop, course, d);
  EXPECT_TRUE(gone.expired());
  ASSERT_TRUE(loop.waitForPost());
  loop.run();
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

TEST(WorldModelRoads, ColoursTintsAndVerges) {
  EXPECT_EQ(WorldModel::asphalt(Biome::grid), Atmosphere::lin(0x0E0920, 1));
  EXPECT_EQ(WorldModel::vergeColor(Biome::alpine, true), Atmosphere::lin(0xF0F4F8, 1));
  EXPECT_EQ(WorldModel::vergeColor(Biome::alpine, false), Atmosphere::lin(0x9E9584, 1));
  EXPECT_EQ(WorldModel::vergeColor(Biome::snow, false), Atmosphere::lin(0xF4F8FC, 1));
  WorldModel plain(someCourse(), RouteMap{}, std::nullopt);
  for (std::int64_t slot : {-1, 0, 1, 5})
    EXPECT_EQ(plain.roadColour(RoadSurface::gravel, Biome::desert, slot), Atmosphere::lin(0xC4A074, 1));
  EXPECT_EQ(plain.roadSlot(-1, 10), 0);
  EXPECT_FALSE(plain.roadEdge(-1, 10));
  EXPECT_FALSE(plain.roadLines(1000, 10));
}

TEST(WorldModelRoads, BranchPositionsMapOntoTheLap) {
  Course c = someCourse();
  CourseFork fork;
  fork.id = 2;
  fork.baseStart = 12300;
  fork.mainLength = 800;
  fork.altLength = 1000;
  c.forks = {fork};
  RouteMap route;
  route.main.length = 10000;
  WorldModel w(c, route, std::nullopt);
  EXPECT_DOUBLE_EQ(w.lapS(2, 500), 2300 + 0.8 * 500);
  EXPECT_EQ(w.lapS(-1, 500), 500);
  EXPECT_EQ(w.lapS(1000, 500), 500);
  EXPECT_EQ(w.lapS(7, 500), 500);  // no such fork
}

TEST_F(ShippedWorld, AThemeRoadTintColoursEverySurface) {
  RouteDesign d = design();
  MapTheme theme;
  theme.road.color = 0x112233;
  theme.ground.texture = "grass";
  d.theme = theme;
  WorldModel w(MapLap::of(d)->course(), SceneryChoice{}, 2, d);
  EXPECT_EQ(w.roadTint(), Atmosphere::lin(0x112233, 1));
  EXPECT_FALSE(w.groundTint());
  EXPECT_TRUE(w.groundTextured());
  for (auto s : {RoadSurface::tarmac, RoadSurface::cobbles, RoadSurface::concrete})
    EXPECT_EQ(w.roadColour(s, Biome::mars), Atmosphere::lin(0x112233, 1));
  theme.road.color.reset();
  theme.road.texture = "setts";
  d.theme = theme;
  WorldModel white(MapLap::of(d)->course(), SceneryChoice{}, 2, d);
  EXPECT_EQ(white.roadTint(), (Vec3f{1, 1, 1}));
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

WorldModel::Ground groundOf(Biome b, float h, float roadDist) {
  WorldModel::Ground g;
  g.h = h;
  g.roadDist = roadDist;
  g.weights[static_cast<std::size_t>(b)] = 1;
  return g;
}

TEST(GroundLook, BlendRoadAndShoulders) {
  WorldModel w(someCourse(), RouteMap{}, std::nullopt);
  WorldModel::Ground none;
  none.roadDist = 100;
  auto look = w.groundLook(none, 5, 5, 0, 1);
  EXPECT_EQ(look.colour, (Vec3f{0, 0, 0}));
  EXPECT_EQ(look.surface.dry, 0);
  EXPECT_EQ(look.surface.cover, 0);
  // On the road centre: exactly the road colour and the shoulder pair.
  for (Biome b : {Biome::village, Biome::desert, Biome::grid}) {
    auto onRoad = w.groundLook(groundOf(b, 10, 1), 3, 4, 0, 1);
    Vec3f road = WorldModel::roadColor(RoadSurface::tarmac, b);
    EXPECT_NEAR(onRoad.colour.x, road.x, 1e-6);
    EXPECT_NEAR(onRoad.colour.y, road.y, 1e-6);
    EXPECT_NEAR(onRoad.colour.z, road.z, 1e-6);
  }
  auto village = w.groundLook(groundOf(Biome::village, 10, 1), 3, 4, 0, 1);
  EXPECT_EQ(village.surface.dry, 0);
  EXPECT_EQ(village.surface.cover, -0.5f);
  // Steep alpine ground above the snow line is rock, not snow.
  float high = w.snowline() + 500;
  auto steep = w.groundLook(groundOf(Biome::alpine, high, 100), 3, 4, 0.7f, 1);
  EXPECT_EQ(steep.surface.dry, 0.5f);
  auto gentle = w.groundLook(groundOf(Biome::alpine, high, 100), 3, 4, 0.1f, 1);
  EXPECT_EQ(gentle.colour, Atmosphere::lin(0xF2F6FA, 1));
  EXPECT_EQ(gentle.surface.dry, -1);
  // One 60 m city cell is one kind of block.
  auto a = w.groundLook(groundOf(Biome::city, 0, 100), 61, 61, 0, 1);
  auto b = w.groundLook(groundOf(Biome::city, 0, 100), 119, 119, 0, 1);
  EXPECT_EQ(a.surface.cover, b.surface.cover);
  std::array<float, 16> equal{};
  for (std::size_t i = 0; i < 9; ++i) equal[i] = 0.1f;
  EXPECT_EQ(WorldModel::dominant(equal), Biome::coast);
  equal[4] = 0.2f;
  EXPECT_EQ(WorldModel::dominant(equal), Biome::alpine);
}

TEST_F(ShippedWorld, ATexturedGroundTakesTheTintScaledByBrightness) {
  RouteDesign d = design();
  MapTheme theme;
  theme.ground.texture = "grass";
  theme.ground.color = 0x808080;
  d.theme = theme;
  WorldModel w(MapLap::of(d)->course(), SceneryChoice{}, 2, d);
  auto g = groundOf(Biome::forest, 10, 100);
  auto look = w.groundLook(g, 3, 4, 0, 1);
  Vec3f tint = Atmosphere::lin(0x808080, 1);
  float ratio = look.colour.x / tint.x;
  EXPECT_GE(ratio, 0.72f - 1e-5f);
  EXPECT_LE(ratio, 1.28f + 1e-5f);
  EXPECT_NEAR(look.colour.y / tint.y, ratio, 1e-5);
  // The main route's biome weights are the plan's.
  EXPECT_EQ(w.biomeWeights(-1, 100), w.plan().weights(100));
}

}  // namespace
}  // namespace tavik
