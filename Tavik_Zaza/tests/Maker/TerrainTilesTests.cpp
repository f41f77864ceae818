#include "Tavik_Zaza/Maker/TerrainTiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "LoopbackHost.h"
#include "PNGFixture.h"

namespace tavik {
namespace {

using namespace tavik::testing;
using namespace std::chrono;

double tileHeight(int c, int r) {
  return r * 4.0 + c * 0.25 - 100.0;
}

const std::string& tilePNG() {
  static const std::string png = [] {
    Bytes b = terrariumTile(tileHeight);
    return std::string(b.begin(), b.end());
  }();
  return png;
}

class TerrainTilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("tavik-terrain-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    tiles.cache = folder;
    tiles.host = host.host();
    tiles.secure = false;
    tiles.wait = [this](milliseconds w, const HttpCancel*) { waits.push_back(w.count()); };
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Each test says what a tile request gets; by default a good tile.
  std::function<void(httplib::Response&)> answer = [](httplib::Response& res) {
    res.set_content(tilePNG(), "image/png");
  };
  LoopbackHost host{[this](const httplib::Request&, httplib::Response& res) { answer(res); }};
  std::filesystem::path folder;
  TerrainTiles tiles{.session = HttpClient(HttpClient::Reach::loopbackOnly)};
  std::vector<std::int64_t> waits;
};

std::string failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const TerrainError& e) {
    return e.description();
  }
  return "no error";
}

TEST_F(TerrainTilesTest, ABoxInsideOneTileGivesItsHeights) {
  // A tile at zoom 14 near 45.8° N, 6.9° E.
  std::vector<double> fractions;
  auto dem = tiles.dem(45.8301, 6.8601, 45.8302, 6.8602, 10, [&](double f) { fractions.push_back(f); });
  EXPECT_EQ(dem.zoom, 14);
  EXPECT_EQ(dem.width, 256);
  EXPECT_EQ(dem.height, 256);
  EXPECT_EQ(fractions, std::vector<double>{1.0});
  ASSERT_EQ(host.asked().size(), 1u);
  std::int64_t tx = dem.px0 / 256, ty = dem.py0 / 256;
  EXPECT_EQ(host.asked()[0],
            "/elevation-tiles-prod/terrarium/14/" + std::to_string(tx) + "/" + std::to_string(ty) + ".png");
  EXPECT_TRUE(std::filesystem::exists(*tiles.cacheFile(14, tx, ty)));

  for (int r : {0, 7, 255})
    for (int c : {0, 100, 255}) EXPECT_EQ(dem.samples[r * 256 + c], tileHeight(c, r));

  // At a sample's pixel centre the height is that sample; west of the grid,
  // the western column alone.
  double scale = 256 * std::ldexp(1.0, 14);
  auto latOf = [&](double py) { return std::atan(std::sinh(M_PI * (1 - 2 * py / scale))) * 180 / M_PI; };
  auto lonOf = [&](double px) { return px / scale * 360 - 180; };
  double lat = latOf(dem.py0 + 10.5), lon = lonOf(dem.px0 + 20.5);
  EXPECT_NEAR(dem.heightAt(lat, lon), tileHeight(20, 10), 1e-6);
  EXPECT_NEAR(dem.heightAt(latOf(dem.py0 + 10.75), lonOf(dem.px0 - 300)), tileHeight(0, 10) + 0.25 * 4, 1e-4);

  // A second call reads the cache.
  tiles.dem(45.8301, 6.8601, 45.8302, 6.8602, 10);
  EXPECT_EQ(host.asked().size(), 1u);
}

TEST_F(TerrainTilesTest, ChoosesTheCoarsestZoomThatIsFineEnough) {
  answer = [](httplib::Response& res) { res.status = 404; };
  EXPECT_EQ(tiles.dem(45.0, 7.0, 45.001, 7.001, 10).zoom, 14);
  EXPECT_EQ(tiles.dem(45.0, 7.0, 45.001, 7.001, 40).zoom, 12);
  tiles.maxTiles = 4;
  EXPECT_EQ(tiles.dem(45.0, 5.0, 49.0, 9.0, 10).zoom, 8);
  auto [x1, y1] = TerrainTiles::pixel(89.0, 10, 5);
  auto [x2, y2] = TerrainTiles::pixel(85.05, 10, 5);
  EXPECT_EQ(y1, y2);
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(TerrainTiles::pixel(0, 0, 0), (std::pair<double, double>{128, 128}));
}

TEST_F(TerrainTilesTest, NotFoundIsSeaLevelAndNeverCached) {
  answer = [](httplib::Response& res) { res.status = 404; };
  auto dem = tiles.dem(45.8301, 6.8601, 45.8302, 6.8602, 10);
  EXPECT_TRUE(std::all_of(dem.samples.begin(), dem.samples.end(), [](float h) { return h == 0; }));
  EXPECT_FALSE(std::filesystem::exists(folder / "terrarium"));
  tiles.dem(45.8301, 6.8601, 45.8302, 6.8602, 10);
  EXPECT_EQ(host.asked().size(), 2u);
  EXPECT_TRUE(waits.empty());
}

TEST_F(TerrainTilesTest, RetriesWithGrowingWaits) {
  std::atomic<int> calls = 0;
  answer = [&](httplib::Response& res) {
    if (++calls < 4) {
      res.status = 500;
      return;
    }
    res.set_content(tilePNG(), "image/png");
  };
  auto heights = tiles.tile(14, 8529, 5764);
  EXPECT_EQ(heights[0], tileHeight(0, 0));
  EXPECT_EQ(waits, (std::vector<std::int64_t>{600, 1200, 2400}));
}

TEST_F(TerrainTilesTest, GivesUpAfterFourTriesWithTheLastReason) {
  answer = [](httplib::Response& res) { res.status = 500; };
  EXPECT_EQ(failure([&] { tiles.dem(45.8301, 6.8601, 45.8302, 6.8602, 10); }),
            "Couldn't download the terrain's heights (the terrain server answered 500). Check the internet "
            "connection, or use the heights in the GPX file.");
  EXPECT_EQ(host.asked().size(), 4u);

  Bytes small = makePNG(Bytes(3 * 4 * 4, 9), 4, 4);
  answer = [&](httplib::Response& res) {
    res.set_content(std::string(small.begin(), small.end()), "image/png");
  };
  EXPECT_EQ(
      failure([&] { tiles.tile(14, 1, 1); }),
      "Couldn't download the terrain's heights (a terrain tile is 4 × 4, not 256 × 256). Check the internet "
      "connection, or use the heights in the GPX file.");
  answer = [](httplib::Response& res) { res.set_content("<html>", "text/html"); };
  EXPECT_EQ(failure([&] { tiles.tile(14, 1, 2); }),
            "Couldn't download the terrain's heights (isn't a PNG). Check the internet "
            "connection, or use the heights in the GPX file.");
}

TEST_F(TerrainTilesTest, ADamagedCachedTileIsFetchedAgainAndReplaced) {
  auto file = *tiles.cacheFile(14, 3, 4);
  EXPECT_EQ(file, folder / "terrarium/14/3/4.png");
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << "not a tile";
  EXPECT_EQ(tiles.tile(14, 3, 4)[5], tileHeight(5, 0));
  EXPECT_EQ(host.asked().size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(file), tilePNG().size());
}

TEST_F(TerrainTilesTest, RefusesBadBoxesBeforeFetching) {
  double nan = std::nan("");
  for (auto box : std::vector<std::array<double, 4>>{{46, 6, 45, 7},
                                                     {45, 7, 46, 6},
                                                     {nan, 6, 46, 7},
                                                     {45, 6, 46, INFINITY},
                                                     {-95, 6, 46, 7},
                                                     {-80, -170, 80, 170}})
    EXPECT_NE(failure([&] { tiles.dem(box[0], box[1], box[2], box[3], 10); }), "no error");
  EXPECT_TRUE(host.asked().empty());
}

TEST_F(TerrainTilesTest, CancellingEndsWithoutATerrainError) {
  HttpCancel cancel;
  cancel.cancel();
  EXPECT_THROW(tiles.dem(45.8301, 6.8601, 45.8302, 6.8602, 10, {}, &cancel), TaskCancelled);

  // Cancelled during a wait between tries.
  HttpCancel later;
  answer = [](httplib::Response& res) { res.status = 503; };
  tiles.wait = [&](milliseconds, const HttpCancel* c) {
    later.cancel();
    checkCancel(c);
  };
  EXPECT_THROW(tiles.dem(45.8301, 6.8601, 45.8302, 6.8602, 10, {}, &later), TaskCancelled);
}

TEST(TerrainTiles, Describe) {
  EXPECT_EQ(TerrainTiles::describe(nullptr), "no answer");
  HttpClient::Failure timeout(HttpClient::Failure::Kind::timedOut, "timed out after 30 s");
  EXPECT_EQ(TerrainTiles::describe(&timeout), "the server took too long");
  TerrainError e("has no image");
  EXPECT_EQ(TerrainTiles::describe(&e), "has no image");
}

TEST(TerrainTiles, DecodesRGBAAndTheTerrariumFormula) {
  auto heights = TerrainTiles::decode(terrariumTile(tileHeight, {.channels = 4}));
  EXPECT_EQ(heights[1 * 256 + 3], tileHeight(3, 1));
  Bytes pixels(256 * 256 * 3, 0);
  pixels[0] = 0x80, pixels[1] = 0x01, pixels[2] = 0x80;  // 32768 + 1 + 0.5
  EXPECT_EQ(TerrainTiles::decode(makePNG(pixels, 256, 256))[0], 1.5f);
}

}  // namespace
}  // namespace tavik
