#include "Tavik_Zaza/OSM/OSMWorld.h"

#include <gtest/gtest.h>

#include "Tavik_Zaza/Maker/Geo2.h"

namespace tavik {
namespace {

using AreaKind = OSMWorld::AreaKind;

// The origin sits on the equator and the prime meridian, so a point (x, y)
// in metres is latitude -y / 110574 and longitude x / 111320.
Point2 ll(double x, double y) {
  return {-y / 110574, x / 111320};
}

std::vector<Point2> lls(std::vector<Point2> pts) {
  for (auto& p : pts) p = ll(p.x, p.y);
  return pts;
}

OSMWay way(std::int64_t id, OSMTags tags, std::vector<Point2> pts, std::vector<std::int64_t> nodes = {}) {
  if (nodes.empty())
    for (std::size_t i = 0; i < pts.size(); ++i) nodes.push_back(id * 100 + static_cast<std::int64_t>(i));
  if (pts.size() >= 4 && pts.front() == pts.back()) nodes.back() = nodes.front();
  return {id, std::move(tags), std::move(nodes), lls(std::move(pts))};
}

std::vector<Point2> square(double x, double y, double side) {
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

OSMWorld make(const OSMData& near, const OSMData& cover) {
  return OSMWorld::make(near, cover, OSMGeo{});
}

TEST(OSMWorldKinds, TagTableDecidesInOrder) {
  struct Case {
    OSMTags tags;
    std::optional<AreaKind> kind;
  } cases[] = {
      {{{"natural", "wood"}}, AreaKind::wood},
      {{{"natural", "moor"}}, AreaKind::heath},
      {{{"natural", "scree"}}, AreaKind::rock},
      {{{"natural", "tree_row"}, {"landuse", "forest"}}, AreaKind::wood},
      {{{"landuse", "grass"}}, AreaKind::meadow},
      {{{"leisure", "pitch"}}, AreaKind::grass},
      {{{"landuse", "garages"}}, AreaKind::industrial},
      {{{"landuse", "basin"}}, AreaKind::water},
      {{{"landuse", "retail"}}, AreaKind::commercial},
      {{{"natural", "water"}, {"landuse", "forest"}}, AreaKind::water},
      {{{"waterway", "riverbank"}}, AreaKind::water},
      {{{"amenity", "grave_yard"}}, AreaKind::cemetery},
      {{{"natural", "Wood"}}, std::nullopt},
      {{{"building", "yes"}}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(OSMWorld::areaKind(c.tags), c.kind) << c.tags.begin()->second;
  ASSERT_EQ(OSMWorld::allAreaKinds().size(), 19u);
  EXPECT_EQ(OSMWorld::rawValue(AreaKind::glacier), "glacier");
  EXPECT_EQ(OSMWorld::areaKindNamed("allotments"), AreaKind::allotments);
  EXPECT_EQ(OSMWorld::areaKindNamed("forest"), std::nullopt);
}

TEST(OSMWorldNear, WaysRelationsAndTreesGoToTheirLists) {
  OSMData near;
  near.ways = {
      way(1, {{"building", "no"}, {"highway", "service"}}, square(0, 0, 10)),
      way(2, {{"building", "yes"}, {"highway", "path"}}, {{0, 0}, {10, 0}, {10, 10}}),
      way(3, {{"building", "house"}}, square(20, 0, 10)),
      way(4, {{"natural", "tree_row"}}, {{0, 0}, {50, 0}}),
      way(5, {{"highway", "footway"}}, {{0, 0}}),
      way(6, {{"shop", "bakery"}}, square(40, 0, 10)),
  };
  OSMRelation rel{9, {{"building", "yes"}, {"type", "multipolygon"}}, {}};
  rel.members = {{"way", 1, "outer", lls({{0, 50}, {30, 50}, {30, 80}})},
                 {"way", 2, "outer", lls({{30, 80}, {0, 80}, {0, 50}})}};
  OSMRelation innerOnly{10, {{"building", "yes"}}, {{"way", 1, "inner", lls(square(0, 0, 5))}}};
  near.relations = {rel, innerOnly};
  near.nodes = {{11, {{"natural", "tree"}}, ll(5, 6)}, {12, {{"natural", "rock"}}, ll(0, 0)}};
  auto w = make(near, {});
  ASSERT_EQ(w.highways.size(), 2u);
  EXPECT_EQ(w.highways[0].id, 1);
  EXPECT_EQ(w.highways[0].kind, "service");
  EXPECT_EQ(w.highways[1].id, 2);
  ASSERT_EQ(w.buildings.size(), 2u);
  EXPECT_EQ(w.buildings[0].id, 3);
  EXPECT_EQ(w.buildings[0].ring.size(), 4u);
  EXPECT_LE(Geo2::signedArea(w.buildings[0].ring), 0);
  EXPECT_EQ(w.buildings[1].id, 9);
  EXPECT_EQ(w.buildings[1].tags.count("type"), 0u);
  EXPECT_NEAR(Geo2::area(w.buildings[1].ring), 900, 0.5);
  ASSERT_EQ(w.treeRows.size(), 1u);
  EXPECT_EQ(w.treeRows[0].kind, "tree_row");
  ASSERT_EQ(w.trees.size(), 1u);
  EXPECT_NEAR(w.trees[0].at.x, 5, 1e-6);
  EXPECT_NEAR(w.trees[0].at.y, 6, 1e-6);
}

TEST(OSMWorldCover, WaysFollowTheFirstRuleThatFits) {
  OSMData cover;
  cover.ways = {
      way(1, {{"natural", "coastline"}, {"landuse", "forest"}}, {{0, 0}, {100, 0}}),
      way(2, {{"railway", "rail"}, {"tunnel", "building_passage"}, {"landuse", "railway"}}, square(0, 0, 50)),
      way(3, {{"railway", "rail"}}, {{0, 0}, {100, 0}}),
      way(4, {{"waterway", "riverbank"}}, square(0, 0, 30)),
      way(5, {{"waterway", "stream"}}, {{0, 0}, {0, 100}}),
      way(6, {{"landuse", "grass"}}, square(100, 100, 10)),
      way(7, {{"highway", "primary"}}, {{0, 0}, {1, 1}}),
      way(8, {{"landuse", "forest"}}, {{0, 0}, {10, 0}, {10, 10}}),
  };
  auto w = make({}, cover);
  ASSERT_EQ(w.coastline.size(), 1u);
  ASSERT_EQ(w.railways.size(), 1u);
  EXPECT_EQ(w.railways[0].id, 3);
  ASSERT_EQ(w.waterways.size(), 1u);
  EXPECT_EQ(w.waterways[0].kind, "stream");
  ASSERT_EQ(w.mainRoads.size(), 1u);
  ASSERT_EQ(w.areas.size(), 3u);
  EXPECT_EQ(w.areas[0].id, 2);
  EXPECT_EQ(w.areas[0].kind, AreaKind::industrial);
  EXPECT_EQ(w.areas[1].kind, AreaKind::water);
  EXPECT_EQ(w.areas[2].kind, AreaKind::meadow);
  EXPECT_EQ(w.areas[2].outers[0].size(), 4u);
  EXPECT_NEAR(w.areas[2].area, 100, 1e-3);
}

TEST(OSMWorldCover, RelationsMakeAreasWithHoles) {
  OSMRelation forest{20, {{"landuse", "forest"}, {"type", "multipolygon"}}, {}};
  forest.members = {{"way", 1, "outer", lls(square(0, 0, 100))},
                    {"way", 2, "inner", lls(square(40, 40, 20))},
                    {"node", 3, "", lls({{1, 1}})}};
  OSMRelation meadow{21,
                     {{"landuse", "meadow"}},
                     {{"way", 4, "", lls(square(200, 0, 10))}, {"way", 5, "edge", lls(square(300, 0, 10))}}};
  OSMRelation nothing{22, {{"landuse", "meadow"}}, {{"way", 6, "inner", lls(square(0, 0, 10))}}};
  OSMData cover;
  cover.relations = {forest, meadow, nothing};
  cover.ways = {way(1, {{"natural", "scrub"}}, square(500, 500, 10))};
  auto w = make({}, cover);
  ASSERT_EQ(w.areas.size(), 3u);
  EXPECT_EQ(w.areas[0].id, 1);  // ways first, then relations
  const auto& a = w.areas[1];
  EXPECT_EQ(a.kind, AreaKind::wood);
  EXPECT_NEAR(a.area, 9600, 0.05);
  EXPECT_EQ(a.tags.at("type"), "multipolygon");
  EXPECT_FALSE(a.contains({50, 50}));
  EXPECT_TRUE(a.contains({20, 20}));
  EXPECT_FALSE(a.contains({150, 50}));
  EXPECT_NEAR(a.lo.x, 0, 1e-6);
  EXPECT_NEAR(a.hi.y, 100, 1e-6);
  EXPECT_EQ(w.areas[2].outers.size(), 2u);
}

TEST(OSMWorldCover, AreaPointTestUsesTheFirstHoldingOuter) {
  OSMWorld::Area a(1, AreaKind::park,
                   {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{20, 0}, {30, 0}, {30, 10}, {20, 10}}},
                   {{{22, 2}, {28, 2}, {28, 8}, {22, 8}}}, {});
  EXPECT_DOUBLE_EQ(a.area, 200 - 36);
  EXPECT_TRUE(a.contains({5, 5}));
  EXPECT_TRUE(a.contains({21, 5}));
  EXPECT_FALSE(a.contains({25, 5}));
  EXPECT_FALSE(a.contains({15, 5}));
  EXPECT_FALSE(a.contains({-0.1, 5}));
  OSMWorld::Area negative(2, AreaKind::park, {{{0, 0}, {1, 0}, {1, 1}}}, {{{0, 0}, {10, 0}, {10, 10}}}, {});
  EXPECT_LT(negative.area, 0);  // not clamped
}

TEST(OSMWorldCover, CoastlineChainsJoinEndToEnd) {
  using Chain = OSMWorld::CoastChain;
  // C (3→1), A (1→2), B (2→3): one closed line starting with C.
  auto joined = OSMWorld::joinCoast(
      {Chain{3, 1, {{2, 0}, {0, 0}}}, Chain{1, 2, {{0, 0}, {1, 0}}}, Chain{2, 3, {{1, 0}, {2, 0}}}});
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0], (std::vector<Point2>{{2, 0}, {0, 0}, {1, 0}, {2, 0}}));
  // A head is started first even when it comes later.
  auto open = OSMWorld::joinCoast({Chain{2, 3, {{1, 0}, {2, 0}}}, Chain{1, 2, {{0, 0}, {1, 0}}}});
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0], (std::vector<Point2>{{0, 0}, {1, 0}, {2, 0}}));
  auto apart = OSMWorld::joinCoast({Chain{1, 2, {{0, 0}, {1, 0}}}, Chain{5, 6, {{5, 0}, {6, 0}}}});
  EXPECT_EQ(apart.size(), 2u);

  OSMData cover;
  cover.ways = {way(1, {{"natural", "coastline"}}, {{0, 0}, {10, 0}}, {1, 2}),
                way(2, {{"natural", "coastline"}}, {{10, 0}, {20, 0}}, {2, 3})};
  auto w = make({}, cover);
  ASSERT_EQ(w.coastline.size(), 1u);
  EXPECT_EQ(w.coastline[0].size(), 3u);
}

TEST(OSMWorldCover, ElementsOffTheGlobeAreDropped) {
  OSMData data;
  data.ways = {way(1, {{"building", "yes"}}, square(0, 0, 10)),
               way(2, {{"highway", "path"}}, {{0, 0}, {5, 5}})};
  data.ways[0].geometry[2].x = 1e300;  // a latitude no reply should hold
  data.ways[1].geometry[1].y = -181;
  data.nodes = {{3, {{"natural", "tree"}, {"place", "town"}, {"name", "X"}}, {91, 0}}};
  OSMRelation forest{4, {{"landuse", "forest"}}, {{"way", 1, "outer", lls(square(0, 0, 100))}}};
  forest.members[0].geometry[1].x = -1e300;
  data.relations = {forest};
  auto w = make(data, data);
  EXPECT_TRUE(w.buildings.empty());
  EXPECT_TRUE(w.highways.empty() && w.mainRoads.empty());
  EXPECT_TRUE(w.trees.empty() && w.places.empty());
  EXPECT_TRUE(w.areas.empty());
}

TEST(OSMWorldCover, PlacesTakeEnglishNamesAndReadPopulation) {
  OSMData cover;
  cover.nodes = {
      {1, {{"place", "town"}, {"name", "Aosta"}, {"name:en", "Aoste"}, {"population", "12 500"}}, ll(10, 20)},
      {2, {{"place", "village"}, {"name", "Cogne"}, {"population", "unknown"}}, ll(0, 0)},
      {3, {{"place", "hamlet"}}, ll(0, 0)},
      {4, {{"place", "city"}, {"name", "Big"}, {"population", "99999999999999999999"}}, ll(0, 0)},
      {5, {{"name", "Not a place"}}, ll(0, 0)},
  };
  auto w = make({}, cover);
  ASSERT_EQ(w.places.size(), 3u);
  EXPECT_EQ(w.places[0].name, "Aoste");
  EXPECT_EQ(w.places[0].kind, "town");
  EXPECT_EQ(w.places[0].population, 12500);
  EXPECT_NEAR(w.places[0].at.y, 20, 1e-6);
  EXPECT_EQ(w.places[1].population, std::nullopt);
  EXPECT_EQ(w.places[2].population, std::nullopt);
}

}  // namespace
}  // namespace tavik
