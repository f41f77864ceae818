#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "TavikModelKit/Library/ModelLibrary.h"
#include "TavikWorld/City/CityData.h"

namespace tavik {
namespace {
namespace fs = std::filesystem;

const char* required =
    R"("lap": 1200, "route": [[0, 0, 9], [1, 2]], "thames": [[[0, 0], [1, 0], [1, 1]]], "thamesCentre": [[0, 0]],
       "lakes": [{"p": [[0, 0]]}], "greens": [], "bridges": [], "footprints": [{"k": "tower", "p": [[1, 1]]}])";

CityData parse(const std::string& extra) {
  return CityData::read(asBytes("{" + std::string(required) + ", " + extra + "}"));
}

TEST(CityData, RequiredKeysAndDefaults) {
  CityData c = parse(R"("buildings": [{"p": [[0, 0]], "h": 9, "s": 2, "r": 1}], "trees": [], "rails": [],
                        "river": "ignored")");
  EXPECT_EQ(c.lap, 1200);
  EXPECT_EQ(c.route, (CityData::Line{{0, 0}, {1, 2}}));
  EXPECT_EQ(c.river.size(), 1u);
  EXPECT_EQ(c.lakes[0].name, "");
  ASSERT_EQ(c.buildings.size(), 1u);
  const auto& b = c.buildings[0];
  EXPECT_TRUE(b.hipped);
  EXPECT_EQ(b.minHeight, 0);
  EXPECT_FALSE(b.name);
  EXPECT_EQ(b.kind, 0);
  EXPECT_EQ(b.style, 2);
  EXPECT_EQ(c.footprints[0].kind, "tower");
  EXPECT_TRUE(c.stations.empty() && c.walls.empty() && c.islands.empty() && c.streets.empty() &&
              c.platforms.empty() && c.gardens.empty() && c.paved.empty() && c.parkland.empty());
}

TEST(CityData, StrictTypingTable) {
  const std::string ok = R"("buildings": [], "trees": [], "rails": [])";
  struct Case {
    std::string body;
    bool reads;
  };
  std::vector<Case> cases = {
      {ok, true},
      {R"("buildings": [], "trees": [])", false},                 // "rails" missing
      {R"("buildings": [], "trees": [], "rails": null)", false},  // null is missing
      {ok + R"(, "stations": null)", true},                       // optional null is absent
      {ok + R"(, "walls": {})", false},                           // wrong type
      {R"("buildings": [{"p": [], "h": 1, "s": 1, "r": 1.5}], "trees": [], "rails": [])", false},
      {R"("buildings": [{"p": [], "h": 1, "s": 1}], "trees": [], "rails": [])", false},
      {R"("buildings": [{"p": [], "h": "1", "s": 1, "r": 0}], "trees": [], "rails": [])", false},
      {R"("buildings": [{"p": [], "h": 1, "s": 1.5, "r": 0}], "trees": [], "rails": [])", false},
      {R"("buildings": [{"p": [[1]], "h": 1, "s": 1, "r": 0}], "trees": [], "rails": [])", false},
      {R"("buildings": [{"p": [[1, true]], "h": 1, "s": 1, "r": 0}], "trees": [], "rails": [])", false},
      {ok + R"(, "streets": [{"p": [], "w": 3, "n": "1"}])", false},
      {ok + R"(, "unknown": {"anything": [1]})", true},
      {R"("buildings": [], "trees": [], "rails": [{"p": [], "n": 5}])",
       false},  // read and discarded, still typed
      {R"("buildings": [], "trees": [[1, "x"]], "rails": [])", false},
  };
  for (const auto& c : cases) {
    bool reads = true;
    try {
      parse(c.body);
    } catch (const CityData::Unreadable&) {
      reads = false;
    }
    EXPECT_EQ(reads, c.reads) << c.body;
  }
  EXPECT_THROW(CityData::read(asBytes("[1]")), CityData::Unreadable);
  EXPECT_THROW(CityData::read(asBytes("{")), CityData::Unreadable);
}

TEST(CityData, RecordsFlagsAndTrees) {
  CityData c = parse(R"("buildings": [{"p": [], "h": 1, "s": 1, "r": 2, "m": 3, "n": "Hall", "k": 1},
                                      {"p": [], "h": 1, "s": 1e300, "r": 0}],
      "trees": [[1], [1, 2], [1, 2, 3, 4, 5.9, 7], [0, 0, 0, 0, 1e300]],
      "rails": [{"p": [[0, 0], [1, 0], [2, 0]]}, {"p": [[0, 0], [1, 0], [2, 0]], "z": [1, 2], "b": 2, "s": 1}],
      "platforms": [{"p": [], "z": 1, "c": 0}], "streets": [{"p": [], "w": 3, "n": 5}],
      "stations": [{"k": "halt", "n": "Mill", "x": 1, "y": 2, "yaw": 90}])");
  EXPECT_EQ(c.buildings.size(), 1u);  // the one whose style no integer holds is left out
  EXPECT_FALSE(c.buildings[0].hipped);
  EXPECT_EQ(c.buildings[0].minHeight, 3);
  EXPECT_EQ(c.buildings[0].name, "Hall");
  EXPECT_EQ(c.buildings[0].kind, 1);
  // Short entries and kinds no integer holds are dropped.
  ASSERT_EQ(c.trees.size(), 2u);
  EXPECT_EQ(c.trees[0], (CityData::Tree{{1, 2}, 0, 0, 0}));
  EXPECT_EQ(c.trees[1], (CityData::Tree{{1, 2}, 3, 4, 5}));
  EXPECT_EQ(c.rails[0].rise, (std::vector<double>{6.5, 6.5, 6.5}));
  EXPECT_EQ(c.rails[1].rise, (std::vector<double>{1, 2}));
  EXPECT_FALSE(c.rails[1].bridge);
  EXPECT_TRUE(c.rails[1].service);
  EXPECT_FALSE(c.platforms[0].covered);
  EXPECT_FALSE(c.streets[0].near);
  EXPECT_EQ(c.stations[0], (CityData::Station{"halt", "Mill", {1, 2}, 90}));
}

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

TEST(CityData, LoadFindsCachesAndRefusesPathKeys) {
  fs::path root = fs::temp_directory_path() / ("tavik-city-" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::string body = "{" + std::string(required) + R"(, "buildings": [], "trees": [], "rails": []})";
  write(root / "Harbour" / "harbour.json", body);
  write(root / "outside.json", body);
  auto before = ModelLibrary::resources();
  ModelLibrary::useResources(root / "inner");
  write(root / "inner" / "Old Town" / "old town.json", body);
  RouteDesign d;
  EXPECT_FALSE(CityData::load(d));  // no data file: nothing at all
  d.dataFile = "old town";
  auto city = CityData::load(d);
  ASSERT_TRUE(city);
  EXPECT_EQ(city->lap, 1200);
  // Cached: the file is not looked at again.
  fs::remove(root / "inner" / "Old Town" / "old town.json");
  EXPECT_EQ(CityData::load(d), city);
  // The top level comes before the capitalised folder.
  write(root / "inner" / "harbour.json", "{}");
  write(root / "inner" / "Harbour" / "harbour.json", body);
  d.dataFile = "harbour";
  EXPECT_FALSE(CityData::load(d));  // the top-level file is broken
  for (const char* key : {"../outside", "..", ".", "Harbour/harbour", "/etc/passwd", "zaza/none/x"}) {
    d.dataFile = key;
    EXPECT_FALSE(CityData::load(d)) << key;
    EXPECT_FALSE(CityData::locate(key, "")) << key;
  }
  EXPECT_EQ(CityData::capitalised("old  TOWN\tquay"), "Old  Town\tQuay");
  if (before) ModelLibrary::useResources(*before);
  fs::remove_all(root);
}

}  // namespace
}  // namespace tavik
