#include "Tavik_Zaza/OSM/OSMBridge.h"
#include "Tavik_Zaza/OSM/OSMMapMaker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "../Maker/LoopbackHost.h"

namespace tavik {
namespace {

TEST(OSMBridgeLayers, SevenInTheLayerOrder) {
  const auto& rows = OSMBridge::layers();
  ASSERT_EQ(rows.size(), 7u);
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].identifier, OSMScenery::rawValue(OSMScenery::allLayers()[i]));
  EXPECT_EQ(rows[4].title, "Country (fields, woods, towns)");
  EXPECT_EQ(rows[6].help,
            "A map of the area (roads, water, woods and buildings) for the map table and the map's card.");
}

TEST(OSMBridgeJSON, HundredthsWhereTheMapKeepsThem) {
  MapFile::Lake lake;
  lake.points = {{1.004, -2.346}, {10, 0}, {10, 10}};
  lake.level = 12.3456;
  lake.bank = 10.123;
  lake.depth = 1.8;
  EXPECT_EQ(OSMBridge::lakeJSON(lake).canonicalText(),
            R"({"bank":10.123,"depth":1.8,"level":12.35,"points":[[1,-2.35],[10,0],[10,10]]})");
  MapFile::Lake plain;
  plain.points = {{0, 0}};
  EXPECT_EQ(OSMBridge::lakeJSON(plain).canonicalText(), R"({"level":0,"points":[[0,0]]})");
  MapFile::Village village{"Borgo", "hill", {10.005, 3.3333}, 228, std::nullopt};
  EXPECT_EQ(OSMBridge::villageJSON(village).canonicalText(),
            R"({"centre":[10.01,3.33],"kind":"hill","name":"Borgo","radius":228})");
  village.square = 40;
  EXPECT_NE(OSMBridge::villageJSON(village).canonicalText().find("\"square\":40"), std::string::npos);
  MapFile::River river{std::nullopt, {{0.123, 0.456}, {1, 1}}, 7.5};
  EXPECT_EQ(OSMBridge::riverJSON(river).canonicalText(), R"({"points":[[0.12,0.46],[1,1]],"width":7.5})");
}

class BridgeOnLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    bridge.configureClient = [this](OverpassClient& client) {
      client.tries = 1;
      client.session = HttpClient(HttpClient::Reach::loopbackOnly);
      client.endpoints = {host.url("/api/interpreter")};
    };
  }
  std::vector<std::string> asked;
  testing::LoopbackHost host{[this](const httplib::Request& req, httplib::Response& res) {
    asked.push_back(req.get_param_value("data"));
    res.set_content(R"({"elements": [
      {"type": "way", "id": 7, "nodes": [1, 2], "tags": {"highway": "residential", "name": "Via Roma"},
       "geometry": [{"lat": 45, "lon": 7}, {"lat": 46, "lon": 7}]},
      {"type": "way", "id": 8, "nodes": [3], "tags": {"highway": "track"},
       "geometry": [{"lat": 45, "lon": 7}, {"lat": 45, "lon": 8}]},
      {"type": "way", "id": 9, "nodes": [4], "tags": {"highway": "track"}, "geometry": [{"lat": 45, "lon": 7}]}]})",
                    "application/json");
  }};
  OSMBridge bridge;
};

TEST_F(BridgeOnLoopback, RoadsInTheFramesMetres) {
  GeoFrame frame;
  frame.origin = {45, 7};
  auto roads = bridge.roads(44.99, 6.99, 45.01, 7.01, frame);
  ASSERT_EQ(roads.size(), 2u);
  EXPECT_EQ(roads[0].points[0], (Point2{0, 0}));
  EXPECT_DOUBLE_EQ(roads[0].points[1].y, -110574);
  EXPECT_EQ(roads[0].nodes, (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(roads[0].name, "Via Roma");
  EXPECT_TRUE(roads[1].nodes.empty());  // fewer ids than points
  EXPECT_EQ(roads[1].points.size(), 2u);
  EXPECT_NEAR(roads[1].points[1].x, 111320 * std::cos(45 * M_PI / 180), 1e-6);
}

TEST_F(BridgeOnLoopback, SceneryOfNothingAndTheCache) {
  OSMBridge::Ask ask;
  ask.name = "Lake Loop";
  ask.geo.origin = {45, 7};
  ask.boxOrigin = {-1000, -1000};
  ask.boxSize = 2000;
  ask.routes = {{{0, 0}, {100, 0}}};
  ask.layers = {"Buildings", "boats"};
  std::vector<double> progress;
  auto result = bridge.scenery(ask, [&](double f, const std::string&) { progress.push_back(f); });
  EXPECT_TRUE(result.files.empty() && result.notes.empty() && !result.followRegions);
  EXPECT_EQ(result.credit, "Map data © OpenStreetMap contributors (ODbL).");
  EXPECT_TRUE(progress.empty());
  EXPECT_TRUE(asked.empty());

  // A box the map's reader refuses ends the call before any fetch.
  ask.layers = {"water"};
  for (double size : {std::nan(""), -5.0, 0.0}) {
    ask.boxSize = size;
    EXPECT_ANY_THROW(bridge.scenery(ask, {})) << size;
  }
  EXPECT_TRUE(asked.empty());

  // With a folder, replies are kept under "osm"; without one, nothing is written.
  auto folder = std::filesystem::temp_directory_path() / ("tavik-bridge-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  ask.boxSize = 2000;
  bridge.scenery(ask, {});
  EXPECT_FALSE(std::filesystem::exists(folder));
  const auto fetched = asked.size();
  EXPECT_GT(fetched, 0u);
  bridge.scenery(ask, {});
  EXPECT_EQ(asked.size(), 2 * fetched);  // no cache: fetched again
  bridge.cache = folder;
  EXPECT_EQ(*bridge.request(ask).cache, folder / "osm");
  EXPECT_EQ(bridge.request(ask).maxModels, 100);
  EXPECT_DOUBLE_EQ(bridge.request(ask).reach, 260);
  bridge.scenery(ask, {});
  EXPECT_TRUE(std::filesystem::exists(folder / "osm"));
  EXPECT_EQ(asked.size(), 3 * fetched);
  bridge.scenery(ask, {});
  EXPECT_EQ(asked.size(), 3 * fetched);  // the second build read the cache
  std::filesystem::remove_all(folder);
}

TEST(OSMBridgeCache, AFolderOfTheUsersOwn) {
  auto base = std::filesystem::temp_directory_path() / ("tavik-cache-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  const char* old = std::getenv("XDG_CACHE_HOME");
  const std::string saved = old ? old : "";
  ::setenv("XDG_CACHE_HOME", base.c_str(), 1);
  auto folder = OSMBridge::userCache();
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, base / "tavik" / "MapMaker");
  struct stat info {};
  ASSERT_EQ(::stat(folder->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  ::chmod((base / "tavik").c_str(), 0755);
  EXPECT_TRUE(OSMBridge::userCache());  // brought back to owner-only
  ASSERT_EQ(::stat((base / "tavik").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // A file where the folder should be is refused.
  std::filesystem::remove_all(base / "tavik");
  std::filesystem::create_directories(base);
  { std::ofstream(base / "tavik") << "x"; }
  EXPECT_FALSE(OSMBridge::userCache());
  if (old)
    ::setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CACHE_HOME");
  std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

TEST_F(BridgeOnLoopback, TheMapMakersDoorSpeaksItsWords) {
  OSMMapMaker door(bridge);
  GeoFrame frame;
  frame.origin = {45, 7};
  EXPECT_EQ(door.roads(44.99, 6.99, 45.01, 7.01, frame, nullptr).size(), 2u);

  SceneryRequest request;
  request.name = "Lake Loop";
  request.geo.origin = {45, 7};
  request.box = {{-1000, -1000}, 2000};
  request.routes = {{{0, 0}, {100, 0}}};
  request.layers = {"water"};
  const OSMBridge::Ask ask = OSMMapMaker::ask(request);
  EXPECT_EQ(ask.boxOrigin, (Point2{-1000, -1000}));
  EXPECT_EQ(ask.boxSize, 2000);
  EXPECT_EQ(ask.layers, request.layers);
  const SceneryResult result = door.scenery(request, {}, nullptr);
  EXPECT_EQ(result.credit, "Map data © OpenStreetMap contributors (ODbL).");
  EXPECT_FALSE(asked.empty());

  OSMScenery::Result built;
  built.regions = {{"Langhe", "hills", {1, 2}, 300, std::string("vineyards")}};
  built.lakes = {MapFile::Lake{}};
  built.lakes[0].points = {{0, 0}};
  built.villages = {{"Borgo", "hill", {10.005, 3.3333}, 228, std::nullopt}};
  built.followRegions = true;
  const SceneryResult mapped = OSMMapMaker::result(built);
  ASSERT_EQ(mapped.regions.size(), 1u);
  EXPECT_EQ(mapped.regions[0], (MapMaker::Region{"Langhe", "hills", {1, 2}, 300, std::string("vineyards")}));
  EXPECT_EQ(mapped.lakes[0], OSMBridge::lakeJSON(built.lakes[0]));
  EXPECT_EQ(mapped.villages[0].canonicalText(), R"({"centre":[10.01,3.33],"kind":"hill","name":"Borgo","radius":228})");
  EXPECT_TRUE(mapped.followRegions);
}

}  // namespace
}  // namespace tavik
