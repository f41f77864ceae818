// The GPX launch flags over a wizard whose jobs run when the test says, and
// one unattended make from the flags against elevation tiles and
// OpenStreetMap served on loopback.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <numbers>
#include <sstream>

#include "../Maker/LoopbackHost.h"
#include "../Maker/PNGFixture.h"
#include "../Maker/TrackFixtures.h"
#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Container/MapLimits.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Container/MapWadLimits.h"
#include "TavikFoundation/Runtime/ManualLoop.h"
#include "Tavik_Zaza/OSM/OSMMapMaker.h"
#include "Tavik_Zaza/Wizards/GPXLaunchFlags.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using Kind = GPXWizardModel::Phase::Kind;

std::string gpxText(const std::vector<Point2>& metres) {
  std::ostringstream out;
  out.precision(10);
  out << R"(<?xml version="1.0"?><gpx version="1.1" creator="test"><trk><name>Tour du Lac</name><trkseg>)";
  for (std::size_t i = 0; i < metres.size(); ++i) {
    auto ll = fixtures::frame.latLon(metres[i]);
    out << R"(<trkpt lat=")" << ll.lat << R"(" lon=")" << ll.lon << R"("><ele>)"
        << 400 + 10 * std::sin(i / 40.0) << "</ele></trkpt>";
  }
  out << "</trkseg></trk></gpx>";
  return out.str();
}

struct Flags : ::testing::Test {
  FakeClock clock;
  ManualLoop loop{clock};
  fs::path root;
  std::deque<std::function<void()>> jobs;
  std::shared_ptr<GPXWizardModel> wizard;
  int makes = 0;

  void SetUp() override {
    char pattern[] = "/tmp/tavik-flags-XXXXXX";
    root = ::mkdtemp(pattern);
    std::ofstream(root / "ride.gpx") << gpxText(fixtures::circle(9000, 10));
    GPXWizardModel::Services s;
    s.main = &loop;
    s.spawn = [this](std::function<void()> job) { jobs.push_back(std::move(job)); };
    wizard = GPXWizardModel::create(std::move(s));
  }
  void TearDown() override { fs::remove_all(root); }

  std::shared_ptr<UserDefaults> defaults(const std::vector<std::string>& arguments) {
    return std::make_shared<UserDefaults>(root / "defaults.json", arguments);
  }
  bool start(const std::vector<std::string>& arguments) {
    wizard->load(root / "ride.gpx");
    return GPXLaunchFlags::apply(wizard, defaults(arguments), loop, [this](GPXWizardModel&) { ++makes; });
  }
  void runJobs() {
    loop.run();
    while (!jobs.empty()) {
      auto job = std::move(jobs.front());
      jobs.pop_front();
      job();
      loop.run();
    }
  }
};

TEST_F(Flags, OnlyAGPXFileOpensTheRun) {
  EXPECT_TRUE(start({"-zaza-open", "/x/RIDE.GPX"}));
  EXPECT_FALSE(start({"-zaza-open", "/x/ride.gpx.zip"}));
  EXPECT_FALSE(start({}));
}

TEST_F(Flags, ChoicesWaitForTheTrackThenWin) {
  ASSERT_TRUE(start({"-zaza-open", "ride.gpx", "-zaza-gpx-back", "straight", "-zaza-gpx-look", "golden-hour",
                     "-zaza-gpx-time", "night", "-zaza-gpx-name", "Lac", "-zaza-gpx-osm", "water,,x, y",
                     "-zaza-gpx-names", "false", "-zaza-gpx-heights", "gpx"}));
  loop.run();
  loop.advance(std::chrono::milliseconds(300));  // the track isn't read yet: nothing is set
  EXPECT_EQ(*wizard->time, "any");
  runJobs();
  loop.advance(std::chrono::milliseconds(100));
  EXPECT_EQ(*wizard->wayBack, WayBack::straight);
  EXPECT_EQ(wizard->look->id, "golden-hour");
  EXPECT_EQ(*wizard->time, "night");
  EXPECT_EQ(*wizard->name, "Lac");
  EXPECT_EQ(*wizard->layers, (std::set<std::string>{"water", "x", " y"}));
  EXPECT_FALSE(*wizard->nameRoads);
  EXPECT_EQ(*wizard->heights, MapMaker::HeightSource::gpx);
  EXPECT_EQ(makes, 0);
}

TEST_F(Flags, UnknownValuesAreIgnoredAndLayersRead) {
  ASSERT_TRUE(start({"-zaza-open", "ride.gpx", "-zaza-gpx-back", "Roads", "-zaza-gpx-look", "Hell",
                     "-zaza-gpx-make", "YES"}));
  runJobs();
  loop.advance(std::chrono::milliseconds(100));
  EXPECT_EQ(*wizard->wayBack, WayBack::asRecorded);
  EXPECT_EQ(wizard->look->id, "riders-choice");
  EXPECT_TRUE(*wizard->nameRoads);
  EXPECT_EQ(makes, 1);
  EXPECT_EQ(GPXLaunchFlags::layers("all").size(), 7u);
  EXPECT_EQ(GPXLaunchFlags::layers("All"), std::set<std::string>{"All"});
  EXPECT_TRUE(GPXLaunchFlags::layers("none").empty());
  EXPECT_TRUE(GPXLaunchFlags::layers("").empty());
}

TEST_F(Flags, TheMakeWaitsForTheRoadsAtMostThirtySeconds) {
  ASSERT_TRUE(start({"-zaza-open", "ride.gpx", "-zaza-gpx-back", "roads", "-zaza-gpx-make", "true"}));
  runJobs();  // the track; the roads search is now queued and held
  loop.advance(std::chrono::milliseconds(100));
  ASSERT_EQ(wizard->roadsState->kind, GPXWizardModel::RoadsState::Kind::finding);
  loop.advance(std::chrono::seconds(29));
  EXPECT_EQ(makes, 0);
  loop.advance(std::chrono::seconds(2));
  EXPECT_EQ(makes, 1);
}

// An unattended make from the flags: tiles and Overpass on loopback, real
// background threads, the made map opened through the completion.
TEST(FlagsOffline, AnUnattendedMakeWritesAndOpensTheMap) {
  char pattern[] = "/tmp/tavik-flags-offline-XXXXXX";
  const fs::path root = ::mkdtemp(pattern);
  std::ofstream(root / "Tour.GPX") << gpxText(fixtures::circle(9000, 10));
  const Bytes tileBytes = testing::terrariumTile([](int c, int r) {
    return 420 + 25 * std::sin(2 * std::numbers::pi * c / 256) * std::cos(2 * std::numbers::pi * r / 256);
  });
  const std::string tile(tileBytes.begin(), tileBytes.end());
  testing::LoopbackHost host{[&](const httplib::Request& req, httplib::Response& res) {
    if (req.path.find("/api/interpreter") != std::string::npos)
      res.set_content(R"({"elements": []})", "application/json");
    else
      res.set_content(tile, "image/png");
  }};
  FakeClock clock;
  ManualLoop loop{clock};
  GPXWizardModel::Services s;
  s.main = &loop;
  s.osm = [&]() -> std::unique_ptr<MapMakerOSM> {
    OSMBridge bridge;
    bridge.cache = root / "cache";
    bridge.configureClient = [&](OverpassClient& client) {
      client.tries = 1;
      client.session = HttpClient(HttpClient::Reach::loopbackOnly);
      client.endpoints = {host.url("/api/interpreter")};
    };
    return std::make_unique<OSMMapMaker>(bridge);
  };
  s.terrain = [&]() -> std::unique_ptr<TerrainSource> {
    TerrainTiles tiles{.cache = root / "cache" / "terrain",
                       .session = HttpClient(HttpClient::Reach::loopbackOnly)};
    tiles.host = host.host();
    tiles.secure = false;
    return std::make_unique<TerrainTilesSource>(std::move(tiles));
  };
  auto wizard = GPXWizardModel::create(std::move(s));
  std::optional<fs::path> opened;
  wizard->load(root / "Tour.GPX");
  auto defaults = std::make_shared<UserDefaults>(
      root / "defaults.json",
      std::vector<std::string>{"-zaza-open", (root / "Tour.GPX").string(), "-zaza-gpx-osm", "water,places",
                               "-zaza-gpx-make", "YES"});
  ASSERT_TRUE(GPXLaunchFlags::apply(wizard, defaults, loop, [&](GPXWizardModel& w) {
    w.make(root / "maps" / "tour-du-lac", "Ann",
           [&](const fs::path& folder, const MapMaker::Result&) { opened = folder; });
  }));
  fs::create_directories(root / "maps");
  for (int round = 0;
       round < 2000 && !opened && wizard->phase->kind != Kind::failed && wizard->phase->kind != Kind::done;
       ++round) {
    loop.run();
    if (loop.pendingTimers()) loop.advance(std::chrono::milliseconds(100));
    if (wizard->isMaking() || wizard->phase->kind == Kind::reading) {
      ASSERT_TRUE(loop.waitForPost());
    }
  }
  EXPECT_EQ(wizard->phase->error, "");
  std::vector<std::string> notes = wizard->phase->notes;
  if (!opened) {
    ASSERT_EQ(wizard->phase->kind, Kind::done) << "notes: " << notes.size();
  }
  const fs::path folder = opened.value_or(wizard->phase->folder);
  EXPECT_EQ(folder, root / "maps" / "tour-du-lac");
  MapWad wad = MapWad::read(folder, MapWadLimits::standard);
  EXPECT_TRUE(MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, {}).ok());
  EXPECT_EQ(*JSONValue::parse(wad.files.at("map.json")).asObject()->find("id")->asString(), "tour-du-lac");
  fs::remove_all(root);
}

}  // namespace
}  // namespace tavik
