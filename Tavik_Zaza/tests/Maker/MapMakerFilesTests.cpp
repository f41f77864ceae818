#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TavikFoundation/JSON/JSONValue.h"
#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/MapMakerError.h"
#include "Tavik_Zaza/Maker/MapMakerFiles.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

std::string failure(auto&& call) {
  try {
    call();
  } catch (const MapMakerError& e) {
    return e.description();
  }
  return "(none)";
}

TEST(MapMakerIdentity, SlugsTitlesIntoIdentifiers) {
  struct Case {
    std::string title;
    std::string slug;
  } cases[] = {
      {"Col de la Croix-Fry", "col-de-la-croix-fry"},
      {"\xC3\x8Ele d'Yeu", "ile-d-yeu"},
      {"  --Tour 2024!! ", "tour-2024"},
      {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "gpx-map"},
      {"X", "gpx-map"},
      {std::string(60, 'A'), std::string(40, 'a')},
      {std::string(39, 'a') + " b", std::string(39, 'a')},
  };
  for (const auto& c : cases) EXPECT_EQ(MapMaker::slug(c.title), c.slug) << c.title;
}

TEST(MapMakerIdentity, TitlesCollapseSpacesOrRefuseInPlainWords) {
  EXPECT_EQ(MapMaker::title("  Col   du  Galibier "), "Col du Galibier");
  std::string refused = failure([] { MapMaker::title("www.example.com   ride"); });
  EXPECT_EQ(refused.rfind("The name \u201Cwww.example.com ride\u201D won't do: ", 0), 0u) << refused;
  EXPECT_EQ(refused.back(), '.');
}

TEST(MapMakerIdentity, FallsBackToMapMakerForAnUnusableAuthor) {
  MapMaker::Options o("Lac et Col");
  o.author = "  Ada   Lovelace ";
  EXPECT_EQ(MapMakerFiles::identity(o),
            (MapMakerFiles::Identity{"Lac et Col", "lac-et-col", "Ada Lovelace"}));
  o.author = "x";
  EXPECT_EQ(MapMakerFiles::identity(o).author, "Map Maker");
  EXPECT_EQ(MapMaker::authorProblem("Ada"), std::nullopt);
  EXPECT_TRUE(MapMaker::authorProblem("http://x.io"));
  o.id = "Bad_ID";
  EXPECT_EQ(failure([&] { MapMakerFiles::identity(o); }),
            "\u201C"
            "Bad_ID\u201D can't be a map's id: 2\u201340 of a\u2013z, 0\u20139 and hyphens.");
}

TEST(MapMakerIdentity, TodayIsTheUTCDate) {
  std::string today = MapMaker::today();
  ASSERT_EQ(today.size(), 10u);
  EXPECT_EQ(today[4], '-');
  EXPECT_EQ(today[7], '-');
}

TEST(MapMakerFiles, WritesRegionsLegsAndRoutes) {
  EXPECT_EQ(
      MapMaker::Region({"Hills", "village", {1.234, 5.678}, 1234.5, std::nullopt}).json().canonicalText(),
      R"({"biome":"village","centre":[1.23,5.68],"name":"Hills","radius":1235})");
  EXPECT_EQ(MapMakerFiles::legJSON({300, 0.5, std::string("Finish Sprint"), true}).canonicalText(),
            R"({"grade":0.5,"kind":"sprint","length":300,"name":"Finish Sprint"})");

  MapMakerFiles::Identity id{"Lac et Col", "lac-et-col", "Ada"};
  auto route = [&](double start, std::size_t streets) {
    std::vector<RoadNames::Street> s(streets, RoadNames::Street{0.12345, "Rue"});
    return MapMakerFiles::routeJSON(id, {{1.234, 2}, {3, 4}}, {}, start, s);
  };
  EXPECT_EQ(route(0, 0).canonicalText(),
            R"({"id":"lac-et-col","legs":[],"name":"Lac et Col","points":[[1.23,2],[3,4]]})");
  EXPECT_EQ(route(0.04, 0).asObject()->find("startHeight")->canonicalText(), "0");
  EXPECT_EQ(route(-0.04, 0).asObject()->find("startHeight")->canonicalText(), "0");
  EXPECT_EQ(route(12.36, 1).asObject()->find("startHeight")->canonicalText(), "12.4");
  EXPECT_EQ(route(0, 1).asObject()->find("streets")->canonicalText(), R"([{"name":"Rue","start":0.1235}])");
  EXPECT_EQ(route(0, 1000).asObject()->find("streets")->asArray()->size(), 1000u);
  EXPECT_FALSE(route(0, 1001).asObject()->contains("streets"));
}

TEST(MapMakerFiles, ComposesTheBlurb) {
  EXPECT_EQ(MapMakerFiles::blurb(23460, false, 512.4, 2, 1),
            "A 23.5 km loop with 512 m of climbing, 2 timed climbs and 1 sprint. Made from a GPX track with "
            "Tavik Zaza.");
  EXPECT_EQ(MapMakerFiles::blurb(6000, true, 80, 1, 0),
            "A 6.0 km out-and-back ride with 80 m of climbing, 1 timed climb. Made from a GPX track with "
            "Tavik Zaza.");
  EXPECT_EQ(MapMakerFiles::blurb(6000, false, 80, 0, 0),
            "A 6.0 km loop with 80 m of climbing. Made from a GPX track with Tavik Zaza.");
}

TEST(MapMakerFiles, BuildsCreditsAndDropsTheLastLineWhenTooLong) {
  const std::string osm = "Map data \u00A9 OpenStreetMap contributors (ODbL).";
  const std::string terrain = "Heights: Terrain Tiles (Mapzen, AWS Open Data; SRTM, GMTED2010, ETOPO1).";
  EXPECT_EQ(MapMakerFiles::credits(false, false, std::nullopt), std::nullopt);
  EXPECT_EQ(MapMakerFiles::credits(false, true, std::nullopt), terrain);
  EXPECT_EQ(MapMakerFiles::credits(true, true, std::string("Data from OpenStreetMap contributors")),
            osm + " " + terrain);
  EXPECT_EQ(MapMakerFiles::credits(true, false, std::string("Water from the county survey")),
            osm + " Water from the county survey");
  std::string long_ = "Buildings from the national survey of " + std::string(80, 'a');
  EXPECT_EQ(MapMakerFiles::credits(true, true, long_), osm + " " + terrain);
  EXPECT_EQ(MapMakerFiles::credits(false, false, long_ + long_),
            long_ + long_);  // a single line always stays
}

TEST(MapMakerFiles, NotesHowFarTheRoadStandsOffTheGround) {
  EXPECT_EQ(
      MapMakerFiles::roadGapNote(41.6, "2.3 km along the lap"),
      "To keep every slope under 12%, the road stands up to 42 m off the real ground in places (2.3 km along "
      "the lap); the ground beside it banks up or down to meet it.");
}

class MakerWrite : public ::testing::Test {
 protected:
  fs::path root = fs::temp_directory_path() / ("tavik-maker-write-" + std::to_string(::getpid()));
  void SetUp() override { fs::remove_all(root); }
  void TearDown() override { fs::remove_all(root); }
  static std::string read(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(MakerWrite, WritesIntoANewOrEmptyFolder) {
  MapZip::Files files{{"map.json", toBytes("{}\n")}, {"models/osm-clear.obj", toBytes("o x\n")}};
  MapMaker::write(files, root / "a" / "new");
  EXPECT_EQ(read(root / "a/new/map.json"), "{}\n");
  EXPECT_EQ(read(root / "a/new/models/osm-clear.obj"), "o x\n");

  fs::create_directories(root / "hidden");
  std::ofstream(root / "hidden/.DS_Store") << "x";
  MapMaker::write(files, root / "hidden");
  EXPECT_TRUE(fs::exists(root / "hidden/map.json"));

  std::string taken = failure([&] { MapMaker::write(files, root / "a/new"); });
  EXPECT_EQ(taken,
            (root / "a/new").string() + " already has files in it: choose an empty folder or a new name.");
}

TEST_F(MakerWrite, RefusesPathsThatLeaveTheFolder) {
  for (const std::string& bad :
       std::vector<std::string>{"../escape.json", "/etc/x", "models//a.obj", "./map.json", "a\\b",
                                std::string("a\0b", 3), "", "models/.."}) {
    std::string message = failure([&] {
      MapMaker::write({{bad, toBytes("x")}, {"map.json", toBytes("{}")}}, root / "m");
    });
    EXPECT_NE(message, "(none)") << bad;
    EXPECT_FALSE(fs::exists(root / "m")) << bad;
  }
  EXPECT_FALSE(fs::exists(root / "escape.json"));
}

}  // namespace
}  // namespace tavik
