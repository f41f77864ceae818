#include <gtest/gtest.h>

#include <unordered_set>

#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapFileHash.h"
#include "TavikCore/tests/MapTestSupport.h"

namespace tavik {
namespace {

// A small map: one route, a world with only its box.
std::string mapText(const std::string& extra = "", const std::string& format = "1") {
  return R"({"format":)" + format + R"(,"id":"hill-loop","name":"Hill Loop","version":3,)" + extra +
         R"("author":{"name":"Ann"},"world":{"box":{"origin":[0,0],"size":1000}},)"
         R"("routes":[{"id":"main","name":"Main","points":[[0,0],[10,0]],"legs":[{"length":10,"grade":1}]}]})";
}

MapFile readMap(const std::string& text, std::vector<MapIssue>& warnings) {
  return MapFile::fromData(asBytes(text), warnings);
}

MapFile readMap(const std::string& text) {
  std::vector<MapIssue> warnings;
  return readMap(text, warnings);
}

TEST(MapFileTest, ReadsTheHeaderWithDefaults) {
  std::vector<MapIssue> warnings;
  const MapFile map = readMap(mapText(), warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(map.format, 1);
  EXPECT_TRUE(map.requirements.empty());
  EXPECT_EQ(map.id, "hill-loop");
  EXPECT_EQ(map.name, "Hill Loop");
  EXPECT_EQ(map.blurb, "");
  EXPECT_EQ(map.version, 3);
  EXPECT_FALSE(map.created);
  EXPECT_EQ(map.author, (MapFile::Author{"Ann", std::nullopt}));
  EXPECT_FALSE(map.license);
  EXPECT_FALSE(map.credits);
  EXPECT_EQ(map.world.box.size, 1000);
  ASSERT_EQ(map.routes.size(), 1u);
  EXPECT_EQ(map.routes[0].id, "main");
  EXPECT_EQ(readMap(mapText("", "2")).format, 2);
}

TEST(MapFileTest, RefusesFormatsAndRequirementsItCannotRead) {
  struct Case {
    std::string format, extra, path, message;
  } cases[] = {
      {"3", "", "format",
       "this map was made for a newer Tavik (format 3); this version reads formats 1 to 2. Update Tavik to "
       "ride it."},
      {"0", "", "format", "must be 1 or more"},
      {"-1", "", "format", "must be 1 or more"},
      {"1.5", "", "format", "expected a whole number, found 1.5"},
      {"null", "", "format", "is missing (it's required)"},
      {"1", R"("requires":["tiles","night-sky","tiles"],)", "requires",
       "this map needs features this version of Tavik doesn't have (tiles, night-sky, tiles). Update Tavik "
       "to ride it."},
      {"1", R"("requires":"tiles",)", "requires", "expected a list [ … ], found a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format + " " + c.extra);
    expectDecodeError([&] { readMap(mapText(c.extra, c.format)); }, c.path, c.message);
  }
  EXPECT_TRUE(readMap(mapText(R"("requires":[],)")).requirements.empty());
}

TEST(MapFileTest, RequiredKeysFailInReadingOrder) {
  struct Case {
    std::string text, path, message;
  } cases[] = {
      {"[]", "", "expected an object { … }, found a list [ … ]"},
      {R"({"format":1})", "id", "is missing (it's required)"},
      {R"({"format":1,"id":"ab","name":null})", "name", "is missing (it's required)"},
      {R"({"format":1,"id":"ab","name":"N"})", "version", "is missing (it's required)"},
      {R"({"format":1,"id":"ab","name":"N","version":1,"blurb":3})", "blurb",
       "expected a string, found a number"},
      {R"({"format":1,"id":"ab","name":"N","version":1})", "author", "is missing (it's required)"},
      {R"({"format":1,"id":"ab","name":"N","version":1,"author":"me"})", "author",
       "expected an object { … }, found a string"},
      {R"({"format":1,"id":"ab","name":"N","version":1,"author":{}})", "author.name",
       "is missing (it's required)"},
      {R"({"format":1,"id":"ab","name":"N","version":1,"author":{"name":"A"}})", "world",
       "is missing (it's required)"},
      {R"({"format":1,"id":"ab","name":"N","version":1,"author":{"name":"A"},"world":{"box":{"origin":[0,0],"size":1}}})",
       "routes", "is missing (it's required)"},
      {R"({"format":1,"id":"ab","name":"N","version":1,"author":{"name":"A"},"world":{"box":{"origin":[0,0],"size":1}},"routes":[{}]})",
       "routes[0].id", "is missing (it's required)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expectDecodeError([&] { readMap(c.text); }, c.path, c.message);
  }
}

TEST(MapFileTest, BytesThatAreNotJSONFailAtMapJSON) {
  try {
    readMap("{\"format\":1,\n  oops}");
    FAIL();
  } catch (const MapDecodeError& e) {
    EXPECT_EQ(e.path, "map.json");
    EXPECT_TRUE(e.message.starts_with("isn't valid JSON (line 2, column 3: ")) << e.message;
    EXPECT_TRUE(e.message.ends_with(")"));
  }
}

TEST(MapFileTest, WarnsAboutUnknownKeysNestedFirst) {
  std::vector<MapIssue> warnings;
  const std::string text =
      R"({"zeta":1,"alpha":2,"format":1,"id":"ab","name":"N","version":1,)"
      R"("author":{"name":"A","mail":"x"},"world":{"box":{"origin":[0,0],"size":1,"colour":1}},)"
      R"("routes":[{"id":"r","name":"R","points":[],"legs":[],"speed":1}]})";
  readMap(text, warnings);
  EXPECT_EQ(paths(warnings), (std::vector<std::string>{"author.mail", "world.box.colour", "routes[0].speed",
                                                       "alpha", "zeta"}));
  for (const auto& w : warnings) {
    EXPECT_EQ(w.severity, MapIssue::Severity::warning);
    EXPECT_EQ(w.message, unknownKeyMessage);
  }
}

TEST(MapFileTest, WritesOnlyWhatDiffersFromTheDefaults) {
  const MapFile bare = readMap(mapText(R"("blurb":"","requires":[],)"));
  const JSONValue json = bare.json();
  const JSONObject& top = *json.asObject();
  for (const char* key : {"blurb", "requires", "created", "license", "credits"})
    EXPECT_FALSE(top.contains(key)) << key;
  EXPECT_FALSE(top.find("author")->asObject()->contains("key"));
  EXPECT_EQ(readMap(std::string(asText(bare.canonicalData()))), bare);

  MapFile full = bare;
  full.blurb = "A loop";
  full.created = "2026-11-08";
  full.author.key = std::string(64, 'a');
  full.license = "";
  full.credits = "© OpenStreetMap contributors";
  full.routes.clear();
  const MapFile back = readMap(std::string(asText(full.canonicalData())));
  EXPECT_EQ(back, full);
  const JSONValue written = back.json();
  EXPECT_EQ(*written.asObject()->find("routes"), JSONValue::array({}));
}

TEST(MapFileTest, CanonicalDataOfCanonicalBytesIsTheSameBytes) {
  const std::string text = mapText(R"("blurb":"b","created":"2026-01-02","credits":"c","license":"l",)");
  const Bytes canonical = parseJSON(text).canonicalData();
  EXPECT_EQ(readMap(std::string(asText(canonical))).canonicalData(), canonical);
}

TEST(MapFileTest, OptionalTextsGivenAsNullReadAsAbsent) {
  const MapFile map = readMap(mapText(R"("created":null,"license":null,"blurb":null,)"));
  EXPECT_FALSE(map.created);
  EXPECT_FALSE(map.license);
  EXPECT_EQ(map.blurb, "");
}

TEST(MapFileTest, KnowsNoRequirementsAndTavikAuthorHasNoKey) {
  EXPECT_TRUE(MapFile::knownRequirements().empty());
  EXPECT_EQ(MapFile::Author::tavik.name, "Tavik");
  EXPECT_FALSE(MapFile::Author::tavik.key);
}

TEST(MapFileTest, HashesFollowEquality) {
  const MapFile map = readMap(mapText());
  MapFile negativeZero = map;
  negativeZero.routes[0].startAt = -0.0;  // equal to 0, so it must hash alike
  EXPECT_EQ(negativeZero, map);
  EXPECT_EQ(MapFileHash{}(negativeZero), MapFileHash{}(map));

  MapFile changed = map;
  changed.routes[0].legs[0].grade = 1.5;
  std::unordered_set<MapFile, MapFileHash> maps{map, negativeZero, changed};
  EXPECT_EQ(maps.size(), 2u);
  std::unordered_set<MapFile::Route, MapFileHash> routes{map.routes[0], changed.routes[0], map.routes[0]};
  EXPECT_EQ(routes.size(), 2u);
}

}  // namespace
}  // namespace tavik
