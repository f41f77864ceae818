#include "Tavik_Zaza/OSM/OSMTrees.h"

#include <gtest/gtest.h>

#include "Tavik_Zaza/Maker/Geo2.h"

namespace tavik {
namespace {

using Points = std::vector<Point2>;
using Feel = OSMBuildings::Feel;
using AreaKind = OSMWorld::AreaKind;

Points rect(double x, double y, double w, double h) {
  return Geo2::anticlockwise({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

// The route runs east along y = 0; trees stand south of it.
struct Fixture {
  OSMWorld world;
  std::vector<Points> routes = {{{-5000, 0}, {5000, 0}}};
  SegmentIndex route{routes, 50, false};
  std::vector<Points> lines;
  std::vector<Points> outlines;
  double reach = 260;

  std::vector<OSMTrees::Item> items(std::int64_t maxCopies = 9000, std::int64_t maxPlacements = 7000) {
    SegmentIndex blockLines(lines, 40, false);
    RingIndex blockOutlines(outlines, 40);
    return OSMTrees::items(world, route, {{-6000, -400}, {6000, 400}}, {blockLines, blockOutlines}, reach,
                           Feel::temperate, 45, maxCopies, maxPlacements);
  }
  void tree(Point2 at, OSMTags tags = {{"natural", "tree"}, {"genus", "Quercus"}}) {
    world.trees.push_back({at, std::move(tags)});
  }
};

std::vector<Point2> atPoints(const std::vector<OSMTrees::Item>& items) {
  std::vector<Point2> out;
  for (const auto& i : items)
    if (auto t = std::get_if<OSMTrees::Tree>(&i.value)) out.push_back(t->p);
  return out;
}

TEST(OSMTreesSpecies, PrefixesLeafTypesAndClimate) {
  OSMRandom rng(1), same(1);
  EXPECT_EQ(OSMTrees::species({{"species", "Pinus sylvestris"}}, Feel::temperate, 45, rng), "pine");
  EXPECT_EQ(OSMTrees::species({{"genus:en", "Pine"}}, Feel::temperate, 45, rng), "broadleaf-tree");
  EXPECT_EQ(OSMTrees::species({{"genus", "Quercus"}}, Feel::temperate, 45, rng), "broadleaf-tree");
  EXPECT_EQ(OSMTrees::species({{"genus", "Larix"}}, Feel::temperate, 45, rng), "fir");
  EXPECT_EQ(OSMTrees::species({{"genus", "Washingtonia"}}, Feel::temperate, 45, rng), "palm");
  EXPECT_EQ(rng.next(), same.next());  // tagged trees draw nothing

  // An untagged tree draws once: the same draw picks the model.
  for (auto [feel, latitude, leaf] : {std::tuple{Feel::temperate, 45.0, ""},
                                      {Feel::mediterranean, 40.0, ""},
                                      {Feel::alpine, 46.0, "needleleaved"},
                                      {Feel::other, 10.0, ""},
                                      {Feel::temperate, 60.0, "mixed"},
                                      {Feel::mediterranean, 40.0, "broadleaved"}}) {
    OSMRandom a(9), b(9);
    OSMTags tags;
    if (*leaf) tags["leaf_type"] = leaf;
    auto model = OSMTrees::species(tags, feel, latitude, a);
    const double g = b.unit();
    EXPECT_EQ(a.next(), b.next());
    const std::string leafType = leaf;
    std::string expected = model;
    if (leafType.empty() && latitude < 24) expected = g < 0.45 ? "palm" : "broadleaf-tree";
    if (leafType == "needleleaved") expected = g >= 0.6 ? "pine" : "fir";
    if (leafType == "broadleaved") expected = g < 0.5 ? "olive" : "broadleaf-tree";
    if (leafType == "mixed") expected = g < 0.5 ? "pine" : g >= 0.88 ? "birch" : "broadleaf-tree";
    EXPECT_EQ(model, expected);
  }
}

TEST(OSMTreesItems, DistanceAndBlockers) {
  Fixture f;
  f.tree({0, 6.9});
  f.tree({100, 7});
  f.tree({200, 260.5});
  f.tree({300, 250});
  f.lines = {{{390, 100}, {410, 100}}};
  f.tree({400, 104.4});  // 4.4 m from a road ribbon
  f.tree({500, 104.5});
  f.lines.push_back({{490, 100}, {510, 100}});
  f.outlines = {rect(600, 100, 20, 20)};
  f.tree({610, 121.4});  // 1.4 m outside a building
  f.tree({610, 121.6});
  auto kept = atPoints(f.items());
  EXPECT_EQ(kept, (std::vector<Point2>{{100, 7}, {500, 104.5}, {610, 121.6}, {300, 250}}));
}

TEST(OSMTreesItems, BudgetsAndJSON) {
  Fixture f;
  for (int i = 0; i < 5; ++i) f.tree({i * 10.0, 10.0 + i});
  EXPECT_EQ(f.items(9000, 3).size(), 3u);
  EXPECT_EQ(f.items(2, 7000).size(), 2u);

  OSMTrees::Item scatter{OSMTrees::Scatter{"fir", {105.04, 45}, 16.8, 12, 4242, 0.8, 1.3}};
  EXPECT_EQ(
      scatter.json().text(),
      R"({ "model": "base:fir", "scatter": { "centre": [105, 45], "radius": 16.8, "count": 12, "seed": 4242 }, )"
      R"("vary": { "scale": [0.8, 1.3] } })");
  OSMTrees::Item tree{OSMTrees::Tree{"pine", {12.34, -40.46}, 210.6, 0.9749}};
  EXPECT_EQ(tree.json().text(),
            R"({ "model": "base:pine", "at": [12.3, -40.5], "yaw": 211, "scale": 0.97 })");
  EXPECT_EQ(scatter.copies(), 12);
  EXPECT_EQ(tree.copies(), 1);
}

TEST(OSMTreesItems, WoodsBecomeScattersAwayFromTheRoute) {
  Fixture f;
  f.world.areas.emplace_back(1, AreaKind::wood, std::vector<Points>{rect(-300, 0, 600, 300)},
                             std::vector<Points>{},
                             OSMTags{{"landuse", "forest"}, {"leaf_type", "needleleaved"}});
  auto items = f.items();
  ASSERT_FALSE(items.empty());
  std::int64_t wholeCells = 0, quarters = 0, singles = 0;
  double lastKey = 0;
  for (const auto& item : items) {
    if (auto s = std::get_if<OSMTrees::Scatter>(&item.value)) {
      (s->radius == 16.8 ? wholeCells : quarters) += 1;
      if (s->radius == 16.8) {
        EXPECT_GT(s->centre.y, 25.8);
        // 60 m and more from the route: spacing 8.5 or 11, so 12 or 7 trees.
        EXPECT_EQ(s->count, s->centre.y < 60 ? 21 : s->centre.y < 140 ? 12 : 7);
      }
      EXPECT_TRUE(s->model == "pine" || s->model == "fir");
      EXPECT_GE(s->centre.y, lastKey - 1e-9);  // nearest the route first
      lastKey = s->centre.y;
    } else {
      ++singles;
      const auto& t = std::get<OSMTrees::Tree>(item.value);
      EXPECT_GE(t.p.y, 7);
      EXPECT_GE(t.p.y, lastKey - 1e-9);
      lastKey = t.p.y;
    }
  }
  EXPECT_GT(wholeCells, 0);
  EXPECT_GT(singles, 0);  // near the road's edge the cells place single trees
  // Two runs give the same placements.
  auto again = f.items();
  ASSERT_EQ(again.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(again[i].json().text(), items[i].json().text());

  // A park cell gets max(1, round(900 / 289 × 0.4)) = 1 tree.
  Fixture park;
  park.world.areas.emplace_back(1, AreaKind::park, std::vector<Points>{rect(0, 30, 30, 30)},
                                std::vector<Points>{}, OSMTags{{"genus", "Tilia"}});
  EXPECT_LE(park.items().size(), 1u);
  // A corridor that misses every area gives nothing.
  Fixture away;
  away.world.areas.emplace_back(1, AreaKind::wood, std::vector<Points>{rect(0, 1000, 100, 100)},
                                std::vector<Points>{}, OSMTags{});
  EXPECT_TRUE(away.items().empty());
}

TEST(RingIndex, InsideOrWithinTheMargin) {
  RingIndex index({rect(0, 0, 10, 10), {{0, 0}, {1, 1}}}, 40);
  EXPECT_EQ(index.rings.size(), 1u);
  EXPECT_TRUE(index.near({5, 5}, 1.5));
  EXPECT_TRUE(index.near({11.4, 5}, 1.5));
  EXPECT_FALSE(index.near({11.6, 5}, 1.5));
  EXPECT_TRUE(index.near({-30, 5}, 45));  // reaches over to the next cells
}

}  // namespace
}  // namespace tavik
