#include <gtest/gtest.h>

#include "TavikCore/tests/MapCheckSupport.h"
#include "TavikCore/tests/MapTestSupport.h"

namespace tavik {
namespace {

using Route = MapFile::Route;

// The findings about the one route after `change`.
template <class Change>
std::vector<MapIssue> routeIssues(Change&& change, bool bundled = false) {
  auto map = checkedMap();
  change(map.routes[0]);
  return issuesOf(map, bundled);
}

MapFile::Network network() {
  MapFile::Network net;
  net.nodes = {{"a", {1000, 1000}, 10}, {"b", {2000, 1000}, 10}, {"c", {2000, 2000}, 10}};
  net.roads = {{"Low Road", "tarmac", "a", "b", {{1000, 1000, 10}, {2000, 1000, 10}}, std::nullopt}};
  return net;
}

TEST(MapRouteChecks, OutlineAndLoop) {
  const std::string open =
      "the route doesn't come back to where it starts: its last point is 600 m from its first, "
      "and no other step is longer than ";
  const std::string tail =
      " m. Routes are loops: take the points all the way round (if the straight back is meant, "
      "put points along it).";
  auto line = [](double step) {
    std::vector<Point2> pts;
    for (double x = 1000; x <= 1600 + 1e-9; x += step) pts.push_back({x, 1000});
    return pts;
  };
  struct Case {
    std::vector<Point2> points;
    std::vector<MapIssue> issues;
  } cases[] = {
      {line(150), {error("routes[0].points", open + "150" + tail)}},
      {{{1000, 1000}, {1250, 1000}, {1500, 1000}, {1600, 1000}}, {}},
      {{{1000, 1000}, {1000, 1400}, {1000, 1600}},
       // Three points can never leave a gap over three times their longest step.
       {error("routes[0].points", "needs 4 to 20000 points; it has 3")}},
      {{{1000, 1000}, {1000, 1600}}, {error("routes[0].points", "needs 4 to 20000 points; it has 2")}},
  };
  // The lines are too short for a lap; only the outline's own findings count here.
  for (const auto& c : cases) {
    auto issues = routeIssues([&](Route& r) { r.points = c.points; });
    std::erase_if(issues, [](const MapIssue& i) { return i.message.starts_with("the lap is"); });
    EXPECT_EQ(issues, c.issues);
  }
}

TEST(MapRouteChecks, FieldRanges) {
  auto issues = routeIssues([](Route& r) {
    r.id = "a";
    r.index = 0;
    r.scenery = {"forest", "Forest"};
    r.suits = {"hilly", "hill"};
    r.startAt = 1;
    r.startHeight = 9000.5;
    r.box = MapFile::Box{{0, -10'000'001}, 199.9};
  });
  EXPECT_EQ(issues,
            (std::vector<MapIssue>{
                error("routes[0].id",
                      "\"a\" isn't allowed: 2–40 characters of a–z, 0–9 and hyphens, starting with a "
                      "letter or digit"),
                error("routes[0].index", "built-in indexes are 1 to 31"),
                warning("routes[0].scenery[1]", "\"Forest\" isn't a biome this version knows; it's left out"),
                warning("routes[0].suits[1]", "\"hill\" isn't a road type this version knows; it's left out"),
                error("routes[0].startAt", "a fraction from 0 up to (not including) 1"),
                error("routes[0].startHeight", "from -500 to 9,000 m"),
                error("routes[0].box.size", "199 m: a box is 200 m to 200 km across"),
                error("routes[0].box.origin", "is more than 10,000 km away")}));
  EXPECT_TRUE(routeIssues([](Route& r) {
                r.startHeight = -500;
                r.box = MapFile::Box{{0, 0}, 200'000};
              }).empty());
}

TEST(MapRouteChecks, TextsOfARoute) {
  auto issues = routeIssues([](Route& r) {
    r.name = "";
    r.blurb = " x";
    r.legs = {leg(4200, 0)};
    r.legs[0].name = "";
    r.streets = {{0, "www.example.com"}};
    r.forks = {MapFile::Fork{0.1, 0.3, {}, {leg(840, 0)}, "", {}}};
  });
  EXPECT_EQ(paths(issues),
            (std::vector<std::string>{"routes[0].name", "routes[0].blurb", "routes[0].legs[0].name",
                                      "routes[0].streets[0].name", "routes[0].forks[0].name"}));
  for (const auto& issue : issues) EXPECT_TRUE(issue.isError());
}

TEST(MapRouteChecks, IndexWarningOncePerMap) {
  auto map = checkedMap();
  auto second = map.routes[0];
  second.id = "second";
  map.routes.push_back(second);
  map.routes[0].index = 5;
  map.routes[1].index = 6;
  const auto once = std::vector<MapIssue>{
      warning("routes[0].index",
              "only maps bundled with the app use an index; it's ignored here (and on any other route)")};
  EXPECT_EQ(issuesOf(map), once);
  EXPECT_TRUE(issuesOf(map, true).empty());
  map.routes[1].index = 32;
  EXPECT_EQ(issuesOf(map, true),
            std::vector<MapIssue>{error("routes[1].index", "built-in indexes are 1 to 31")});
}

TEST(MapRouteChecks, CityLumps) {
  auto lump = [](std::string name, std::string kind) {
    return MapFile::Lump{name, kind, std::string(64, '0'), 0};
  };
  auto map = checkedMap();
  map.world.lumps = {lump("one.json", "city")};
  EXPECT_TRUE(issuesOf(map).empty());
  map.world.lumps.push_back(lump("two.json", "city"));
  map.world.lumps.push_back(lump("roads.json", "roads"));
  auto issues = issuesOf(map);
  EXPECT_EQ(issues.back(), error("routes[0].city", "the world has 2 city lumps; say which this route uses"));
  map.routes[0].city = "two.json";
  issues = issuesOf(map);
  EXPECT_TRUE(issues.empty() || issues.back().path != "routes[0].city");
}

TEST(MapRouteChecks, Legs) {
  auto issues = routeIssues([](Route& r) {
    r.legs = {leg(0.5, -55), leg(100'001, 50, "Sprint"), leg(4000, 0, "sprint")};
  });
  EXPECT_EQ(issues, (std::vector<MapIssue>{
                        error("routes[0].legs[0].length", "from 1 m to 100 km"),
                        error("routes[0].legs[0].grade", "-55.0% isn't a road (and the limit is 20.0%)"),
                        error("routes[0].legs[1].length", "from 1 m to 100 km"),
                        error("routes[0].legs[1].kind",
                              "\"Sprint\" isn't a kind of leg this version knows (road or sprint)")}));
  EXPECT_EQ(routeIssues([](Route& r) { r.legs.clear(); }),
            std::vector<MapIssue>{error("routes[0].legs", "needs 1 to 2000 legs; it has 0")});
  auto many = routeIssues([](Route& r) {
    r.legs.assign(2001, leg(2, 0));
    r.legs.back().grade = 51;
  });
  EXPECT_EQ(many, (std::vector<MapIssue>{
                      error("routes[0].legs", "needs 1 to 2000 legs; it has 2001"),
                      error("routes[0].legs[2000].grade", "51.0% isn't a road (and the limit is 20.0%)")}));
}

TEST(MapRouteChecks, WindAndStreets) {
  using Wind = MapFile::Wind;
  auto issues = routeIssues([](Route& r) {
    r.wind = {Wind{0, 1, 30, -90}, Wind{0.5, 0.5, -1, 721}, Wind{0.1, 0.2, 5, 450}};
    r.streets = {{0.6, "High Street"}, {0.2, "Mill Lane"}, {1, "Quay"}};
  });
  EXPECT_EQ(issues,
            (std::vector<MapIssue>{
                error("routes[0].wind[1]", "start and end are fractions of the lap, 0 ≤ start < end ≤ 1"),
                error("routes[0].wind[1].speed", "from 0 to 30 m/s"),
                error("routes[0].wind[1].from", "degrees clockwise from north, 0 to 360"),
                warning("routes[0].streets[1]", "streets should be in order round the lap"),
                error("routes[0].streets[2].start", "a fraction of the lap, 0 up to 1")}));
  auto limits = MapLimits::standard;
  limits.windZones = 1;
  limits.streets = 0;
  auto map = checkedMap();
  map.routes[0].wind = {Wind{0, 0.5, 1, 0}, Wind{0.5, 1, 1, 0}};
  map.routes[0].streets = {{0, "High Street"}};
  EXPECT_EQ(issuesUnder(map, limits),
            (std::vector<MapIssue>{error("routes[0].wind", "at most 1 wind zones"),
                                   error("routes[0].streets", "at most 0 streets")}));
}

TEST(MapRouteChecks, Forks) {
  using Fork = MapFile::Fork;
  auto fork = [](double start, double end) {
    return Fork{start, end, {{1500, 1500}}, {leg(500, 0)}, std::nullopt, {}};
  };
  auto issues = routeIssues([&](Route& r) {
    r.forks = {fork(0.1, 0.3), fork(0.3, 0.5), fork(0.4, 1), fork(0.2, 0.2)};
    r.forks[1].legs.clear();
    r.forks[1].points = {{-5000, 0}};
  });
  EXPECT_EQ(issues,
            (std::vector<MapIssue>{
                error("routes[0].forks[1].points[0]", "[-5000, 0] is far outside the world's box"),
                error("routes[0].forks[1].legs", "needs 1 to 1000 legs; it has 0"),
                error("routes[0].forks[2]", "start and end are fractions of the lap, 0 ≤ start < end < 1"),
                error("routes[0].forks[2]", "forks must be in order round the lap and mustn't overlap"),
                error("routes[0].forks[3]", "start and end are fractions of the lap, 0 ≤ start < end < 1"),
                error("routes[0].forks[3]", "forks must be in order round the lap and mustn't overlap")}));
  auto limits = MapLimits::standard;
  limits.forks = 1;
  auto map = checkedMap();
  map.routes[0].forks = {fork(0.1, 0.2), fork(0.3, 0.4)};
  EXPECT_EQ(issuesUnder(map, limits), std::vector<MapIssue>{error("routes[0].forks", "at most 1 forks")});
}

TEST(MapRouteChecks, JunctionLists) {
  auto map = checkedMap();
  map.routes[0].nodes = {"a", "b", "c"};
  map.routes[0].forks = {MapFile::Fork{0.1, 0.3, {}, {leg(500, 0)}, std::nullopt, {"a", "c"}}};
  const std::string noNetwork = "names junctions, but the world has no road network";
  EXPECT_EQ(about(issuesOf(map), "nodes"),
            (std::vector<MapIssue>{warning("routes[0].nodes", noNetwork),
                                   warning("routes[0].forks[0].nodes", noNetwork)}));
  map.world.network = network();
  EXPECT_EQ(
      about(issuesOf(map), "nodes"),
      std::vector<MapIssue>{warning("routes[0].nodes", "no road joins b and c in world.network.roads")});
  map.world.network->roads.push_back(
      {"Up", "tarmac", "c", "b", {{2000, 2000, 10}, {2000, 1000, 10}}, std::nullopt});
  EXPECT_TRUE(about(issuesOf(map), "nodes").empty());
  map.routes[0].nodes = {"a", "x", "y"};
  map.routes[0].forks[0].nodes = {"z"};
  EXPECT_EQ(issuesOf(map),
            (std::vector<MapIssue>{
                error("routes[0].nodes[1]", "\"x\" isn't a junction in world.network.nodes"),
                error("routes[0].forks[0].nodes[0]", "\"z\" isn't a junction in world.network.nodes")}));
}

TEST(MapRouteChecks, EachRouteJudgedOnItsOwn) {
  auto map = checkedMap();
  auto good = map.routes[0];
  map.routes[0].startAt = 2;
  for (const char* id : {"second", "third"}) {
    good.id = id;
    map.routes.push_back(good);
  }
  auto result = MapValidation::validate(map, std::nullopt, MapLimits::standard, false, false, std::nullopt,
                                        std::nullopt);
  EXPECT_EQ(result.issues.size(), 1u);
}

}  // namespace
}  // namespace tavik
