#include <gtest/gtest.h>

#include <cmath>

#include "TavikCore/Model/MapFile.h"
#include "TavikCore/tests/MapTestSupport.h"

namespace tavik {
namespace {

const std::string minimal = R"("id":"r","name":"R","points":[[0,0],[1,0]],"legs":[{"length":5,"grade":2}])";

MapFile::Route readRoute(const std::string& extra, std::vector<MapIssue>& issues) {
  return MapFile::Route::fromJSON(parseJSON("{" + minimal + (extra.empty() ? "" : ",") + extra + "}"),
                                  "routes[0]", issues);
}

MapFile::Route readRoute(const std::string& extra = "") {
  std::vector<MapIssue> issues;
  return readRoute(extra, issues);
}

std::string written(const MapFile::Route& route, const std::string& key) {
  const JSONValue whole = route.json();
  const JSONValue* v = whole.asObject()->find(key);
  return v ? v->canonicalText() : "(absent)";
}

TEST(MapRouteTest, MinimalRouteReadsDefaultsAndWritesTheSameFourKeys) {
  const auto r = readRoute();
  EXPECT_FALSE(r.index);
  EXPECT_EQ(r.blurb, "");
  EXPECT_TRUE(r.scenery.empty() && r.suits.empty() && r.time.empty() && r.weather.empty());
  EXPECT_FALSE(r.multiplayer);
  EXPECT_TRUE(r.racing);
  EXPECT_FALSE(r.labels);
  EXPECT_EQ(r.startAt, 0);
  EXPECT_EQ(r.startHeight, 0);
  EXPECT_TRUE(r.forks.empty() && r.wind.empty() && r.streets.empty() && r.nodes.empty());
  EXPECT_FALSE(r.box || r.city);
  EXPECT_EQ(r.legs, (std::vector<MapFile::Leg>{{5, 2, std::nullopt, "road"}}));
  EXPECT_EQ(r.json().canonicalText(),
            R"({"id":"r","legs":[{"grade":2,"length":5}],"name":"R","points":[[0,0],[1,0]]})");
}

TEST(MapRouteTest, EveryFieldRoundTrips) {
  const auto r =
      readRoute(R"("index":4,"blurb":"b","scenery":["coast","moon"],"suits":["flat"],"multiplayer":true,
      "racing":false,"labels":true,"time":["night","day","night"],"weather":"rain","startAt":0.25,"startHeight":-3,
      "forks":[{"start":0.1,"end":0.2,"points":[[1,1]],"legs":[{"length":1,"grade":0,"name":"Up","kind":"sprint"}],"name":"Alt","nodes":["a"]},
               {"start":0.3,"end":0.4,"legs":[]}],
      "wind":[{"start":0,"end":1,"speed":3,"from":270}],"streets":[{"start":0.5,"name":"High St"}],
      "nodes":["a","b"],"box":{"origin":[5,6],"size":700},"city":"city.json")");
  std::vector<MapIssue> issues;
  EXPECT_EQ(MapFile::Route::fromJSON(r.json(), "routes[0]", issues), r);
  EXPECT_TRUE(issues.empty());
  EXPECT_EQ(r.time, (std::vector<TimeOfDay>{TimeOfDay::night, TimeOfDay::day}));
  EXPECT_EQ(written(r, "time"), R"(["night","day"])");
  EXPECT_EQ(written(r, "weather"), R"("rain")");
  EXPECT_EQ(written(r, "racing"), "false");
  EXPECT_EQ(
      written(r, "forks"),
      R"([{"end":0.2,"legs":[{"grade":0,"kind":"sprint","length":1,"name":"Up"}],"name":"Alt","nodes":["a"],"points":[[1,1]],"start":0.1},)"
      R"({"end":0.4,"legs":[],"start":0.3}])");
  EXPECT_EQ(r.unitBox(MapFile::World{}), (MapFile::Box{{5, 6}, 700}));
}

TEST(MapRouteTest, DefaultsSpelledOutAreNotWrittenBack) {
  std::vector<MapIssue> issues;
  const auto r =
      readRoute(R"("racing":true,"multiplayer":false,"labels":false,"time":"any","weather":null,"blurb":"",
      "startAt":0,"forks":[],"wind":null,"streets":[],"nodes":[],"scenery":[],"box":null,"city":null)",
                issues);
  EXPECT_TRUE(issues.empty());  // keys read as null or at their default are known keys
  EXPECT_EQ(r, readRoute());
  EXPECT_EQ(r.json(), readRoute().json());
  MapFile::World world;
  world.box = {{1, 2}, 300};
  EXPECT_EQ(r.unitBox(world), world.box);
}

TEST(MapRouteTest, ChoicesOfTimeAndWeather) {
  EXPECT_EQ(readRoute(R"("time":"night")").time, std::vector<TimeOfDay>{TimeOfDay::night});
  EXPECT_EQ(written(readRoute(R"("time":"night")"), "time"), R"("night")");
  EXPECT_EQ(readRoute(R"("weather":["clear","rain"])").weather,
            (std::vector<Weather>{Weather::clear, Weather::rain}));
  struct Case {
    std::string extra, path, message;
  } cases[] = {
      {R"("weather":"snow")", "routes[0].weather", "\u201Csnow\u201D isn't clear, rain or any"},
      {R"("time":["day","dusk"])", "routes[0].time[1]",
       "\u201Cdusk\u201D isn't sunrise, day, sunset, night or any"},
      {R"("time":["day","any"])", "routes[0].time[1]",
       "\u201C"
       "any\u201D isn't sunrise, day, sunset, night or any"},
      {R"("time":["dusk",3])", "routes[0].time[1]", "expected a string, found a number"},
      {R"("time":[])", "routes[0].time", "lists none (leave it out, or say \"any\")"},
      {R"("time":5)", "routes[0].time", "expected a list [ … ], found a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    expectDecodeError([&] { readRoute(c.extra); }, c.path, c.message);
  }
}

TEST(MapRouteTest, MissingAndWrongValuesFailAtTheirPath) {
  struct Case {
    std::string extra, path, message;
  } cases[] = {
      {R"("wind":[{"start":0,"end":1,"speed":2}])", "routes[0].wind[0].from", "is missing (it's required)"},
      {R"("streets":[{"start":0}])", "routes[0].streets[0].name", "is missing (it's required)"},
      {R"("forks":[{"start":0,"end":1}])", "routes[0].forks[0].legs", "is missing (it's required)"},
      {R"("forks":[{"start":0,"legs":[]}])", "routes[0].forks[0].end", "is missing (it's required)"},
      {R"("index":1.5)", "routes[0].index", "expected a whole number, found 1.5"},
      {R"("racing":"no")", "routes[0].racing", "expected true or false, found a string"},
      {R"("box":{"origin":[0,0]})", "routes[0].box.size", "is missing (it's required)"},
      {R"("box":[0,0])", "routes[0].box", "expected an object { … }, found a list [ … ]"},
      {R"("nodes":[1])", "routes[0].nodes[0]", "expected a string, found a number"},
      {R"("city":7)", "routes[0].city", "expected a string, found a number"},
      {R"("forks":[{"start":0,"end":1,"legs":[],"points":[[0,0],[1,"2"]]}])",
       "routes[0].forks[0].points[1][1]", "expected a number, found a string"},
      {R"("forks":[{"start":0,"end":1,"legs":[],"points":[[0,0],[1]]}])", "routes[0].forks[0].points[1]",
       "expected a point [x, y], found a list of 1"},
      {R"("forks":[{"start":0,"end":1,"legs":[],"points":[[0,0],7]}])", "routes[0].forks[0].points[1]",
       "expected a list [ … ], found a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    expectDecodeError([&] { readRoute(c.extra); }, c.path, c.message);
  }
  std::vector<MapIssue> issues;
  expectDecodeError(
      [&] { MapFile::Route::fromJSON(parseJSON(R"({"id":"r","name":"R","legs":[]})"), "routes[2]", issues); },
      "routes[2].points", "is missing (it's required)");
  expectDecodeError(
      [&] {
        MapFile::Route::fromJSON(parseJSON(R"({"id":"r","name":"R","points":{},"legs":[]})"), "routes[2]",
                                 issues);
      },
      "routes[2].points", "expected a list [ … ], found an object { … }");
  expectDecodeError(
      [&] { MapFile::Leg::fromJSON(parseJSON(R"({"length":1})"), "routes[0].legs[3]", issues); },
      "routes[0].legs[3].grade", "is missing (it's required)");
}

TEST(MapRouteTest, NumbersThatJSONCannotHoldAreRefusedWhenWritten) {
  auto r = readRoute();
  r.startAt = std::nan("");
  EXPECT_THROW(r.json(), JSONValue::NonFiniteNumber);
}

TEST(MapRouteTest, UnknownKeysOfEveryPartAreWarnedWithTheirPath) {
  std::vector<MapIssue> issues;
  MapFile::Route::fromJSON(parseJSON(R"({"id":"r","name":"R","points":[],"extra":true,
      "streets":[{"start":0,"name":"a"},{"start":0.5,"name":"b","lanes":2}],
      "legs":[{"length":1,"grade":0,"surface":"x"}],"forks":[{"start":0,"end":1,"legs":[],"f":1}],
      "wind":[{"start":0,"end":1,"speed":1,"from":1,"w":1}],"box":{"origin":[0,0],"size":1,"x":1}})"),
                           "routes[0]", issues);
  EXPECT_EQ(paths(issues), (std::vector<std::string>{"routes[0].legs[0].surface", "routes[0].forks[0].f",
                                                     "routes[0].wind[0].w", "routes[0].streets[1].lanes",
                                                     "routes[0].box.x", "routes[0].extra"}));
}

}  // namespace
}  // namespace tavik
