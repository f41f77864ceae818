#include "TavikCore/Courses/RouteDesign.h"

#include <gtest/gtest.h>

#include "TavikCore/tests/MapCheckSupport.h"

namespace tavik {
namespace {

TEST(RouteDesignFromMap, PlacesInBoxUnitsAndKnownNamesOnly) {
  auto map = checkedMap();
  map.world.box = {{1000, 2000}, 5000};
  auto& route = map.routes[0];
  route.points = {{3500, 4500}};
  route.scenery = {"coast", "Forest", "mars"};
  route.legs = {leg(100, 1), leg(200, 2, "climb"), leg(300, 0, "sprint")};
  route.forks = {MapFile::Fork{0.1, 0.2, {{6000, 7000}}, {leg(50, 0, "sprint")}, std::nullopt, {}}};
  map.world.landmarks = {{"tower", {1000 + 1.03 * 5000, 4500}, 0},
                         {"mill", {1000 - 0.029 * 5000, 2000 + 1.029 * 5000}, 0}};
  map.world.regions = {{"Jungle", "jungle", {1, 2}, 30, std::nullopt}};
  auto design = RouteDesign::fromMap(map, route, std::nullopt);
  EXPECT_EQ(design.id, "main");
  EXPECT_EQ(design.points, (std::vector<Point2>{{0.5, 0.5}}));
  EXPECT_EQ(design.metresPerUnit, 5000);
  EXPECT_EQ(design.lockedTo, (std::vector<Biome>{Biome::coast, Biome::mars}));
  ASSERT_EQ(design.legs.size(), 2u);
  EXPECT_EQ(design.legs[1].kind, Leg::Kind::sprint);
  ASSERT_EQ(design.splits.size(), 1u);
  EXPECT_EQ(design.splits[0].alt, (std::vector<Point2>{{1, 1}}));
  EXPECT_EQ(design.splits[0].altLegs.at(0).kind, Leg::Kind::sprint);
  ASSERT_EQ(design.landmarks.size(), 1u);
  EXPECT_EQ(design.landmarks[0].kind, "mill");
  EXPECT_EQ(design.regions.at(0).biome, Biome::village);
  EXPECT_EQ(RouteDesign::fromMap(map, route, "main@00").id, "main@00");
}

TEST(RouteDesignFromMap, DataFiles) {
  auto map = checkedMap();
  auto lump = [](std::string name) { return MapFile::Lump{std::move(name), "city", "", 0}; };
  auto route = map.routes[0];
  map.world.lumps = {lump("a.json"), lump("b.json")};
  route.city = "b.json";
  EXPECT_EQ(RouteDesign::fromMap(map, route).dataFile, "b");
  route.city.reset();
  EXPECT_EQ(RouteDesign::fromMap(map, route).dataFile, std::nullopt);
  map.world.network = MapFile::Network{};
  EXPECT_EQ(RouteDesign::fromMap(map, route).dataFile, "hill-loop");
  map.world.lumps = {lump("town.json")};
  route.city = "elsewhere.json";
  EXPECT_EQ(RouteDesign::fromMap(map, route).dataFile, "town");
  auto design = RouteDesign::fromMap(map, route, std::nullopt);
  EXPECT_TRUE(design.oneRoadBothWays);
  map.world.oneRoadBothWays = false;
  EXPECT_FALSE(RouteDesign::fromMap(map, route, std::nullopt).oneRoadBothWays);
}

}  // namespace
}  // namespace tavik
