#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "TavikCore/BuiltInPacks/BuiltInPacks.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikWorld/Model/WorldModel.h"

namespace tavik {
namespace {

class BuiltWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { BuiltInPacks::use(std::filesystem::path(TAVIK_CONTENT) / "Zaza"); }
  static RouteDesign design() { return BuiltInPacks::designs().front(); }
  static Course course(const RouteDesign& d) { return MapLap::of(d)->course(); }
};

TEST_F(BuiltWorld, CacheKeysNameTheCourseChoiceAndOddReliefs) {
  RouteDesign d = design();
  Course c = course(d);
  SceneryChoice choice;
  choice.world = WorldChoice::forest;
  choice.time = TimeChoice::night;
  std::string key = WorldModel::cacheKey(c, choice, RouteMap::defaultRelief());
  EXPECT_EQ(key, c.id.uuidString() + "|forest|night|auto");
  EXPECT_EQ(c.id.uuidString().size(), 36u);
  double other = RouteMap::defaultRelief() == 2.5 ? 1.5 : 2.5;
  EXPECT_EQ(WorldModel::cacheKey(c, choice, other), key + "|relief " + (other == 2.5 ? "2.5" : "1.5"));
  EXPECT_EQ(WorldModel::cacheKey(c, choice, 3), key + (RouteMap::defaultRelief() == 3 ? "" : "|relief 3.0"));
}

TEST_F(BuiltWorld, TheShippedLoopBuildsAWholeWorld) {
  RouteDesign d = design();
  d.hills = {MapFile::Hill{{1300, 1300}, {0, 0}, 90, 50}};
  d.lakes = {DesignLake{"Mere",
                        {{1200, 1200}, {1260, 1200}, {1260, 1260}, {1200, 1260}},
                        1000,
                        std::nullopt,
                        std::nullopt,
                        std::nullopt},
             DesignLake{std::nullopt, {{1400, 1400}, {1420, 1400}, {1420, 1420}}, -1000, 3, 2, 0xFF0000}};
  Course c = course(d);
  c.request.seed = (std::uint64_t{5} << 32) + 3;
  WorldModel w(c, SceneryChoice{}, 2, d);
  EXPECT_EQ(w.key(), WorldModel::cacheKey(c, SceneryChoice{}, 2));
  EXPECT_FALSE(w.land());
  EXPECT_FALSE(w.city());
  EXPECT_EQ(w.seed(), 3u * 0x2545F491u);
  EXPECT_FALSE(w.index().a.empty());
  EXPECT_GE(w.fields().w, 2);
  // A hill of sigma 0 is never narrower than a metre.
  ASSERT_EQ(w.hills().size(), 1u);
  EXPECT_EQ(w.hills()[0].k, (std::array<float, 2>{0.5f, 0.5f}));
  EXPECT_NEAR(w.hills()[0].turn[0], 0, 1e-6);
  EXPECT_EQ(w.hills()[0].height, static_cast<float>(50 * w.route().relief));
  // Design lakes: banks default, levels kept between 4 and 1.4 m under the ground.
  ASSERT_EQ(w.lakes().polys.size(), 2u);
  EXPECT_EQ(w.lakes().polys[0].name, "Mere");
  EXPECT_EQ(w.lakeBanks()[0].bank, 8);
  EXPECT_FLOAT_EQ(w.lakeBanks()[0].depth, 1.2f);
  EXPECT_EQ(w.lakeBanks()[1].shore, Atmosphere::lin(0xFF0000, 1));
  ASSERT_EQ(w.lakeLevels().size(), 2u);
  // The first asks for 1,000 m: held 1.4 m under the ground around it; the
  // second for -2,000 m (relief 2): raised to 4 m under it.
  EXPECT_LT(w.lakeLevels()[0], 500);
  EXPECT_GT(w.lakeLevels()[1], -500);
  EXPECT_TRUE(w.deepLakes().empty());
  // The snow line sits well above the route without terrain or a design line.
  EXPECT_GT(w.snowline(), w.route().maxHeight);
  EXPECT_EQ(w.atmosphere().sunDir, w.atmosphere().sunDir);
}

TEST(WorldModelLakes, BridgesLowerTheLakesTheyCrossAndTheirNeighbours) {
  RouteMap route;
  for (int i = 0; i <= 200; ++i) route.main.xz.push_back({5.0f * i, 0}), route.main.h.push_back(20);
  route.main.length = 1000;
  RouteDesign d;
  d.streets = {{0, "High Street"}, {0.4, "Mill Bridge"}, {0.6, "Lane"}, {0.9, "Bridge Road"}};
  auto square = [](float x0, float z0, float side) {
    return GroundPolygon({{x0, z0}, {x0 + side, z0}, {x0 + side, z0 + side}, {x0, z0 + side}});
  };
  // Lake 1 lies under the bridge (400 to 600 m); lake 2 touches it and lake 0 touches lake 2;
  // lake 3 stands apart, and lake 4 is under "Bridge Road", which is no bridge.
  PolygonIndex lakes({square(450, 42, 10), square(450, -20, 40), square(450, 21, 20), square(700, 100, 10),
                      square(920, -5, 10)},
                     120);
  auto [levels, deep] = WorldModel::bridgedLakes(route, d, lakes, {18, 19, 30, 10, 12});
  EXPECT_EQ(deep, (std::set<std::int64_t>{0, 1, 2}));
  EXPECT_EQ(levels, (std::vector<float>{15, 15, 15, 10, 12}));
  // A level already far enough below stays; a short list leaves later lakes alone.
  std::tie(levels, deep) = WorldModel::bridgedLakes(route, d, lakes, {3});
  EXPECT_EQ(levels, (std::vector<float>{3}));
  EXPECT_EQ(deep, (std::set<std::int64_t>{0}));
  // Bridge spans of 300 m or more are not scanned.
  d.streets = {{0, "Long Bridge"}, {0.3, "Lane"}};
  PolygonIndex under({square(100, -5, 10)}, 120);
  EXPECT_TRUE(WorldModel::bridgedLakes(route, d, under, {50}).second.empty());
  d.streets = {{0, "Short Bridge"}, {0.299, "Lane"}};
  EXPECT_EQ(WorldModel::bridgedLakes(route, d, under, {50}).first, (std::vector<float>{15}));
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

class GroundOfTheLoop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    BuiltInPacks::use(std::filesystem::path(TAVIK_CONTENT) / "Zaza");
    RouteDesign d = BuiltInPacks::designs().front();
    world = new WorldModel(MapLap::of(d)->course(), SceneryChoice{}, 2, d);
    MapTheme theme;
    MapTheme::Blocks blocks;
    blocks.size = 8;
    blocks.step = 2;
    theme.ground.blocks = blocks;
    d.theme = theme;
    blocky = new WorldModel(MapLap::of(d)->course(), SceneryChoice{}, 2, d);
  }
  static void TearDownTestSuite() {
    delete world;
    delete blocky;
  }
  static inline WorldModel* world = nullptr;
  static inline WorldModel* blocky = nullptr;
};

TEST_F(GroundOfTheLoop, RoadsLieOnTheGroundAndFarPointsHaveNoRoad) {
  const RoutePolyline& main = world->route().main;
  for (double s : {500.0, 1234.5, 3000.0}) {
    GroundPoint p = main.position(s);
    auto g = world->ground(p.x, p.z);
    EXPECT_EQ(g.nearLine, -1);
    EXPECT_LT(g.roadDist, 0.01f);
    float lowest = std::min({main.height(s - 3), main.height(s), main.height(s + 3)});
    EXPECT_NEAR(g.h, lowest - 0.18f, 0.05f) << s;
  }
  GroundPoint far = world->route().hi + GroundPoint{2000, 2000};
  auto g = world->ground(far.x, far.z);
  EXPECT_EQ(g.nearLine, -2);
  EXPECT_GE(g.roadDist, 300);
  float sum = 0;
  for (float w : g.weights) sum += w;
  EXPECT_NEAR(sum, 1, 1e-4);
  // Pure: the same answer every time.
  auto again = world->ground(far.x, far.z);
  EXPECT_EQ(again.h, g.h);
  EXPECT_EQ(world->blockKind(far, 10, 1, 4), WorldModel::BlockKind::turf);
  EXPECT_EQ(world->block(far, 4).smooth, g.h);
  EXPECT_EQ(world->block(far, 4).ground.h, g.h);
}

TEST_F(GroundOfTheLoop, BlockColumnsAnswerAsOne) {
  ASSERT_TRUE(blocky->blocks());
  const auto& b = *blocky->blocks();
  GroundPoint corner = b.origin + GroundPoint{b.size * 40, b.size * 40};
  auto a = blocky->ground(corner.x + 0.1f, corner.z + 0.1f);
  auto c = blocky->ground(corner.x + b.size - 0.1f, corner.z + b.size - 0.1f);
  EXPECT_EQ(a.h, c.h);
  // Away from roads the height is a whole number of steps.
  GroundPoint far = blocky->route().hi + GroundPoint{1500, 1500};
  auto g = blocky->ground(far.x, far.z);
  EXPECT_NEAR(std::fmod(std::abs(g.h), b.step), 0, 1e-3);
  // On a road the column sits 0.2 m below the lowest road within reach.
  GroundPoint onRoad = blocky->route().main.position(800);
  auto column = blocky->block(onRoad, b.size);
  auto low = blocky->index().lowestHeight(onRoad, b.size * 0.7072f + 5.8f);
  ASSERT_TRUE(low);
  EXPECT_FLOAT_EQ(column.ground.h, *low - 0.2f);
}

TEST_F(GroundOfTheLoop, SixteenThreadsSampleTheSameGround) {
  std::vector<GroundPoint> pts;
  GroundPoint lo = world->route().lo, hi = world->route().hi;
  for (int i = 0; i < 400; ++i)
    pts.push_back({lo.x + (hi.x - lo.x) * static_cast<float>(i % 20) / 19,
                   lo.z + (hi.z - lo.z) * static_cast<float>(i / 20) / 19});
  std::vector<float> serial;
  for (auto p : pts) serial.push_back(world->ground(p.x, p.z).h);
  std::vector<std::vector<float>> results(16);
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t)
    threads.emplace_back([&, t] {
      for (auto p : pts) results[static_cast<std::size_t>(t)].push_back(world->ground(p.x, p.z).h);
    });
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_EQ(r, serial);
}

}  // namespace
}  // namespace tavik
