#include "Tavik_Zaza/Check/IssueTarget.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CheckFixtures.h"
#include "Tavik_Zaza/Check/IssueLocation.h"

namespace tavik {
namespace {

using Focus = IssueTarget::Focus;

Focus focus(std::optional<std::string> path, std::optional<std::string> route = std::nullopt,
            std::optional<double> lap = std::nullopt, std::optional<Point2> point = std::nullopt) {
  Focus f;
  f.path = std::move(path);
  f.route = std::move(route);
  f.lap = lap;
  if (point) f.point = std::pair{point->x, point->y};
  return f;
}

MapFile mapFile() {
  MapFile map;
  map.world.box = {{100, 200}, 1000};
  map.world.regions.resize(2);
  map.world.regions[1].centre = {10, 20};
  map.world.villages.resize(1);
  map.world.villages[0].centre = {30, 40};
  map.world.landmarks.resize(1);
  map.world.landmarks[0].at = {50, 60};
  map.world.rivers.resize(2);
  map.world.rivers[0].points = {{0, 0}, {10, 20}};
  map.world.terrain = MapFile::Terrain();
  map.world.terrain->lakes.resize(1);
  map.world.terrain->lakes[0].points = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  map.world.terrain->hills.resize(1);
  map.world.terrain->hills[0].centre = {7, 8};
  map.world.network = MapFile::Network();
  map.world.network->roads.resize(2);
  map.world.network->roads[1].points = {{5, 6, 70}, {9, 9, 0}};
  map.routes.resize(2);
  map.routes[0].id = "one";
  map.routes[0].points = {{0, 0}, {1, 2}};
  map.routes[0].forks = {MapFile::Fork{0.25, 0.5, {}, {}, std::nullopt, {}}};
  map.routes[0].streets = {MapFile::Street{0.75, "High Street"}};
  map.routes[0].wind = {MapFile::Wind{0.125, 0.2, 5, 90}};
  map.routes[1].id = "two";
  map.routes[1].legs = {MapFile::Leg{1000, 0, std::nullopt, "road"},
                        MapFile::Leg{3000, 0, std::nullopt, "road"},
                        MapFile::Leg{4000, 0, std::nullopt, "road"}};
  return map;
}

MapProps placements() {
  MapProps props;
  props.props.resize(5);
  props.props[2].place = Point2{3, 4};
  props.props[3].place = MapProps::Scatter{{8, 9}, 10, 3, 1, std::nullopt};
  MapProps::Along along;
  along.route = "one";
  along.from = 0.3;
  props.props[4].place = along;
  return props;
}

TEST(IssueLocation, FileAndKeyPath) {
  struct Case {
    std::string path;
    std::optional<std::string> file;
    std::string keyPath;
  };
  const Case cases[] = {
      {"", std::nullopt, ""},
      {" \t ", std::nullopt, ""},
      {"map.json", "map.json", ""},
      {"\tsignatures.json ", "signatures.json", ""},
      {"chart.jpg", "chart.jpg", ""},
      {"theme.json zones[3].sky", "theme.json", "zones[3].sky"},
      {"textures/a.png   a b\t", "textures/a.png", "a b"},
      {"extra.png size", "extra.png", "size"},
      {"old/thing.dat x", "old/thing.dat", "x"},
      {"models tree", "models/", "tree"},
      {"billboards", "billboards/", ""},
      {"routes[0].name", "map.json", "routes[0].name"},
      {"notes.txt", "map.json", "notes.txt"},
      {"photo.jpg caption", "map.json", "photo.jpg caption"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IssueLocation::of(c.path), (IssueLocation{c.file, c.keyPath})) << "\"" << c.path << "\"";
}

TEST(IssueLocation, PathIndex) {
  struct Case {
    std::string key, path;
    std::optional<std::int64_t> index;
  };
  const Case cases[] = {
      {"legs", "routes[1].legs[3].grade", 3},
      {"legs", "routes[0].forks[0].legs[12a]", 12},
      {"a", "a[1].a[2]", 1},
      {"legs", "legs", std::nullopt},
      {"legs", "legs[]", std::nullopt},
      {"legs", "legs[x]", std::nullopt},
      {"legs", "legs [2]", std::nullopt},
      {"legs", "legs[9223372036854775807]", 9'223'372'036'854'775'807},
      {"legs", "legs[9223372036854775808]", std::nullopt},
      {"legs", "legs[99999999999999999999999999]", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(pathIndex(c.key, c.path), c.index) << c.path;
}

TEST(IssueTarget, EachKindOfPath) {
  const MapFile map = mapFile();
  const MapProps props = placements();
  struct Case {
    std::string path;
    IssueTarget target;
  };
  const Case cases[] = {
      {"   ", IssueTarget::none()},
      // map.json key paths
      {"name", IssueTarget::details()},
      {"version", IssueTarget::details()},
      {"created", IssueTarget::details()},
      {"id", IssueTarget::details()},
      {"author.name", IssueTarget::details()},
      {"author", IssueTarget::details()},
      {"author.key", IssueTarget::ride()},
      {"requires", IssueTarget::files("map.json")},
      {"format", IssueTarget::files("map.json")},
      {"notes.txt", IssueTarget::files("map.json")},
      {"map.json", IssueTarget::files("map.json")},
      {"world.box", IssueTarget::plan(focus("world.box", std::nullopt, std::nullopt, Point2{600, 700}))},
      {"world.box.size",
       IssueTarget::plan(focus("world.box.size", std::nullopt, std::nullopt, Point2{600, 700}))},
      {"world.regions[1].biome", IssueTarget::plan(focus("world.regions[1].biome", {}, {}, Point2{10, 20}))},
      {"world.regions[5]", IssueTarget::plan(focus("world.regions[5]"))},
      {"world.villages[0]", IssueTarget::plan(focus("world.villages[0]", {}, {}, Point2{30, 40}))},
      {"world.landmarks[0].kind",
       IssueTarget::plan(focus("world.landmarks[0].kind", {}, {}, Point2{50, 60}))},
      {"world.rivers[0]", IssueTarget::plan(focus("world.rivers[0]", {}, {}, Point2{5, 10}))},
      {"world.rivers[1]", IssueTarget::plan(focus("world.rivers[1]"))},
      {"world.terrain.lakes[0]", IssueTarget::plan(focus("world.terrain.lakes[0]", {}, {}, Point2{2, 2}))},
      {"world.terrain.hills[0]", IssueTarget::plan(focus("world.terrain.hills[0]", {}, {}, Point2{7, 8}))},
      {"world.terrain.coasts[0]", IssueTarget::plan(focus("world.terrain.coasts[0]"))},
      {"world.network.roads[1]", IssueTarget::plan(focus("world.network.roads[1]", {}, {}, Point2{5, 6}))},
      {"world.network.roads[0]", IssueTarget::plan(focus("world.network.roads[0]"))},
      {"routes[9]", IssueTarget::plan(focus("routes[9]"))},
      {"routes", IssueTarget::plan(focus("routes"))},
      {"routes[0]", IssueTarget::plan(focus("routes[0]", "one"))},
      {"routes[1].legs[2].grade", IssueTarget::plan(focus("routes[1].legs[2].grade", "two", 0.5))},
      {"routes[1].legs[0]", IssueTarget::plan(focus("routes[1].legs[0]", "two", 0.0))},
      {"routes[1].legs[3]", IssueTarget::plan(focus("routes[1].legs[3]", "two"))},
      {"routes[0].legs[0]", IssueTarget::plan(focus("routes[0].legs[0]", "one"))},
      {"routes[0].forks[0].legs[0]", IssueTarget::plan(focus("routes[0].forks[0].legs[0]", "one", 0.25))},
      {"routes[0].points[1]", IssueTarget::plan(focus("routes[0].points[1]", "one", {}, Point2{1, 2}))},
      {"routes[0].streets[0].name", IssueTarget::plan(focus("routes[0].streets[0].name", "one", 0.75))},
      {"routes[0].wind[0].speed", IssueTarget::plan(focus("routes[0].wind[0].speed", "one", 0.125))},
      // the books
      {"theme.json zones[3].sky", IssueTarget::look(focus("theme.json#zones[3]"))},
      {"theme.json fog", IssueTarget::look(focus("theme.json"))},
      {"materials.json stone.texture", IssueTarget::look(focus("materials.json#stone"))},
      {"materials.json brick.color.texture", IssueTarget::look(focus("materials.json#brick"))},
      {"materials.json stone.texture.color", IssueTarget::look(focus("materials.json#stone.texture"))},
      {"materials.json", IssueTarget::look(focus("materials.json"))},
      {"cast.json riders[2].lines.start", IssueTarget::look(focus("cast.json#riders[2]"))},
      {"cast.json", IssueTarget::look(focus("cast.json"))},
      {"crowds.json crowds[1]", IssueTarget::look(focus("crowds.json"))},
      {"signatures.json", IssueTarget::ride()},
      {"props.json", IssueTarget::plan(focus("props.json"))},
      {"props.json props[2].yaw", IssueTarget::plan(focus("props.json", {}, {}, Point2{3, 4}), 2)},
      {"props.json props[3]", IssueTarget::plan(focus("props.json", {}, {}, Point2{8, 9}), 3)},
      {"props.json props[4].along", IssueTarget::plan(focus("props.json", "one", 0.3), 4)},
      {"props.json props[7]", IssueTarget::plan(focus("props.json"), 7)},
      // folders and other files
      {"models tree", IssueTarget::look({})},
      {"textures", IssueTarget::look({})},
      {"models/tree.obj", IssueTarget::look(focus("models/tree.obj"))},
      {"skins/red.json name", IssueTarget::look(focus("skins/red.json"))},
      {"scenes/s.json", IssueTarget::files("scenes/s.json")},
      {"scenes x", IssueTarget::files("scenes/")},
      {"villages.json villages[2]", IssueTarget::files("villages.json")},
      {"heights.png", IssueTarget::files("heights.png")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IssueTarget::of(MapIssue::error(c.path, "broken"), &map, &props), c.target) << c.path;
}

TEST(IssueTarget, WithoutTheMapFileOrPlacements) {
  EXPECT_EQ(IssueTarget::of(MapIssue::error("props.json props[4].yaw", ""), nullptr, nullptr),
            IssueTarget::plan(focus("props.json"), 4));
  EXPECT_EQ(IssueTarget::of(MapIssue::error("routes[1].legs[2]", ""), nullptr, nullptr),
            IssueTarget::plan(focus("routes[1].legs[2]")));
  EXPECT_EQ(IssueTarget::of(MapIssue::error("world.box", ""), nullptr, nullptr),
            IssueTarget::plan(focus("world.box")));
  // A route whose legs add up to nothing gives no lap position.
  MapFile map = mapFile();
  for (auto& leg : map.routes[1].legs) leg.length = 0;
  EXPECT_EQ(IssueTarget::of(MapIssue::error("routes[1].legs[2]", ""), &map, nullptr),
            IssueTarget::plan(focus("routes[1].legs[2]", "two")));
}

TEST(IssueTarget, HeightGridIssuesLeadToTheRoadGap) {
  auto target = [](const std::string& message) {
    return IssueTarget::of(MapIssue::warning("heights.png", message), nullptr, nullptr);
  };
  Focus gap;
  gap.route = "coast-loop";
  gap.lap = 0.425;
  EXPECT_EQ(target("The ground is far from the road (coast-loop at 42.5%)"), IssueTarget::street(gap));
  EXPECT_EQ(target("The ground is far from the road"), IssueTarget::files("heights.png"));
  EXPECT_EQ(target("(Coast Loop at 42.5%)"), IssueTarget::files("heights.png"));
}

// The validator's own issue paths lead where they are fixed.
TEST(IssueTarget, IssuesOfTheValidator) {
  auto map = checktest::files(
      {{"map.json",
        R"({"format":2,"id":"hill-loop","name":"Hill Loop","blurb":"Round the hill.","version":2,)"
        R"("author":{"name":"Ann"},"world":{"box":{"origin":[0,0],"size":10000},)"
        R"("regions":[{"name":"Downs","biome":"nope","centre":[1,1],"radius":5}]},"routes":[)"
        R"({"id":"main","name":"Main","points":[[1000,1000],[2000,1000],[2000,2000],[1000,2000]],)"
        R"("legs":[{"length":4200,"grade":45}]}]})"},
       {"props.json",
        R"({"props":[{"model":"tree","at":[10,20]},{"model":"tree","along":{"route":"main"}}]})"},
       {"theme.json", R"({"zones":[{"sky":12}]})"},
       {"materials.json", R"({"materials":{"stone":{"texture":"missing.png"}}})"},
       {"cast.json", R"({"riders":[{"name":"Anna"}]})"},
       {"models/tree.obj", "v 0 0 0\n"},
       {"textures/bad.png", "x"}});
  auto report = checktest::validated(map);
  std::map<std::string, IssueTarget> expected = {
      {"author.key", IssueTarget::ride()},
      {"world.regions[0].biome", IssueTarget::plan(focus("world.regions[0].biome", {}, {}, Point2{1, 1}))},
      {"routes[0].legs", IssueTarget::plan(focus("routes[0].legs", "main"))},
      {"theme.json zones[0].route", IssueTarget::look(focus("theme.json#zones[0]"))},
      {"cast.json riders[0].id", IssueTarget::look(focus("cast.json#riders[0]"))},
      {"models/tree.obj", IssueTarget::look(focus("models/tree.obj"))},
      {"textures/bad.png", IssueTarget::look(focus("textures/bad.png"))},
      {"props.json props[1].along.every", IssueTarget::plan(focus("props.json"), 1)},
      {"materials.json stone.texture", IssueTarget::look(focus("materials.json#stone"))},
  };
  std::set<std::string> seen;
  for (const auto& issue : report.issues) {
    auto target = expected.find(issue.path);
    if (target == expected.end()) continue;
    seen.insert(issue.path);
    EXPECT_EQ(IssueTarget::of(issue, &*report.file, nullptr), target->second) << issue.path;
  }
  EXPECT_EQ(seen.size(), expected.size()) << ::testing::PrintToString(seen);
}

TEST(IssueTarget, RoadGapFromTheLastBrackets) {
  struct Case {
    std::string message;
    std::optional<std::pair<std::string, double>> gap;
  };
  const Case cases[] = {
      {"far (coast-loop at 42.5%)", std::pair{std::string("coast-loop"), 0.425}},
      // The height check's own wording, with text after the brackets.
      {"is up to 37 m from the road's own height (main at 42%): the ground beside the road rises or falls to "
       "meet it there",
       std::pair{std::string("main"), 0.42}},
      {"far (a (loop at 10 % ) ", std::pair{std::string("loop"), 0.1}},
      {"(loop at 100%)", std::pair{std::string("loop"), 1.0}},
      {"(loop at 42.5%) and (a note)", std::nullopt},
      {"x) then (loop at 5%", std::nullopt},
      {"no brackets", std::nullopt},
      {"(loop 42.5%)", std::nullopt},
      {"(l at 5%)", std::nullopt},
      {"(loop at x%)", std::nullopt},
      {"(loop at %)", std::nullopt},
      {"(loop at inf%)", std::nullopt},
      {"(loop at nan%)", std::nullopt},
      {"(loop at 5%5)", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(IssueTarget::roadGap(c.message), c.gap) << c.message;
}

}  // namespace
}  // namespace tavik
