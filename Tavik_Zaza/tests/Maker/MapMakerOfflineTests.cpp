// A whole make with the studio's own providers, offline: elevation tiles and
// OpenStreetMap replies come from a web server on loopback. The made map is
// written, read back and checked.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <mutex>
#include <numbers>
#include <sstream>

#include "LoopbackHost.h"
#include "PNGFixture.h"
#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Container/MapLimits.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Container/MapWadLimits.h"
#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/TerrainSource.h"
#include "Tavik_Zaza/Maker/TrackAnalysis.h"
#include "Tavik_Zaza/Maker/WebFetch.h"
#include "Tavik_Zaza/OSM/OSMMapMaker.h"
#include "TrackFixtures.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

constexpr double circumference = 9000;

std::string geometry(const std::vector<Point2>& metres) {
  std::ostringstream out;
  out.precision(10);
  for (std::size_t i = 0; i < metres.size(); ++i) {
    auto ll = fixtures::frame.latLon(metres[i]);
    out << (i ? ", " : "") << "{\"lat\": " << ll.lat << ", \"lon\": " << ll.lon << "}";
  }
  return out.str();
}

std::string nodes(std::size_t count, std::int64_t first, bool closed = false) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += (i ? ", " : "") + std::to_string(first + std::int64_t(i));
  if (closed) out += ", " + std::to_string(first);
  return out;
}

// A named road round the loop, a pond beside it and a village by it.
std::string overpassReply() {
  auto road = fixtures::circle(circumference, 100);
  road.pop_back();
  const double r = circumference / (2 * std::numbers::pi);
  std::vector<Point2> pond = {{-100, 100}, {100, 100}, {100, 300}, {-100, 300}, {-100, 100}};
  auto village = fixtures::frame.latLon({r + 200, r});
  std::ostringstream out;
  out.precision(10);
  out << R"({"elements": [)"
      << R"({"type": "way", "id": 11, "nodes": [)" << nodes(road.size(), 1000)
      << R"(], "tags": {"highway": "secondary", "name": "Route des Cols"}, "geometry": [)" << geometry(road)
      << "]},"
      << R"({"type": "way", "id": 12, "nodes": [)" << nodes(4, 5000, true)
      << R"(], "tags": {"natural": "water", "name": "Lac Vert"}, "geometry": [)" << geometry(pond) << "]},"
      << R"({"type": "node", "id": 13, "lat": )" << village.lat << R"(, "lon": )" << village.lon
      << R"(, "tags": {"place": "village", "name": "Bourg"}}]})";
  return out.str();
}

// Gentle hills that repeat with every tile, so tiles meet without a step.
double tileHeight(int c, int r) {
  return 420 + 25 * std::sin(2 * std::numbers::pi * c / 256) * std::cos(2 * std::numbers::pi * r / 256);
}

class MakeOffline : public ::testing::Test {
 protected:
  fs::path root =
      fs::temp_directory_path() / ("tavik-make-offline-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::mutex mutex;
  int tileAsks = 0, overpassAsks = 0;
  const std::string tile = [] {
    Bytes b = testing::terrariumTile(tileHeight);
    return std::string(b.begin(), b.end());
  }();
  const std::string reply = overpassReply();
  testing::LoopbackHost host{[this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    if (req.path.find("/api/interpreter") != std::string::npos) {
      ++overpassAsks;
      res.set_content(reply, "application/json");
    } else {
      ++tileAsks;
      res.set_content(tile, "image/png");
    }
  }};
  MapMaker::Options options{"Tour du Lac"};
  std::unique_ptr<OSMMapMaker> osm;
  std::unique_ptr<TerrainTilesSource> terrain;
  HttpCancel cancel;
  std::vector<std::string> texts;

  void SetUp() override {
    fs::remove_all(root);
    options.cache = root / "cache";
    options.created = "2026-12-18";
    options.layers = {"water", "places", "landuse"};
    OSMBridge bridge;
    bridge.cache = options.cache;
    bridge.configureClient = [this](OverpassClient& client) {
      client.tries = 1;
      client.session = HttpClient(HttpClient::Reach::loopbackOnly);
      client.endpoints = {host.url("/api/interpreter")};
    };
    osm = std::make_unique<OSMMapMaker>(bridge);
    TerrainTiles tiles{.cache = *options.cache / "terrain",
                       .session = HttpClient(HttpClient::Reach::loopbackOnly)};
    tiles.host = host.host();
    tiles.secure = false;
    terrain = std::make_unique<TerrainTilesSource>(std::move(tiles));
  }
  void TearDown() override { fs::remove_all(root); }

  MapMaker::Result make(const std::function<void(const std::string&)>& onText = {}) {
    const TrackAnalysis analysis(fixtures::track(fixtures::circle(circumference, 10)), fixtures::frame);
    return MapMaker::make(
        analysis, options, osm.get(), terrain.get(),
        [&](double, const std::string& text) {
          texts.push_back(text);
          if (onText) onText(text);
        },
        &cancel);
  }

  // Every file under the folder, relative to it.
  static std::vector<std::string> filesUnder(const fs::path& folder) {
    std::vector<std::string> out;
    if (!fs::exists(folder)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      if (entry.is_regular_file()) out.push_back(fs::relative(entry.path(), folder).generic_string());
    return out;
  }
};

TEST_F(MakeOffline, AMapFromTilesAndOpenStreetMapPassesTheCheckFromDisk) {
  auto result = make();
  EXPECT_EQ(texts.back(), "Done");
  EXPECT_GT(tileAsks, 0);
  EXPECT_GT(overpassAsks, 0);
  for (const auto& note : result.notes) ADD_FAILURE() << note;

  MapMaker::write(result.files, root / "maps" / result.id);
  MapWad wad = MapWad::read(root / "maps" / result.id, MapWadLimits::standard);
  MapReport report = MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, {});
  for (const auto& issue : report.errors()) ADD_FAILURE() << issue.description();
  EXPECT_TRUE(report.ok());

  const auto map = JSONValue::parse(result.files.at("map.json"));
  const auto& o = *map.asObject();
  EXPECT_EQ(*o.find("license")->asString(), "ODbL-1.0");
  EXPECT_NE(o.find("credits")->asString()->find("OpenStreetMap"), std::string::npos);
  const auto& route = *o.find("routes")->asArray()->at(0).asObject();
  EXPECT_EQ(*route.find("streets")->asArray()->at(0).asObject()->find("name")->asString(), "Route des Cols");
  const auto& world = *o.find("world")->asObject();
  EXPECT_EQ(*world.find("villages")->asArray()->at(0).asObject()->find("name")->asString(), "Bourg");
  EXPECT_EQ(result.brought, (std::vector<std::string>{"The country: village", "1 towns and villages named"}));
  EXPECT_TRUE(world.find("terrain")->asObject()->contains("base"));
  EXPECT_TRUE(result.files.contains("heights.png"));
  EXPECT_TRUE(result.files.contains("preview.png"));

  // The tiles and replies were kept in the cache: a second make asks nothing.
  const int tiles = tileAsks, replies = overpassAsks;
  make();
  EXPECT_EQ(tileAsks, tiles);
  EXPECT_EQ(overpassAsks, replies);
}

TEST_F(MakeOffline, ACancelledMakeLeavesOnlyWhatItCached) {
  EXPECT_THROW(make([&](const std::string& text) {
                 if (text == "Laying out the ground\u2026") cancel.cancel();
               }),
               TaskCancelled);
  EXPECT_EQ(overpassAsks, 0);
  auto files = filesUnder(root);
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) EXPECT_EQ(f.rfind("cache/terrain/terrarium/", 0), 0u) << f;
  EXPECT_EQ(files.size(), std::size_t(tileAsks));
}

}  // namespace
}  // namespace tavik
