#include "Tavik_Zaza/OSM/OSMWater.h"

#include <gtest/gtest.h>

#include "Tavik_Zaza/Maker/Geo2.h"

namespace tavik {
namespace {

using Points = std::vector<Point2>;

const Point2 lo{0, 0}, hi{1000, 1000};

OSMWorld coastWorld(std::vector<Points> ways) {
  OSMWorld w;
  w.coastline = std::move(ways);
  return w;
}

TEST(OSMScenery, LayersAndCheckedParts) {
  EXPECT_EQ(OSMScenery::layerNamed("buildings"), OSMScenery::Layer::buildings);
  EXPECT_EQ(OSMScenery::layerNamed("Buildings"), std::nullopt);
  EXPECT_EQ(OSMScenery::layerNamed("building"), std::nullopt);
  ASSERT_EQ(OSMScenery::allLayers().size(), 7u);
  EXPECT_EQ(OSMScenery::rawValue(OSMScenery::Layer::chart), "chart");

  Points square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  auto lake = OSMScenery::Parts::lake(std::nullopt, square, 12.5, std::nullopt, std::nullopt);
  ASSERT_TRUE(lake);
  EXPECT_EQ(lake->points, square);
  EXPECT_EQ(lake->level, 12.5);
  EXPECT_FALSE(lake->name || lake->bank || lake->depth);
  auto named = OSMScenery::Parts::lake("Lac Bleu", square, 3, 10.0, 1.8);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->name, "Lac Bleu");
  EXPECT_EQ(named->bank, 10.0);
  EXPECT_FALSE(OSMScenery::Parts::lake(std::nullopt, square, std::nan(""), std::nullopt, std::nullopt));

  auto village = OSMScenery::Parts::village("Aosta", "market", {10, 20}, 700);
  ASSERT_TRUE(village);
  EXPECT_EQ(village->centre, (Point2{10, 20}));
  EXPECT_FALSE(OSMScenery::Parts::village("Aosta", "market", {10, 20}, INFINITY));

  // A box among the members is replaced by the fixed one.
  auto world = OSMScenery::Parts::world(JSONObject{
      {"box", JSONValue::object({{"origin", JSONValue::pt({5, 5})}, {"size", JSONValue::number(9)}})}});
  ASSERT_TRUE(world);
  EXPECT_EQ(world->box.size, 1000);
  EXPECT_EQ(world->box.origin, (Point2{0, 0}));
}

TEST(OSMWaterEdge, PositionsWalkAnticlockwiseFromTheSouthWest) {
  OSMWater::Edge e{{0, 0}, {100, 50}};
  EXPECT_DOUBLE_EQ(e.position({0, 50}), 0);      // (lo.x, hi.y)
  EXPECT_DOUBLE_EQ(e.position({100, 0}), 150);   // (hi.x, lo.y) is w + h
  EXPECT_DOUBLE_EQ(e.position({100, 50}), 100);  // south-east corner: w
  EXPECT_DOUBLE_EQ(e.position({0, 0}), 250);     // north-west corner: 2w + h
  EXPECT_DOUBLE_EQ(e.position({40, 48}), 40);
  EXPECT_DOUBLE_EQ(e.position({99, 20}), 130);
  EXPECT_EQ(e.point(130), (Point2{100, 20}));
  EXPECT_EQ(e.point(300 + 40), (Point2{40, 50}));
  EXPECT_EQ(e.snap({40, 45}), (Point2{40, 50}));
}

TEST(OSMWaterCoasts, LandLiesLeftOfTheCoastline) {
  // Entering on the east edge and leaving on the west, running westwards:
  // the land is the southern part.
  auto west = OSMWater::coasts(coastWorld({{{1200, 400}, {500, 420}, {-200, 400}}}), lo, hi, {}, 8);
  ASSERT_EQ(west.size(), 1u);
  auto b = Geo2::bounds(west[0]);
  EXPECT_NEAR(b.lo.y, 400 + 400.0 / 70, 1e-6);
  EXPECT_NEAR(b.hi.y, 1000, 1e-6);
  EXPECT_TRUE(Geo2::contains(west[0], {500, 800}));
  EXPECT_FALSE(Geo2::contains(west[0], {500, 200}));
  EXPECT_LE(Geo2::signedArea(west[0]), 0);

  auto east = OSMWater::coasts(coastWorld({{{-200, 400}, {500, 420}, {1200, 400}}}), lo, hi, {}, 8);
  ASSERT_EQ(east.size(), 1u);
  EXPECT_TRUE(Geo2::contains(east[0], {500, 200}));

  // An open way that ends inside the rectangle is snapped to the nearest edge.
  auto ending = OSMWater::coasts(coastWorld({{{1200, 400}, {500, 420}, {20, 400}}}), lo, hi, {}, 8);
  ASSERT_EQ(ending.size(), 1u);
  EXPECT_TRUE(Geo2::contains(ending[0], {500, 800}));

  // Islands: anticlockwise kept, clockwise and two-point rings dropped.
  Points island = {{300, 300}, {300, 600}, {600, 600}, {600, 300}, {300, 300}};
  ASSERT_LE(Geo2::signedArea(island), 0);
  EXPECT_EQ(OSMWater::coasts(coastWorld({island}), lo, hi, {}, 8).size(), 1u);
  Points clockwise(island.rbegin(), island.rend());
  EXPECT_TRUE(OSMWater::coasts(coastWorld({clockwise}), lo, hi, {}, 8).empty());
  EXPECT_TRUE(OSMWater::coasts(coastWorld({{{300, 300}, {300, 300.5}}}), lo, hi, {}, 8).empty());
  EXPECT_TRUE(OSMWater::coasts(coastWorld({}), lo, hi, {}, 8).empty());
}

TEST(OSMWaterCoasts, SizeLimitAndRouteTest) {
  Points small = {{100, 100}, {100, 140}, {140, 140}, {140, 100}, {100, 100}};  // 1600 m²
  Points big = {{300, 300}, {300, 600}, {600, 600}, {600, 300}, {300, 300}};
  Points mid = {{700, 700}, {700, 800}, {800, 800}, {800, 700}, {700, 700}};
  auto both = OSMWater::coasts(coastWorld({small, mid, big}), lo, hi, {}, 8);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_NEAR(Geo2::area(both[0]), 90000, 1e-6);
  EXPECT_EQ(OSMWater::coasts(coastWorld({small, mid, big}), lo, hi, {}, 1).size(), 1u);

  // 10 samples: 8 on land keeps the coasts, 7 gives none.
  auto route = [](int onLand) {
    Points r;
    for (int i = 0; i < 10; ++i) r.push_back(i < onLand ? Point2{400.0 + i, 400} : Point2{50, 50.0 + i});
    return r;
  };
  EXPECT_EQ(OSMWater::coasts(coastWorld({big}), lo, hi, {route(8)}, 8).size(), 1u);
  EXPECT_TRUE(OSMWater::coasts(coastWorld({big}), lo, hi, {route(7)}, 8).empty());
  // 400 points are sampled every second point: the odd ones at sea don't count.
  Points alternating;
  for (int i = 0; i < 400; ++i) alternating.push_back(i % 2 ? Point2{50, 50} : Point2{450, 450});
  EXPECT_EQ(OSMWater::coasts(coastWorld({big}), lo, hi, {alternating}, 8).size(), 1u);
}

struct LakeFixture {
  OSMWorld world;
  std::vector<Points> routes = {{{-500, 900}, {1500, 900}}};
  SegmentIndex route{routes, 50, false};
  OSMScenery::Ground ground = [](Point2) -> std::optional<double> { return 100.0; };

  void water(Points ring, OSMTags tags = {{"natural", "water"}}) {
    world.areas.emplace_back(static_cast<std::int64_t>(world.areas.size() + 1), OSMWorld::AreaKind::water,
                             std::vector<Points>{Geo2::anticlockwise(std::move(ring))}, std::vector<Points>{},
                             std::move(tags));
  }
  std::vector<MapFile::Lake> lakes(std::size_t limit = 24) {
    return OSMWater::lakes(world, route, routes, {-2000, -2000}, {3000, 3000}, ground, limit);
  }
};

Points rect(double x, double y, double w, double h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

TEST(OSMWaterLakes, SizeRiversAndTheRoute) {
  LakeFixture f;
  f.water(rect(0, 0, 10, 34.9));  // 349 m²
  f.water(rect(100, 0, 10, 35));  // 350 m²
  f.water(rect(200, 0, 100, 100), {{"natural", "water"}, {"water", "river"}});
  f.water(rect(400, 0, 30, 400));     // a strip 30 m wide with a stream in it
  f.water(rect(500, 0, 100, 400));    // wide enough to be a lake whatever runs through it
  f.water(rect(700, 850, 100, 100));  // the route crosses it
  f.world.waterways.push_back({1, "stream", {{415, 100}, {415, 300}, {550, 300}, {550, 100}}, {}});
  auto lakes = f.lakes();
  ASSERT_EQ(lakes.size(), 2u);
  EXPECT_NEAR(Geo2::area(lakes[0].points), 40000, 1);
  EXPECT_NEAR(Geo2::area(lakes[1].points), 350, 1);
  EXPECT_DOUBLE_EQ(lakes[0].level, 98.5);
  EXPECT_EQ(lakes[0].bank, 10.0);
  EXPECT_EQ(lakes[0].depth, 1.8);
  EXPECT_FALSE(lakes[1].bank.has_value());
}

TEST(OSMWaterLakes, ShoreClearanceLevelsNamesAndScore) {
  LakeFixture f;
  // Its south shore 10 m from the road: moved out to 16.5 m, the lake keeps most of its area.
  f.water(rect(0, 690, 200, 200), {{"natural", "water"}, {"name:en", "Blue Lake"}, {"name", "Lac Bleu"}});
  auto lakes = f.lakes();
  ASSERT_EQ(lakes.size(), 1u);
  EXPECT_EQ(lakes[0].name, "Blue Lake");
  EXPECT_LE(Geo2::bounds(lakes[0].points).hi.y, 900 - 16.5 + 0.06);

  // Mostly within 16 m of the road: too little is left.
  LakeFixture thin;
  thin.water(rect(0, 880, 200, 15));
  EXPECT_TRUE(thin.lakes().empty());

  // Steep shores are no lake; the level is 1.5 m under the lowest shore.
  LakeFixture steep;
  steep.ground = [](Point2 p) -> std::optional<double> { return p.x / 10; };
  steep.water(rect(0, 0, 100, 100));
  EXPECT_TRUE(steep.lakes().empty());
  steep.ground = [](Point2 p) -> std::optional<double> { return 200 + p.x / 20; };
  ASSERT_EQ(steep.lakes().size(), 1u);
  EXPECT_DOUBLE_EQ(steep.lakes()[0].level, 198.5);
  steep.ground = [](Point2) -> std::optional<double> { return std::nullopt; };
  EXPECT_DOUBLE_EQ(steep.lakes()[0].level, 0);

  // Size classes at their edges.
  struct Case {
    double side;
    std::optional<double> bank;
  } classes[] = {{std::sqrt(20000.0), std::nullopt}, {std::sqrt(150000.0), 10}, {std::sqrt(150001.0), 14}};
  for (const auto& c : classes) {
    LakeFixture k;
    k.water(rect(-1000, -1500, c.side, c.side));
    auto made = k.lakes();
    ASSERT_EQ(made.size(), 1u) << c.side;
    EXPECT_EQ(made[0].bank, c.bank) << c.side;
  }

  // The nearer of two equal lakes comes first; equal scores keep world order.
  LakeFixture two;
  two.water(rect(0, -1000, 100, 100), {{"natural", "water"}, {"name", "Far"}});
  two.water(rect(0, 500, 100, 100), {{"natural", "water"}, {"name", "Near"}});
  two.water(rect(200, 500, 100, 100), {{"natural", "water"}, {"name", "Near Too"}});
  auto ranked = two.lakes(2);
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(ranked[0].name, "Near");
  EXPECT_EQ(ranked[1].name, "Near Too");
}

}  // namespace
}  // namespace tavik
