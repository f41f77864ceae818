#include <gtest/gtest.h>

#include "TavikCore/tests/MapCheckSupport.h"

namespace tavik {
namespace {

using Road = MapFile::Road;

std::vector<MapIssue> networkIssues(const MapFile::Network& network,
                                    const MapLimits& limits = MapLimits::standard) {
  auto map = checkedMap();
  map.world.network = network;
  return issuesUnder(map, limits);
}

Road road(std::string from, std::string to, std::vector<Point3> points) {
  return {"Road", "tarmac", std::move(from), std::move(to), std::move(points), std::nullopt};
}

TEST(MapNetworkChecks, Junctions) {
  const std::string refused = " isn't allowed: 1–40 letters, digits, '_' and '-'";
  MapFile::Network net;
  net.nodes = {{std::string(40, 'n'), {0, 0}, -500},
               {std::string(41, 'n'), {0, 0}, 9000},
               {"a.b", {0, 0}, -501},
               {"é", {-2600, 0}, 0},
               {"a", {100, 100}, 0},
               {"a", {500, 500}, 0}};
  // Ends are measured against the last node of an id: 25 m passes, 25.5 m is told as 25.
  net.roads = {road("a", "a", {{525, 500, 0}, {500, 525.5, 0}})};
  EXPECT_EQ(networkIssues(net),
            (std::vector<MapIssue>{
                error("world.network.nodes[1].id", "\"" + std::string(41, 'n') + "\"" + refused),
                error("world.network.nodes[2].id", "\"a.b\"" + refused),
                error("world.network.nodes[2].height", "from -500 to 9,000 m"),
                error("world.network.nodes[3].id", "\"é\"" + refused),
                error("world.network.nodes[3].at", farOutside),
                error("world.network.nodes[5].id", "\"a\" is used twice"),
                warning("world.network.roads[0].to", "the road's end is 25 m from junction a")}));
}

TEST(MapNetworkChecks, RoadKindsSurfacesEndsAndPlaces) {
  MapFile::Network net;
  net.nodes = {{"a", {0, 0}, 0}, {"b", {1000, 0}, 0}};
  net.roads = {Road{"Lane", "track", "a", "b", {{0, 0, 0}, {1000, 0, 0}}, "mud"}, road("x", "y", {{0, 0, 0}}),
               road("a", "q", {{0, 0, 0}, {-3000, 0, 0}, {-4000, 0, 0}, {1000, 0, 0}})};
  EXPECT_EQ(
      networkIssues(net),
      (std::vector<MapIssue>{
          warning("world.network.roads[0].kind",
                  "\"track\" isn't a kind of road this version knows; it's drawn as tarmac"),
          warning(
              "world.network.roads[0].surface",
              "\"mud\" isn't a surface this version draws (boardwalk, cobbles, concrete, gravel, tarmac); "
              "it's drawn as tarmac"),
          error("world.network.roads[1].points", "a road needs at least 2 points"),
          error("world.network.roads[2].to", "\"q\" isn't a junction in world.network.nodes"),
          error("world.network.roads[2].points[1]", farOutside)}));
}

TEST(MapNetworkChecks, OnlyTheFirstSteepStepIsTold) {
  MapFile::Network net;
  net.nodes = {{"a", {0, 0}, 0}, {"b", {100, 0}, 0}};
  net.roads = {road("a", "b", {{0, 0, 0}, {4, 0, 2}, {54, 0, 10}, {100, 0, 0}}),
               road("a", "b", {{0, 0, 0}, {50, 0, 8}, {100, 0, 0}})};
  EXPECT_EQ(networkIssues(net),
            std::vector<MapIssue>{warning("world.network.roads[0].points[2]",
                                          "steeper than 15% (16%): the ground will look odd there")});
  net.roads[0].points[2].height = 2;  // 0 m over 50 m; the 2 m in 4 m step is ignored
  net.roads[0].points[3].height = 2;
  EXPECT_EQ(networkIssues(net),
            std::vector<MapIssue>{warning("world.network.roads[1].points[1]",
                                          "steeper than 15% (16%): the ground will look odd there")});
}

TEST(MapNetworkChecks, Limits) {
  MapFile::Network net;
  net.nodes = {{"a", {0, 0}, 0}, {"b", {1000, 0}, 0}};
  net.roads = {road("a", "b", {{0, 0, 0}, {1000, 0, 0}}),
               road("b", "a", {{1000, 0, 0}, {500, 0, 0}, {0, 0, 0}})};
  auto limits = MapLimits::standard;
  limits.nodes = 1;
  limits.roads = 1;
  limits.roadPoints = 4;
  EXPECT_EQ(networkIssues(net, limits),
            (std::vector<MapIssue>{error("world.network.nodes", "at most 1 junctions"),
                                   error("world.network.roads", "at most 1 roads"),
                                   error("world.network.roads", "5 points in all; at most 4")}));
  limits = MapLimits::standard;
  limits.roadPoints = 5;
  EXPECT_TRUE(networkIssues(net, limits).empty());
}

}  // namespace
}  // namespace tavik
