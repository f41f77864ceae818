#include <gtest/gtest.h>

#include "TavikCore/Model/MapFile.h"
#include "TavikCore/tests/MapTestSupport.h"

namespace tavik {
namespace {

const std::string box = R"("box":{"origin":[0,0],"size":1000})";

MapFile::World readWorld(const std::string& members, std::vector<MapIssue>& issues) {
  return MapFile::World::fromJSON(parseJSON("{" + box + (members.empty() ? "" : ",") + members + "}"),
                                  "world", issues);
}

MapFile::World readWorld(const std::string& members) {
  std::vector<MapIssue> issues;
  return readWorld(members, issues);
}

// Writes the world and reads it back: the result must equal the world.
MapFile::World roundTrip(const MapFile::World& world) {
  std::vector<MapIssue> issues;
  MapFile::World back = MapFile::World::fromJSON(world.json(), "world", issues);
  EXPECT_TRUE(issues.empty());
  EXPECT_EQ(back, world);
  return back;
}

// The members of a written part of the world, as canonical text.
std::string written(const MapFile::World& world, const std::string& key) {
  const JSONValue whole = world.json();
  const JSONValue* v = whole.asObject()->find(key);
  return v ? v->canonicalText() : "(absent)";
}

TEST(MapWorldTest, BoxOnlyWorldReadsEmptyAndWritesOnlyTheBox) {
  const auto world = readWorld("");
  EXPECT_EQ(world.box, (MapFile::Box{{0, 0}, 1000}));
  EXPECT_FALSE(world.geo || world.terrain || world.network || world.tightestBend || world.oneRoadBothWays);
  EXPECT_TRUE(world.regions.empty() && world.rivers.empty() && world.landmarks.empty() &&
              world.lumps.empty() && world.villages.empty());
  EXPECT_FALSE(world.followRegions || world.regionsFollowGround);
  EXPECT_EQ(world.json().canonicalText(), R"({"box":{"origin":[0,0],"size":1000}})");
}

TEST(MapWorldTest, NullsReadAsAbsentAndDefaultsAreNotWrittenBack) {
  const auto world = readWorld(
      R"("geo":null,"terrain":null,"network":null,"regions":null,"followRegions":false,"oneRoadBothWays":false)");
  EXPECT_FALSE(world.geo || world.terrain || world.network);
  EXPECT_EQ(world.oneRoadBothWays, false);
  EXPECT_EQ(world.json().canonicalText(), R"({"box":{"origin":[0,0],"size":1000},"oneRoadBothWays":false})");
}

TEST(MapWorldTest, EveryFieldRoundTrips) {
  const auto world = readWorld(R"(
    "geo":{"origin":[46.5,7.25]},
    "terrain":{"base":120,"hills":[{"centre":[1,2],"sigma":[30,40],"rotation":15,"height":-5}],
      "coasts":[[[0,0],[5,0],[5,5]],[]],"lakes":[{"name":"Blue","points":[[1,1],[2,2]],"level":3,"bank":4,"depth":5,"shore":"#aabbcc"}],
      "islets":[{"at":[7,8],"radius":9,"height":10,"wooded":true}],"rocks":[{"at":[1,1],"radius":2,"height":3,"seed":77}],
      "snowline":1800,"roughness":{"seed":5,"origin":[1,2],"scale":2}},
    "regions":[{"name":"Vale","biome":"moon","centre":[5,5],"radius":50,"flavour":"alpine"}],
    "rivers":[{"name":"Aa","points":[[0,0],[1,1]],"width":4},{"points":[],"width":2}],
    "landmarks":[{"kind":"tower","at":[3,3],"yaw":90},{"kind":"mill","at":[4,4]}],
    "network":{"nodes":[{"id":"n1","at":[0,0],"height":4}],"roads":[{"name":"Main","kind":"tarmac","from":"n1","to":"n1","points":[[0,0,4],[1,1,5]],"surface":"ice"}]},
    "lumps":[{"name":"city.json","kind":"city","sha256":"ab","bytes":12}],
    "villages":[{"name":"Ham","kind":"alpine","centre":[9,9],"radius":30,"square":8},{"name":"Lea","kind":"x","centre":[1,9],"radius":3}],
    "followRegions":true,"regionsFollowGround":true,"tightestBend":12.5,"oneRoadBothWays":true)");
  roundTrip(world);
  EXPECT_EQ(world.regions[0].biome, "moon");
  EXPECT_EQ(world.network->roads[0].surface, "ice");
  EXPECT_EQ(world.landmarks[1].yaw, 0);
  EXPECT_EQ(written(world, "landmarks"),
            R"([{"at":[3,3],"kind":"tower","yaw":90},{"at":[4,4],"kind":"mill"}])");
  EXPECT_EQ(written(world, "rivers"),
            R"([{"name":"Aa","points":[[0,0],[1,1]],"width":4},{"points":[],"width":2}])");
}

TEST(MapWorldTest, TerrainBaseIsANumberOrTheHeightGrid) {
  EXPECT_EQ(written(readWorld(R"("terrain":{"base":0})"), "terrain"), "{}");
  EXPECT_EQ(written(readWorld(R"("terrain":{"base":120})"), "terrain"), R"({"base":120})");
  const auto gridded = readWorld(R"("terrain":{"base":{"origin":[1,2],"cell":4,"low":-10,"high":900}})");
  EXPECT_EQ(gridded.terrain->base, 0);
  EXPECT_EQ(gridded.terrain->grid, (MapFile::TerrainBase{{1, 2}, 4, -10, 900}));
  EXPECT_EQ(written(gridded, "terrain"), R"({"base":{"cell":4,"high":900,"low":-10,"origin":[1,2]}})");
}

TEST(MapWorldTest, TerrainDefaultsAreLeftOutExceptTheRockSeed) {
  const auto world = readWorld(
      R"("terrain":{"roughness":{"seed":1,"origin":[0,0]},"hills":[{"centre":[0,0],"sigma":[1,1],"rotation":0,"height":2}],
      "islets":[{"at":[0,0],"radius":1,"height":1,"wooded":false}],"rocks":[{"at":[0,0],"radius":1,"height":1}],
      "lakes":[{"points":[],"level":1}],"coasts":[[]]})");
  const auto& t = *world.terrain;
  EXPECT_EQ(t.roughness->scale, 1);
  EXPECT_EQ(t.rocks[0].seed, 0);
  EXPECT_EQ(
      written(world, "terrain"),
      R"({"coasts":[[]],"hills":[{"centre":[0,0],"height":2,"sigma":[1,1]}],)"
      R"("islets":[{"at":[0,0],"height":1,"radius":1}],"lakes":[{"level":1,"points":[]}],)"
      R"("rocks":[{"at":[0,0],"height":1,"radius":1,"seed":0}],"roughness":{"origin":[0,0],"seed":1}})");
  roundTrip(world);
}

TEST(MapWorldTest, WrongOrMissingValuesFailAtTheirPath) {
  struct Case {
    std::string members, path, message;
  } cases[] = {
      {R"("terrain":{"base":"high"})", "world.terrain.base", "expected a number, found a string"},
      {R"("terrain":{"base":{"origin":[0,0],"cell":1,"low":0}})", "world.terrain.base.high",
       "is missing (it's required)"},
      {R"("terrain":{"hills":[{"centre":[0,0],"sigma":[1,2,3],"height":1}]})", "world.terrain.hills[0].sigma",
       "expected a point [x, y], found a list of 3"},
      {R"("terrain":{"lakes":[{"level":1}]})", "world.terrain.lakes[0].points", "is missing (it's required)"},
      {R"("terrain":{"coasts":[[[0,0]],5]})", "world.terrain.coasts[1]",
       "expected a list [ … ], found a number"},
      {R"("terrain":{"rocks":[{"at":[0,0],"radius":1,"height":1,"seed":0.5}]})",
       "world.terrain.rocks[0].seed", "expected a whole number, found 0.5"},
      {R"("terrain":{"roughness":{"origin":[0,0]}})", "world.terrain.roughness.seed",
       "is missing (it's required)"},
      {R"("regions":{})", "world.regions", "expected a list [ … ], found an object { … }"},
      {R"("regions":[{"name":"a","centre":[0,0],"radius":1}])", "world.regions[0].biome",
       "is missing (it's required)"},
      {R"("rivers":[{"points":[]}])", "world.rivers[0].width", "is missing (it's required)"},
      {R"("rivers":[{"width":1}])", "world.rivers[0].points", "is missing (it's required)"},
      {R"("landmarks":[{"kind":"a"}])", "world.landmarks[0].at", "is missing (it's required)"},
      {R"("landmarks":[{"kind":"a","at":[0,0],"yaw":"north"}])", "world.landmarks[0].yaw",
       "expected a number, found a string"},
      {R"("villages":[{"name":"a","kind":"b","centre":[0,0]}])", "world.villages[0].radius",
       "is missing (it's required)"},
      {R"("villages":[7])", "world.villages[0]", "expected an object { … }, found a number"},
      {R"("network":{})", "world.network.nodes", "is missing (it's required)"},
      {R"("network":{"nodes":[]})", "world.network.roads", "is missing (it's required)"},
      {R"("network":{"nodes":[{"id":"a","at":[0,0]}],"roads":[]})", "world.network.nodes[0].height",
       "is missing (it's required)"},
      {R"("network":{"nodes":[],"roads":[{"name":"a","kind":"b","from":"c","points":[]}]})",
       "world.network.roads[0].to", "is missing (it's required)"},
      {R"("network":{"nodes":[],"roads":[{"name":"a","kind":"b","from":"c","to":"d","points":[[0,0]]}]})",
       "world.network.roads[0].points[0]", "expected a point [x, y, height], found a list of 2"},
      {R"("lumps":[{"name":"a","kind":"city","bytes":1}])", "world.lumps[0].sha256",
       "is missing (it's required)"},
      {R"("lumps":[{"name":"a","kind":"city","sha256":"ab","bytes":1.5}])", "world.lumps[0].bytes",
       "expected a whole number, found 1.5"},
      {R"("geo":{})", "world.geo.origin", "is missing (it's required)"},
      {R"("followRegions":"yes")", "world.followRegions", "expected true or false, found a string"},
      {R"("oneRoadBothWays":1)", "world.oneRoadBothWays", "expected true or false, found a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.members);
    expectDecodeError([&] { readWorld(c.members); }, c.path, c.message);
  }
  expectDecodeError(
      [] {
        std::vector<MapIssue> i;
        MapFile::World::fromJSON(parseJSON("{}"), "world", i);
      },
      "world.box", "is missing (it's required)");
  expectDecodeError(
      [] {
        std::vector<MapIssue> i;
        MapFile::World::fromJSON(parseJSON(R"({"box":{"origin":[0,0,0],"size":1}})"), "world", i);
      },
      "world.box.origin", "expected a point [x, y], found a list of 3");
  expectDecodeError(
      [] {
        std::vector<MapIssue> i;
        MapFile::World::fromJSON(parseJSON(R"({"box":{"origin":[0,0]}})"), "world", i);
      },
      "world.box.size", "is missing (it's required)");
}

TEST(MapWorldTest, WarningsFollowTheReadingOrder) {
  std::vector<MapIssue> issues;
  const auto world = readWorld(R"("zz":1,"geo":{"origin":[0,0],"g":1},
      "terrain":{"t":1,"roughness":{"seed":1,"origin":[0,0],"r":1},"base":{"origin":[0,0],"cell":1,"low":0,"high":1,"b":1},
        "hills":[{"centre":[0,0],"sigma":[1,1],"height":1,"h":1}],"lakes":[{"points":[],"level":1,"l":1}],
        "islets":[{"at":[0,0],"radius":1,"height":1,"i":1}],"rocks":[{"at":[0,0],"radius":1,"height":1,"k":1}]},
      "regions":[{"name":"a","biome":"b","centre":[0,0],"radius":1,"q":1}],
      "landmarks":[{"kind":"a","at":[0,0],"scale":2}],
      "network":{"n":1,"nodes":[{"id":"a","at":[0,0],"height":1,"name":"x"}],"roads":[{"name":"a","kind":"b","from":"a","to":"a","points":[],"s":1}]},
      "lumps":[{"name":"a","kind":"b","sha256":"c","bytes":1,"u":1}],
      "villages":[{"name":"a","kind":"b","centre":[0,0],"radius":1,"v":1}])",
                               issues);
  EXPECT_EQ(paths(issues),
            (std::vector<std::string>{
                "world.geo.g", "world.terrain.roughness.r", "world.terrain.base.b",
                "world.terrain.hills[0].h", "world.terrain.lakes[0].l", "world.terrain.islets[0].i",
                "world.terrain.rocks[0].k", "world.terrain.t", "world.regions[0].q",
                "world.landmarks[0].scale", "world.network.nodes[0].name", "world.network.roads[0].s",
                "world.network.n", "world.lumps[0].u", "world.villages[0].v", "world.zz"}));
  // Unknown keys are dropped: writing and reading again gives no warnings.
  roundTrip(world);
}

TEST(MapWorldTest, TerrainOfOnlyUnknownKeysIsEmpty) {
  std::vector<MapIssue> issues;
  const auto world = readWorld(R"("terrain":{"b":1,"a":2})", issues);
  EXPECT_EQ(*world.terrain, MapFile::Terrain{});
  EXPECT_EQ(paths(issues), (std::vector<std::string>{"world.terrain.a", "world.terrain.b"}));
  EXPECT_EQ(written(world, "terrain"), "{}");
}

TEST(MapWorldTest, EmptyNetworkListsAreWrittenBack) {
  const auto world = readWorld(R"("network":{"nodes":[],"roads":[]})");
  EXPECT_EQ(written(world, "network"), R"({"nodes":[],"roads":[]})");
  const auto bare = readWorld(
      R"("network":{"nodes":[],"roads":[{"name":"a","kind":"b","from":"c","to":"d","points":[]}]})");
  EXPECT_EQ(written(bare, "network"),
            R"({"nodes":[],"roads":[{"from":"c","kind":"b","name":"a","points":[],"to":"d"}]})");
}

TEST(MapWorldTest, EmptyPathGivesBareKeyPaths) {
  std::vector<MapIssue> issues;
  expectDecodeError([&] { MapFile::World::fromJSON(parseJSON("{}"), "", issues); }, "box",
                    "is missing (it's required)");
}

}  // namespace
}  // namespace tavik
