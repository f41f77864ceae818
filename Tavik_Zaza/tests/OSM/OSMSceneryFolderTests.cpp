// A whole scenery build over a small made-up village, put into a map folder
// and checked by the map validator with its book readers.
#include <gtest/gtest.h>

#include <set>

#include "TavikCore/Check/MapValidation.h"
#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/OSM/OSMBridge.h"

namespace tavik {
namespace {

using Points = std::vector<Point2>;
using Layer = OSMScenery::Layer;
using AreaKind = OSMWorld::AreaKind;

Points rect(double x, double y, double w, double h) {
  return Geo2::anticlockwise({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

// A village on the north side of a square loop, a wood, a pond and farmland.
OSMWorld village() {
  OSMWorld w;
  std::int64_t id = 1;
  const char* kinds[] = {"house", "yes", "barn", "church", "apartments", "garage"};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 12; ++col) {
      const double x = 1080 + col * 70, y = 900 - row * 40;
      w.buildings.push_back(
          {id, rect(x, y, 12 + col % 4 * 3, 9 + row * 2), {{"building", kinds[(row + col) % 6]}}});
      ++id;
    }
  w.highways.push_back({id++, "residential", {{1000, 880}, {2000, 880}}, {{"name", "Via Roma"}}});
  w.highways.push_back({id++, "track", {{1500, 880}, {1500, 700}}, {{"surface", "gravel"}}});
  w.highways.push_back({id++, "footway", {{1200, 1000}, {1200, 1200}}, {}});
  w.mainRoads.push_back({id++, "primary", {{0, 1000}, {1000, 1000}}, {}});
  w.areas.emplace_back(id++, AreaKind::residential, std::vector<Points>{rect(1050, 780, 900, 180)},
                       std::vector<Points>{}, OSMTags{{"landuse", "residential"}});
  w.areas.emplace_back(id++, AreaKind::wood, std::vector<Points>{rect(1100, 1100, 400, 400)},
                       std::vector<Points>{}, OSMTags{{"landuse", "forest"}, {"leaf_type", "mixed"}});
  w.areas.emplace_back(id++, AreaKind::farmland, std::vector<Points>{rect(2100, 1000, 600, 600)},
                       std::vector<Points>{}, OSMTags{{"landuse", "farmland"}});
  w.areas.emplace_back(id++, AreaKind::water, std::vector<Points>{rect(1600, 1200, 200, 150)},
                       std::vector<Points>{}, OSMTags{{"natural", "water"}, {"name", "Lago Piccolo"}});
  w.trees.push_back({{1300, 960}, {{"natural", "tree"}}});
  w.treeRows.push_back({id++, "tree_row", {{1000, 1050}, {1000, 1300}}, {}});
  w.places.push_back({"Borgo San Pietro", "village", {1500, 850}, 420});
  w.places.push_back({"Frazione", "hamlet", {2300, 1500}, std::nullopt});
  w.waterways.push_back({id++, "stream", {{2500, 0}, {2500, 3000}}, {}});
  return w;
}

MapFile folderMap() {
  MapFile map;
  map.format = MapWad::format;
  map.id = "borgo-loop";
  map.name = "Borgo Loop";
  map.blurb = "Round the village.";
  map.author.name = "Ann";
  map.world.box = {{0, 0}, 10'000};
  MapFile::Route route;
  route.id = "main";
  route.name = "Main";
  route.points = {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}};
  route.legs = {{4200, 0, std::nullopt, "road"}};
  map.routes = {route};
  return map;
}

TEST(OSMSceneryFolder, AVillageBuildPassesTheValidator) {
  OSMBuild build;
  build.request.name = "Borgo Loop";
  build.request.geo.origin = {45.8, 7.3};
  build.request.box = {{0, 0}, 10'000};
  build.request.routes = {folderMap().routes[0].points};
  build.request.worldOrigin = Point2{1500, 1500};
  build.request.ground = [](Point2 p) -> std::optional<double> { return 500 + p.x / 1000; };
  for (auto layer : OSMScenery::allLayers()) build.request.layers.insert(layer);
  std::vector<std::string> stages;
  build.progress = [&](double, const std::string& text) { stages.push_back(text); };
  auto result = build.build(village());

  EXPECT_EQ(stages, (std::vector<std::string>{"Laying out the water…", "Raising the buildings…",
                                              "Planting the trees…", "Drawing the map…", "Done"}));
  ASSERT_GE(result.notes.size(), 6u);
  EXPECT_EQ(result.notes[0], "36 buildings in 4 squares");
  EXPECT_EQ(result.notes[1], "A lake");
  std::set<std::string> biomes;
  for (const auto& r : result.regions) biomes.insert(r.biome);
  std::string country = "The country: ";
  for (const auto& b : biomes) country += (country.ends_with(": ") ? "" : ", ") + b;
  EXPECT_EQ(result.notes[2], country);  // each biome once, in text order
  EXPECT_EQ(result.notes.back(), "A drawn map");
  ASSERT_EQ(result.lakes.size(), 1u);
  EXPECT_EQ(result.lakes[0].name, "Lago Piccolo");
  ASSERT_FALSE(result.villages.empty());
  EXPECT_EQ(result.villages[0].name, "Borgo San Pietro");
  EXPECT_TRUE(result.followRegions);
  for (const char* file : {"props.json", "materials.json", "chart.png", "chart.json", "models/osm-clear.obj"})
    EXPECT_TRUE(result.files.count(file)) << file;

  auto map = folderMap();
  MapFile::Terrain terrain;
  terrain.lakes = result.lakes;
  terrain.coasts = result.coasts;
  map.world.terrain = terrain;
  map.world.regions = result.regions;
  map.world.villages = result.villages;
  map.world.followRegions = result.followRegions;
  MapWad wad;
  wad.files = result.files;
  wad.files["map.json"] = map.canonicalData();
  auto report = MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, {});
  std::vector<std::string> errors;
  for (const auto& issue : report.issues)
    if (issue.isError()) errors.push_back(issue.description());
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  EXPECT_FALSE(report.models.empty());
}

}  // namespace
}  // namespace tavik
