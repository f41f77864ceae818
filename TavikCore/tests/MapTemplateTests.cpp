// The starter map of a new map.
#include <gtest/gtest.h>

#include <cmath>

#include "TavikCore/Container/MapWadError.h"
#include "TavikCore/Making/MapTemplate.h"

namespace tavik {
namespace {

std::string text(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

MapFile readMap(const MapWad& wad) {
  std::vector<MapIssue> warnings;
  MapFile file = MapFile::fromData(wad.files.at("map.json"), warnings);
  EXPECT_TRUE(warnings.empty());
  return file;
}

TEST(MapTemplate, MakesTheTwoFilesOfACountrysideLoop) {
  const MapWad wad = MapTemplate::make("river-loop-2");
  ASSERT_EQ(wad.files.size(), 2u);
  const std::string theme = text(wad.files.at("theme.json"));
  EXPECT_EQ(theme, "{\n  \"music\": \"driving\",\n  \"time\": \"any\",\n  \"weather\": \"any\"\n}\n");
  const std::string map = text(wad.files.at("map.json"));
  EXPECT_EQ(map.back(), '\n');
  EXPECT_NE(map[map.size() - 2], '\n');
  EXPECT_NE(map.find("[450,170]"), std::string::npos);
  EXPECT_NE(map.find("[0,-340]"), std::string::npos);
  EXPECT_EQ(map.find("-0,"), std::string::npos);

  const MapFile file = readMap(wad);
  EXPECT_EQ(file.format, 2);
  EXPECT_EQ(file.id, "river-loop-2");
  EXPECT_EQ(file.name, "River Loop 2");
  EXPECT_EQ(file.blurb,
            "A loop through the countryside with a climb and a sprint. Make it yours: change anything.");
  EXPECT_EQ(file.author, (MapFile::Author{"Your Name", std::nullopt}));
  EXPECT_EQ(file.license, "CC-BY-4.0");
  EXPECT_EQ(file.world.box, (MapFile::Box{{-1000, -1000}, 2000}));
  EXPECT_EQ(file.world.regions,
            (std::vector<MapFile::Region>{{"Countryside", "village", {0, 0}, 1500, std::nullopt}}));
  ASSERT_EQ(file.routes.size(), 1u);
  const MapFile::Route& route = file.routes[0];
  EXPECT_EQ(route.id, "loop");
  EXPECT_EQ(route.name, "River Loop 2");
  EXPECT_FALSE(route.index);
  EXPECT_TRUE(route.racing);
  EXPECT_EQ(route.points, (std::vector<Point2>{{520, 0},
                                               {450, 170},
                                               {260, 294},
                                               {0, 340},
                                               {-260, 294},
                                               {-450, 170},
                                               {-520, 0},
                                               {-450, -170},
                                               {-260, -294},
                                               {0, -340},
                                               {260, -294},
                                               {450, -170}}));

  // The top-level keys in sorted order, and only the sprint names its kind.
  const JSONValue json = JSONValue::parse(map);
  std::vector<std::string> keys;
  json.asObject()->forEachSorted([&](const JSONObject::Member& m) { keys.push_back(m.key); });
  EXPECT_EQ(keys, (std::vector<std::string>{"author", "blurb", "format", "id", "license", "name", "routes",
                                            "version", "world"}));
  EXPECT_EQ(map.find("\"road\""), std::string::npos);
}

TEST(MapTemplate, LegsAddUpToTheDrawnLap) {
  const MapFile file = readMap(MapTemplate::make("ab"));
  const auto& legs = file.routes[0].legs;
  ASSERT_EQ(legs.size(), 6u);
  double total = 0;
  for (const auto& leg : legs) total += leg.length;
  EXPECT_EQ(std::fmod(total, 10), 0);
  // An ellipse of half-axes 520 m and 340 m runs about 2.74 km round.
  EXPECT_NEAR(total, 2740, 40);
  EXPECT_EQ(legs[5].length, total - 2050);
  EXPECT_EQ(legs[1], (MapFile::Leg{500, 5, "The Climb", "road"}));
  EXPECT_EQ(legs[3], (MapFile::Leg{500, -5, std::nullopt, "road"}));
  EXPECT_EQ(legs[4], (MapFile::Leg{250, 0, "The Sprint", "sprint"}));
  EXPECT_EQ(readMap(MapTemplate::make("ab")), file);
}

TEST(MapTemplate, TitlesAndIdRules) {
  EXPECT_EQ(MapTemplate::title("a--b"), "A B");
  EXPECT_EQ(MapTemplate::title("a-b-"), "A B");
  EXPECT_EQ(MapTemplate::title("9-lives"), "9 Lives");
  for (const std::string& ok : std::vector<std::string>{"ab", "a-b-", std::string(40, 'x')})
    EXPECT_NO_THROW(MapTemplate::make(ok)) << ok;
  for (const std::string& bad :
       std::vector<std::string>{"-abc", "a", "ab_c", "Abc", std::string(41, 'x'), ""}) {
    try {
      MapTemplate::make(bad);
      ADD_FAILURE() << bad;
    } catch (const MapWadError& e) {
      EXPECT_EQ(e.message(),
                "\u201C" + bad + "\u201D isn't a map id: 2\u201340 of a\u2013z, 0\u20139 and hyphens");
    }
  }
}

}  // namespace
}  // namespace tavik
