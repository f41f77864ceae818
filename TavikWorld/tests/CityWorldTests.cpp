#include <gtest/gtest.h>

#include <cmath>

#include "TavikWorld/City/CityWorld.h"

namespace tavik {
namespace {

// Data units 0..1000 become world metres -1000..1000 (two metres a unit).
RouteDesign design() {
  RouteDesign d;
  d.dataFile = "no-such-city-kit";
  d.dataSize = 1000;
  return d;
}

RouteMap map() {
  RouteMap m;
  m.scale = 2000;
  m.centre = {1000, 1000};
  return m;
}

CityData::Line square(double x, double y, double side) {
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
}

CityData city() {
  CityData c;
  CityData::Building house{square(500, 500, 5), 8, 0, 0, false, std::nullopt, 1};
  CityData::Building shop{square(600, 600, 5), 8, 0, 0, false, std::nullopt, 0};
  c.buildings = {house, shop};
  c.footprints = {{"B", square(100, 100, 10)}, {"A", square(200, 100, 10)}, {"B", square(300, 100, 10)}};
  c.stations = {{"halt", "N", {500, 500}, 0}, {"halt", "E", {500, 500}, 90}, {"halt", "W", {500, 500}, 270}};
  c.streets = {{{{0, 0}, {10, 0}}, 4, false}, {{{0, 50}, {10, 50}}, 2, true}};
  c.bridges = {{"One", "stone", {{400, 400}}, true}, {"Two", "iron", {{700, 700}, {710, 700}}, false}};
  c.trees = {{{1, 1}, 0, 2, 0}, {{2, 2}, 7, 3, 4}};
  return c;
}

TEST(CityWorld, PlacesItemsAndAnswersPointQueries) {
  auto w = CityWorld::build(city(), design(), map());
  ASSERT_TRUE(w);
  ASSERT_EQ(w->buildings.size(), 2u);
  EXPECT_EQ(w->buildings[0].ring[1], (GroundPoint{10, 0}));
  EXPECT_EQ(w->buildingsIndex.polys.size(), 2u);
  // No river: the bank is 90 m away everywhere.
  EXPECT_FALSE(w->riverField);
  EXPECT_EQ(w->bankDistance({0, 0}), 90);
  EXPECT_FALSE(w->inRiver({0, 0}));
  // Houses lie on house ground; the shop (kind 0, no period kit) does not.
  EXPECT_TRUE(w->houseGround.contains({5, 5}));
  EXPECT_TRUE(w->houseGround.contains({-15, 5}));
  EXPECT_FALSE(w->houseGround.contains({205, 205}));
  EXPECT_EQ(w->footprintKinds, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(w->footprints.polys[0].tag, 0);
  EXPECT_EQ(w->footprints.polys[1].tag, 1);
  EXPECT_EQ(w->footprints.polys[2].tag, 0);
  EXPECT_TRUE(w->inLandmark({-790, -790}, 0));
  EXPECT_FALSE(w->inLandmark({-802, -790}, 0));
  EXPECT_TRUE(w->inLandmark({-802, -790}, 3));
  EXPECT_FLOAT_EQ(w->stations[0].yaw, std::atan2(std::sin(0.0f), -std::cos(0.0f)));
  EXPECT_NEAR(w->stations[1].yaw, 3.14159265 / 2, 1e-6);
  EXPECT_NEAR(w->stations[2].yaw, -3.14159265 / 2, 1e-6);
  // Half widths scale by the metres per data unit.
  auto near = w->streets.nearest({-990, -1001}, 50);
  ASSERT_TRUE(near);
  EXPECT_EQ(near->halfWidth, 8);
  ASSERT_EQ(w->nearStreets.size(), 1u);
  EXPECT_EQ(w->nearStreets[0].halfWidth, 4);
  EXPECT_FALSE(w->nearBridge({-200, -200}, 50));  // a one-point bridge is never near
  EXPECT_TRUE(w->nearBridge({410, 402}, 3));
  EXPECT_FALSE(w->nearBridge({410, 403}, 3));
  EXPECT_TRUE(w->treesSurveyed);
  EXPECT_FALSE(w->inParkland({0, 0}));
  EXPECT_FALSE(w->phonesSurveyed());
}

TEST(CityWorld, RiverFieldAndFarOrBrokenItems) {
  CityData c = city();
  c.river = {square(450, 0, 100)};
  c.parkland = {square(0, 900, 50)};
  c.lakes = {{{{0, 0}, {std::nan(""), 1}, {1, 1}}, "bad"}};  // left out
  auto w = CityWorld::build(c, design(), map());
  ASSERT_TRUE(w);
  ASSERT_TRUE(w->riverField);
  EXPECT_TRUE(w->inRiver({0, -900}));
  EXPECT_LT(w->bankDistance({0, -900}), 0);
  EXPECT_TRUE(w->inParkland({-950, 850}));
  EXPECT_TRUE(w->lakes.polys.empty());
  // One building far away would need a grid of gigabytes: no city at all.
  c.buildings.push_back({square(1e12, 0, 5), 8, 0, 0, false, std::nullopt, 1});
  testing::internal::CaptureStdout();
  EXPECT_FALSE(CityWorld::build(c, design(), map()));
  EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("[city] no-such-city-kit: ", 0), 0u);
  // A point past the floats is left out instead.
  c.buildings.back().ring = square(1e300, 0, 5);
  EXPECT_TRUE(CityWorld::build(c, design(), map()));
}

TEST(CityWorld, PeriodBuildings) {
  CityKit kit;
  kit.styles.resize(3);
  kit.styles[2].period = true;
  EXPECT_FALSE(CityWorld::PeriodKit::from(kit));  // no numbers
  kit.numbers = {{"period.low", 5}, {"period.high", 20}, {"period.depth", 6}, {"period.length", 30}};
  auto k = CityWorld::PeriodKit::from(kit);
  ASSERT_TRUE(k);
  EXPECT_EQ(k->styles, (std::set<std::int64_t>{2}));
  kit.numbers["period.low"] = 25;
  EXPECT_FALSE(CityWorld::PeriodKit::from(kit));  // low above high
  EXPECT_FALSE(CityWorld::PeriodKit::from(std::nullopt));

  // A terraced row 30 m long and 6 m deep.
  CityWorld::Building row{{{0, 0}, {30, 0}, {30, 6}, {0, 6}}, 10, 0, 2, false, std::nullopt, 0, false};
  EXPECT_TRUE(row.isPeriod(*k));
  auto changed = [&](auto change) {
    CityWorld::Building b = row;
    change(b);
    return b.isPeriod(*k);
  };
  EXPECT_FALSE(changed([](auto& b) { b.minHeight = 0.5f; }));
  EXPECT_FALSE(changed([](auto& b) { b.name = "Hall"; }));
  EXPECT_FALSE(changed([](auto& b) { b.kind = 1; }));
  EXPECT_FALSE(changed([](auto& b) { b.style = 1; }));
  EXPECT_FALSE(changed([](auto& b) { b.height = 21; }));
  EXPECT_FALSE(changed([](auto& b) { b.ring = {{0, 0}, {30, 0}, {30, 6.5f}, {0, 6.5f}}; }));  // too deep
  EXPECT_FALSE(changed([](auto& b) { b.ring = {{0, 0}, {29, 0}, {29, 6}, {0, 6}}; }));        // too short
  EXPECT_FALSE(changed([](auto& b) { b.ring.resize(2); }));
}

}  // namespace
}  // namespace tavik
