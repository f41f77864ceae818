#include <gtest/gtest.h>

#include "TavikCore/Model/MapIsland.h"
#include "TavikCore/tests/MapTestSupport.h"

namespace tavik {
namespace {

MapFile::Network roads(const std::string& text) {
  return MapFile::networkFromRoadsJSON(asBytes(text), "roads.json");
}

TEST(RoadsJSONTest, ReadsJunctionsInIdentifierOrderAndRoadsInOrder) {
  const auto net = roads(R"({"nodes":{"b":[1,2,3],"a":[4,5,6],"c":[7,8,9]},"other":1,
      "roads":[{"n":"Main","k":"tarmac","a":"a","b":"c","p":[[0,0,1],[2,2,3]],"s":"gravel"}]})");
  ASSERT_EQ(net.nodes.size(), 3u);
  EXPECT_EQ(net.nodes[0], (MapFile::Node{"a", {4, 5}, 6}));
  EXPECT_EQ(net.nodes[1].id, "b");
  EXPECT_EQ(net.nodes[2].id, "c");
  EXPECT_EQ(net.roads,
            (std::vector<MapFile::Road>{{"Main", "tarmac", "a", "c", {{0, 0, 1}, {2, 2, 3}}, std::nullopt}}));
  EXPECT_EQ(roads(R"({"nodes":{},"roads":[]})"), MapFile::Network{});
}

TEST(RoadsJSONTest, FailsAtExactPaths) {
  struct Case {
    std::string text, path, message;
  } cases[] = {
      {"[]", "roads.json", "expected an object { … }, found a list [ … ]"},
      {R"({"roads":[]})", "roads.json.nodes", "is missing (it's required)"},
      {R"({"nodes":[],"roads":[]})", "roads.json.nodes", "expected an object"},
      {R"({"nodes":{"j":[1,2]},"roads":[]})", "roads.json.nodes.j", "expected [x, y, height]"},
      {R"({"nodes":{"j":[1,"2",3]},"roads":[]})", "roads.json.nodes.j", "expected a number, found a string"},
      {R"({"nodes":{"j":5},"roads":[]})", "roads.json.nodes.j", "expected a list [ … ], found a number"},
      {R"({"nodes":{}})", "roads.json.roads", "is missing (it's required)"},
      {R"({"nodes":{},"roads":[{"n":"a","k":"b","a":"c","p":[]}]})", "roads.json.roads[0].b",
       "is missing (it's required)"},
      {R"({"nodes":{},"roads":[{"n":"a","k":"b","a":"c","b":"d","p":[[1,2]]}]})", "roads.json.roads[0].p[0]",
       "expected a point [x, y, height], found a list of 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expectDecodeError([&] { roads(c.text); }, c.path, c.message);
  }
  EXPECT_THROW(roads("{"), JSONParseError);
}

MapFile::World islandWorld() {
  std::vector<MapIssue> issues;
  return MapFile::World::fromJSON(parseJSON(R"({"box":{"origin":[-5,10],"size":800},
      "terrain":{"base":12,"hills":[{"centre":[1,2],"sigma":[3,4],"height":5}],"coasts":[[[0,0],[1,0],[1,1]]],
        "lakes":[{"points":[[2,2],[3,3]],"level":7,"name":"A"},{"points":[[9,9]],"level":1}]},
      "regions":[{"name":"Hills","biome":"alpine","centre":[1,1],"radius":50},{"name":"Odd","biome":"moon","centre":[2,2],"radius":9}],
      "network":{"nodes":[{"id":"b","at":[1,1],"height":2},{"id":"a","at":[0,0],"height":1},{"id":"b","at":[9,9],"height":9}],
        "roads":[{"name":"Main","kind":"tarmac","from":"a","to":"b","points":[[0,0,1],[1,1,2]],"surface":"gravel"}]}})"),
                                  "world", issues);
}

TEST(MapIslandTest, SummarisesTheWorldInCanonicalJSON) {
  const auto island = islandWorld().island();
  ASSERT_TRUE(island);
  EXPECT_EQ(island->lo, (Point2{-5, 10}));
  EXPECT_EQ(island->size, 800);
  EXPECT_EQ(island->base, 12);
  EXPECT_EQ(island->hills.size(), 1u);
  EXPECT_EQ(island->coasts.size(), 1u);
  EXPECT_EQ(island->lake, (std::vector<Point2>{{2, 2}, {3, 3}}));
  EXPECT_EQ(island->lakeLevel, 7);
  EXPECT_EQ(island->regions, (std::vector<MapRegion>{{"Hills", Biome::alpine, {1, 1}, 50},
                                                     {"Odd", Biome::village, {2, 2}, 9}}));
  EXPECT_EQ(
      asText(island->networkJSON),
      R"({"coasts":[[[0,0],[1,0],[1,1]]],"lake":[[2,2],[3,3]],"lakeLevel":7,"lo":[-5,10],)"
      R"("nodes":{"a":[0,0,1],"b":[1,1,2]},"regions":[{"b":"alpine","c":[1,1],"n":"Hills","r":50},)"
      R"({"b":"moon","c":[2,2],"n":"Odd","r":9}],"roads":[{"a":"a","b":"b","k":"tarmac","n":"Main","p":[[0,0,1],[1,1,2]]}],"size":800})");
}

TEST(MapIslandTest, NetworkReadsBackWithoutDuplicatesOrSurfaces) {
  const auto world = islandWorld();
  const auto back = MapFile::networkFromRoadsJSON(world.island()->networkJSON, "island");
  EXPECT_EQ(back.nodes, (std::vector<MapFile::Node>{{"a", {0, 0}, 1}, {"b", {1, 1}, 2}}));
  auto roadsWithoutSurface = world.network->roads;
  roadsWithoutSurface[0].surface.reset();
  EXPECT_EQ(back.roads, roadsWithoutSurface);
}

TEST(MapIslandTest, NeedsTerrainAndNetworkAndOmitsAMissingLake) {
  auto world = islandWorld();
  world.terrain->lakes.clear();
  const auto island = world.island();
  EXPECT_TRUE(island->lake.empty());
  EXPECT_EQ(island->lakeLevel, 0);
  const JSONValue json = JSONValue::parse(asText(island->networkJSON));
  EXPECT_FALSE(json.asObject()->contains("lake"));
  EXPECT_FALSE(json.asObject()->contains("lakeLevel"));

  auto noNetwork = islandWorld();
  noNetwork.network.reset();
  EXPECT_FALSE(noNetwork.island());
  auto noTerrain = islandWorld();
  noTerrain.terrain.reset();
  EXPECT_FALSE(noTerrain.island());
}

}  // namespace
}  // namespace tavik
