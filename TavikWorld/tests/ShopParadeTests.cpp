#include <gtest/gtest.h>

#include <cmath>

#include "TavikWorld/City/ShopParades.h"

namespace tavik {
namespace {

using Parades = CityWorld::ShopParades;
using Shop = CityDetail::World::Shop;

Parades::Kit kit(float join = 1.5f) {
  Parades::Kit k;
  k.styles = {0};
  k.terrace = {5, 20};
  k.height = 4;
  k.pavement = 1;
  k.depth = {1.5f, 4};
  k.unit = 5;
  k.join = join;
  k.run = 2;
  return k;
}

// A terrace 30 m along x whose shop face is z = 10, facing +z; the route
// runs 30 m in front, a street's edge 5 m in front.
struct Street {
  std::vector<CityWorld::Building> buildings{
      {{{0, 0}, {30, 0}, {30, 10}, {0, 10}}, 10, 0, 0, false, std::nullopt, 0, false}};
  RouteMap route;
  StreetIndex streets{std::vector<StreetIndex::Street>{{{{-10, 18}, {40, 18}}, 3}}};
  PolygonIndex none;

  Street() {
    for (int i = 0; i <= 20; ++i) route.main.xz.push_back({-20 + 4.0f * i, 40}), route.main.h.push_back(0);
    route.lo = {-20, 40};
    route.hi = {60, 40};
  }
  Parades::Result build(const std::vector<Shop>& shops, const Parades::Kit& k = kit()) const {
    std::vector<GroundPolygon> polys;
    for (const auto& b : buildings) polys.emplace_back(b.ring);
    return Parades::build(k, buildings, PolygonIndex(polys, 80), shops, route, streets, none, none);
  }
};

Shop shop(float x, float width = 4, std::int64_t kind = 2) {
  return {{x, 10}, {0, 1}, width, kind, "Deli"};
}

TEST(ShopParades, ExtensionsReachToTheStreetAndMoveTheShops) {
  Street s;
  auto r = s.build({shop(15), shop(10)});
  ASSERT_EQ(r.extensions.size(), 1u);
  const auto& e = r.extensions[0];
  EXPECT_EQ(e.kind, 3);
  EXPECT_EQ(e.minHeight, 0);
  EXPECT_EQ(e.height, 4);
  EXPECT_FALSE(e.name);
  // The wall runs from (30, 10) to (0, 10): units from 11 to 24 along it.
  EXPECT_NEAR(e.ring[0].x, 19, 1e-4);
  EXPECT_NEAR(e.ring[0].z, 10.04f, 1e-4);
  EXPECT_NEAR(e.ring[1].x, 6, 1e-4);
  EXPECT_NEAR(e.ring[2].z, 10.04f + 2.6f, 1e-4);  // blocked at 3.0 m by the street
  EXPECT_EQ(r.units, 4);
  // The shops moved onto the new face; the stretches beside them got fronts.
  ASSERT_EQ(r.shops.size(), 4u);
  EXPECT_NEAR(r.shops[0].at.z, 12.64f, 1e-4);
  EXPECT_NEAR(r.shops[0].at.x, 30 - 15.25f, 1e-4);  // to the middle of the 1 m gap
  EXPECT_EQ(r.shops[0].width, 4);
  EXPECT_EQ(r.shops[0].name, "Deli");
  EXPECT_EQ(r.shops[2].name, "");
  EXPECT_EQ(r.shops[2].kind, 0);

  // With a smaller join the gap between the shops becomes a filler unit.
  r = s.build({shop(15), shop(10)}, kit(0.5f));
  EXPECT_EQ(r.units, 5);
  EXPECT_EQ(r.shops.size(), 5u);
  EXPECT_NEAR(r.shops[0].at.x, 30 - 15, 1e-4);
}

TEST(ShopParades, ShopsThatDoNotQualifyStay) {
  Street s;
  Shop far = shop(15);
  Street noRoad;
  noRoad.route.main.xz.assign(21, {500, 500});
  EXPECT_TRUE(noRoad.build({far}).extensions.empty());
  Street house = s;
  house.buildings[0].kind = 2;
  EXPECT_TRUE(house.build({far}).extensions.empty());
  Street named = s;
  named.buildings[0].name = "Hall";
  EXPECT_TRUE(named.build({far}).extensions.empty());
  Street tall = s;
  tall.buildings[0].height = 25;
  EXPECT_TRUE(tall.build({far}).extensions.empty());
  EXPECT_TRUE(s.build({shop(15, 4, 1)}).extensions.empty());  // every shop of kind 1
  // Ground free up to the depth limit gives no extension.
  Street open = s;
  open.streets = StreetIndex{};
  EXPECT_TRUE(open.build({far}).extensions.empty());
  EXPECT_EQ(s.build({}).shops.size(), 0u);
}

TEST(ShopParades, FillersNeverCoverAStretchTwice) {
  // A narrow shop right by the wall's end: its own unit is too short and is
  // dropped after the filler before it was laid.
  Street s;
  auto r = s.build({shop(0.5f, 1)});
  ASSERT_EQ(r.extensions.size(), 1u);
  ASSERT_EQ(r.shops.size(), 3u);
  // Fronts at the middles of [27, 29] and [29, 30] along the wall.
  EXPECT_NEAR(r.shops[1].at.x, 30 - 28, 1e-4);
  EXPECT_NEAR(r.shops[2].at.x, 30 - 29.5f, 1e-4);
  EXPECT_NEAR(r.shops[0].at.z, 10, 1e-6);  // the dropped shop stays where it was
}

TEST(ShopParades, KitNeedsEveryNumber) {
  CityKit k;
  k.styles.resize(2);
  k.styles[1].parades = true;
  for (auto name : CityKit::paradeNumbers) k.numbers[std::string(name)] = 2;
  auto made = Parades::Kit::from(k);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->styles, (std::set<std::int64_t>{1}));
  k.numbers["parade.unit"] = 0;
  EXPECT_FALSE(Parades::Kit::from(k));
  k.numbers.erase("parade.unit");
  EXPECT_FALSE(Parades::Kit::from(k));
  k.numbers["parade.unit"] = 5;
  k.numbers["parade.depth.max"] = 1;
  EXPECT_FALSE(Parades::Kit::from(k));
}

}  // namespace
}  // namespace tavik
