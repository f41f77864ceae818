#include "Tavik_Zaza/OSM/OSMBuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "../Maker/LoopbackHost.h"
#include "TavikCore/Models/OBJLimits.h"
#include "TavikCore/Models/OBJModel.h"
#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/Maker/WebFetch.h"

namespace tavik {
namespace {

using Points = std::vector<Point2>;
using Layer = OSMScenery::Layer;

Points rect(double x, double y, double w, double h) {
  return Geo2::anticlockwise({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

std::size_t countFiles(const std::map<std::string, Bytes>& files, const std::string& prefix,
                       const std::string& suffix) {
  std::size_t n = 0;
  for (const auto& [path, bytes] : files)
    if (path.starts_with(prefix) && path.ends_with(suffix)) ++n;
  return n;
}

TEST(OSMBuildParts, NamesClearingsAreasAndMaterials) {
  EXPECT_EQ(OSMBuild::gridName("osm", 0, -1), "osm-5000-4999");
  EXPECT_EQ(OSMBuild::gridName("osm", -1, 0), "osm-4999-5000");
  EXPECT_EQ(OSMBuild::gridName("osm-road", 0, 0), "osm-road-5000-5000");

  // The route runs along y = 0. A 15 m cell centred 29.9 m away gets 10.608;
  // one 5 m away gets 3.5 and is dropped.
  const SegmentIndex route({{{-1000, -22.4}, {1000, -22.4}}}, 50, false);
  OSMBuildings::Shape s;
  s.ring = rect(1, 1, 10, 10);  // touches the 15 m cells (0, 0) and those round it
  auto clear = OSMBuild::clearings({s}, route, 3000);
  ASSERT_FALSE(clear.empty());
  const auto found = std::find_if(clear.begin(), clear.end(), [](auto& c) {
    return c.centre == Point2{7.5, 7.5};
  });
  ASSERT_NE(found, clear.end());
  EXPECT_DOUBLE_EQ(found->radius, 0.7072 * 15);
  for (const auto& c : clear) EXPECT_GE(c.radius, 4);
  for (std::size_t i = 1; i < clear.size(); ++i)
    EXPECT_LE(std::fabs(route.nearest(clear[i - 1].centre, 1000)->distance),
              std::fabs(route.nearest(clear[i].centre, 1000)->distance) + 1e-9);
  EXPECT_EQ(OSMBuild::clearings({s}, route, 2).size(), 2u);
  // With no route point within 180 m, a 120 m cell counts as 180 m away: radius 84.864.
  const SegmentIndex far({{{5000, 5000}, {6000, 5000}}}, 50, false);
  s.ring = rect(10, 10, 10, 10);  // grown by 3 m it stays in one 120 m cell
  auto lone = OSMBuild::clearings({s}, far, 3000);
  ASSERT_EQ(lone.size(), 1u);
  EXPECT_DOUBLE_EQ(lone[0].radius, 0.7072 * 120);
  EXPECT_EQ(lone[0].centre, (Point2{60, 60}));

  std::vector<OSMWorld::Area> areas;
  areas.emplace_back(1, OSMWorld::AreaKind::farmland, std::vector<Points>{rect(0, 0, 500, 500)},
                     std::vector<Points>{}, OSMTags{});
  areas.emplace_back(2, OSMWorld::AreaKind::residential, std::vector<Points>{rect(100, 100, 100, 100)},
                     std::vector<Points>{}, OSMTags{});
  areas.emplace_back(3, OSMWorld::AreaKind::wood, std::vector<Points>{rect(0, 0, 50, 50)},
                     std::vector<Points>{}, OSMTags{});
  areas.emplace_back(4, OSMWorld::AreaKind::farmland, std::vector<Points>{rect(0, 0, 1e6, 1e6)},
                     std::vector<Points>{}, OSMTags{});  // too many cells: left out
  const AreaIndex index(areas);
  EXPECT_EQ(index.kind({150, 150}), OSMWorld::AreaKind::residential);
  EXPECT_EQ(index.kind({300, 300}), OSMWorld::AreaKind::farmland);
  EXPECT_EQ(index.kind({25, 25}), OSMWorld::AreaKind::farmland);  // woods don't count
  EXPECT_EQ(index.kind({700, 700}), std::nullopt);

  auto materials = ModelMaterials::read(OSMBuild::materials().encoded());
  ASSERT_EQ(materials.materials.size(), 11u);
  EXPECT_EQ(materials.materials.at("osm-roof-tile").build->roof, "plain-tile");
  EXPECT_EQ(materials.materials.at("drape-osm-cycle").hex, "#6a5654");
}

// Buildings in a row of squares on both sides of a long straight route,
// and side roads crossing it in three blocks.
struct Town {
  OSMWorld world;
  OSMBuild build;

  explicit Town(int squaresPerSide, std::int64_t maxModels) {
    build.request.geo.origin = {45, 7};
    build.request.box = {{-1000, -20000}, 40000};
    build.request.routes = {{{0, 0}, {350.0 * squaresPerSide, 0}}};
    build.request.layers = {Layer::buildings, Layer::roads};
    build.request.worldOrigin = Point2{0, 0};
    build.request.maxModels = maxModels;
    for (int i = 0; i < squaresPerSide; ++i)
      for (double y : {-40.0, 30.0})
        world.buildings.push_back(
            {i * 2 + (y > 0), rect(350.0 * i + 170, y, 12, 10), {{"building", "house"}}});
    for (double x : {100.0, 2000.0, 4000.0})
      world.highways.push_back({static_cast<std::int64_t>(x), "residential", {{x, 10}, {x, 200}}, {}});
  }
};

TEST(OSMBuildAssembly, ModelBudgetAndStockPieces) {
  Town town(100, 100);  // 200 squares, 3 side-road models: a budget of 96
  auto result = town.build.build(town.world);
  EXPECT_EQ(countFiles(result.files, "models/osm-road-", ".obj"), 3u);
  EXPECT_EQ(countFiles(result.files, "models/osm-5", ".far.obj"), 82u);
  EXPECT_EQ(countFiles(result.files, "models/osm-5", ".obj"), 82u * 2);
  EXPECT_EQ(countFiles(result.files, "scenes/osm-town-", ".json"), 118u);
  EXPECT_TRUE(result.files.count("models/osm-house-1.obj"));
  EXPECT_TRUE(result.files.count("models/osm-clear.obj"));
  ASSERT_GE(result.notes.size(), 3u);
  EXPECT_EQ(result.notes[0], "82 buildings in 82 squares");
  EXPECT_EQ(result.notes[1], "118 more as plain blocks (the map's limit on models)");
  EXPECT_EQ(result.notes[2], "1 km of side roads and paths");
  // Every model read back through the map's OBJ reader.
  for (const auto& [path, bytes] : result.files) {
    if (!path.ends_with(".obj")) continue;
    const auto& limits = path.ends_with(".far.obj") ? OBJLimits::far : OBJLimits::model;
    EXPECT_NO_THROW(OBJModel::read(bytes, limits)) << path;
  }
  const std::string props(result.files.at("props.json").begin(), result.files.at("props.json").end());
  EXPECT_TRUE(
      props.starts_with("{ \"props\": [\n  { \"model\": \"osm-road-5000-5000\", \"at\": [875, 875] }"));
  EXPECT_NE(props.find("{ \"scene\": \"osm-town-"), std::string::npos);
  EXPECT_NE(props.find("\"clear\": "), std::string::npos);
  EXPECT_TRUE(result.files.count("materials.json"));

  Town roomy(10, 100);  // a budget of 96 for 20 squares: no stock pieces
  auto all = roomy.build.build(roomy.world);
  EXPECT_EQ(countFiles(all.files, "scenes/", ".json"), 0u);
  EXPECT_EQ(
      countFiles(all.files, "models/osm-block", ".obj") + countFiles(all.files, "models/osm-house", ".obj"),
      0u);
  EXPECT_EQ(all.notes[0], "20 buildings in 20 squares");
  EXPECT_EQ(std::count_if(all.notes.begin(), all.notes.end(),
                          [](auto& n) { return n.find("plain blocks") != std::string::npos; }),
            0);

  Town none(10, 0);
  auto stock = none.build.build(none.world);
  EXPECT_EQ(countFiles(stock.files, "scenes/", ".json"), 20u);
  EXPECT_EQ(stock.notes[0], "0 buildings in 0 squares");
  EXPECT_EQ(stock.notes[1], "20 more as plain blocks (the map's limit on models)");
}

TEST(OSMBuildAssembly, BuildingsOnTheRoadAreDropped) {
  Town town(1, 100);
  town.world.highways.clear();
  town.world.buildings = {
      {1, rect(100, 2, 10, 10), {{"building", "house"}}},    // outline within 6.5 m of the road
      {2, rect(100, -5, 10, 10), {{"building", "house"}}},   // over the road
      {3, rect(200, 10, 8, 0.01 + 8), {}},                   // 10 m away, kept
      {4, rect(200, 400, 10, 10), {{"building", "house"}}},  // past the reach
  };
  auto result = town.build.build(town.world);
  EXPECT_EQ(result.notes[0], "1 buildings in 1 squares");
}

// An Overpass stand-in on loopback answering every query with a little of everything.
class BuildOnLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    build.request.name = "Lake Loop";
    build.request.geo.origin = {45, 7};
    build.request.box = {{-1000, -1000}, 2000};
    build.request.routes = {{{-300, 0}, {300, 0}, {300, 300}}};
    build.request.worldOrigin = Point2{0, 0};
    build.configureClient = [this](OverpassClient& client) {
      client.cache.reset();
      client.tries = 1;
      client.session = HttpClient(HttpClient::Reach::loopbackOnly);
      client.endpoints = {host.url("/api/interpreter")};
    };
    build.progress = [this](double f, const std::string& text) {
      std::lock_guard lock(mutex);
      reports.emplace_back(f, text);
      if (cancelAt && f == *cancelAt) cancel.cancel();
    };
    build.cancel = &cancel;
  }
  std::vector<double> fractions() {
    std::vector<double> out;
    for (auto& r : reports) out.push_back(std::round(r.first * 1000) / 1000);
    return out;
  }
  std::mutex mutex;
  std::vector<std::pair<double, std::string>> reports;
  std::vector<std::string> queries;
  std::optional<double> cancelAt;
  HttpCancel cancel;
  bool fail = false;
  testing::LoopbackHost host{[this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    queries.push_back(req.get_param_value("data"));
    if (fail) {
      res.status = 500;
      return;
    }
    res.set_content(R"({"elements": [
      {"type": "way", "id": 1, "nodes": [1, 2, 3, 4, 1], "tags": {"building": "house"}, "geometry": [
        {"lat": 44.9995, "lon": 7.0}, {"lat": 44.9995, "lon": 7.0002}, {"lat": 44.9994, "lon": 7.0002},
        {"lat": 44.9994, "lon": 7.0}, {"lat": 44.9995, "lon": 7.0}]},
      {"type": "way", "id": 2, "nodes": [5, 6], "tags": {"highway": "track"}, "geometry": [
        {"lat": 44.999, "lon": 7.001}, {"lat": 45.001, "lon": 7.001}]},
      {"type": "node", "id": 9, "lat": 44.998, "lon": 7.0, "tags": {"place": "village", "name": "Borgo"}}]})",
                    "application/json");
  }};
  OSMBuild build;
};

TEST_F(BuildOnLoopback, WaterOnlyFetchesTheCoverSetAndReportsInOrder) {
  build.request.layers = {Layer::water};
  auto result = build.run();
  auto f = fractions();
  ASSERT_GE(f.size(), 5u);
  EXPECT_EQ(f.front(), 0.02);
  EXPECT_EQ(std::vector<double>(f.end() - 4, f.end()), (std::vector<double>{0.73, 0.75, 0.8, 1.0}));
  for (std::size_t i = 1; i + 4 < f.size(); ++i) EXPECT_GT(f[i], 0.42);
  for (const auto& r : reports) EXPECT_NE(r.second, "Fetching buildings, roads and trees along the route…");
  EXPECT_EQ(reports.back().second, "Done");
  for (const auto& q : queries) EXPECT_EQ(q.find("\"building\""), std::string::npos);
  EXPECT_TRUE(result.files.empty());  // no placements: neither props nor materials
  EXPECT_EQ(result.credit, "Map data © OpenStreetMap contributors (ODbL).");
}

TEST_F(BuildOnLoopback, ChartFetchesBothSetsButWritesNoModels) {
  build.request.layers = {Layer::chart};
  auto result = build.run();
  auto f = fractions();
  EXPECT_EQ(f[0], 0.02);
  EXPECT_EQ(f[1], 0.42);  // one near query
  EXPECT_EQ(std::vector<double>(f.end() - 4, f.end()), (std::vector<double>{0.73, 0.8, 0.93, 1.0}));
  EXPECT_TRUE(result.files.count("chart.png"));
  EXPECT_TRUE(result.files.count("chart.json"));
  EXPECT_EQ(countFiles(result.files, "models/", ".obj"), 0u);
  EXPECT_EQ(result.notes, (std::vector<std::string>{"A drawn map"}));
  EXPECT_NE(queries[0].find("way[\"building\"]"), std::string::npos);
}

TEST_F(BuildOnLoopback, NothingToDoAndFailures) {
  build.request.layers = {};
  auto fresh = build.run();
  EXPECT_TRUE(fresh.files.empty() && fresh.notes.empty() && !fresh.followRegions);
  build.request.layers = {Layer::water};
  build.request.routes = {{{0, 0}}};
  EXPECT_TRUE(build.run().notes.empty());
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(queries.empty());

  build.request.routes = {{{-300, 0}, {300, 0}}};
  fail = true;
  EXPECT_THROW(build.run(), OverpassClient::Failure);
}

TEST_F(BuildOnLoopback, CancelledWhileAssembling) {
  build.request.layers = {Layer::buildings, Layer::roads, Layer::trees};
  cancelAt = 0.8;
  EXPECT_THROW(build.run(), TaskCancelled);
  EXPECT_EQ(fractions().back(), 0.8);
}

}  // namespace
}  // namespace tavik
