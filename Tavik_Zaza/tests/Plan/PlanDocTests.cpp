#include <gtest/gtest.h>

#include "Tavik_Zaza/Plan/PlanDoc.h"

namespace tavik {
namespace {

using Placement = PlanDoc::Placement;

JSONValue json(std::string_view text) {
  return JSONValue::parse(text);
}

PlanDoc mapDoc(std::string_view map) {
  return PlanDoc::read(json(map), std::nullopt, std::nullopt, std::nullopt);
}

TEST(PlanDoc, NothingReadsAsTheEmptyDocument) {
  PlanDoc d = PlanDoc::read(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(d.box, (PlanDoc::Box{{-1000, -1000}, 2000}));
  EXPECT_FALSE(d.geo || d.chartPicture || d.heightGrid);
  EXPECT_TRUE(d.routes.empty() && d.placements.empty() && d.zones.empty() && d.regions.empty());
  EXPECT_EQ(d.extent(), (std::pair<Point2, Point2>{{-1000, -1000}, {1000, 1000}}));
  PlanDoc list = mapDoc("[1,2]");
  EXPECT_EQ(list.box, PlanDoc::Box{});
}

TEST(PlanDoc, ReadsTheWorldWithItsDefaults) {
  struct BoxCase {
    std::string box;
    PlanDoc::Box read;
  } boxes[] = {
      {R"({"origin":[10,20,5],"size":500})", {{10, 20}, 500}},
      {R"({"origin":[10,20],"size":0})", {}},
      {R"({"origin":[10,20],"size":-5})", {}},
      {R"({"size":500})", {}},
  };
  for (const auto& c : boxes) EXPECT_EQ(mapDoc(R"({"world":{"box":)" + c.box + "}}").box, c.read) << c.box;
  EXPECT_EQ(mapDoc(R"({"world":{"geo":{"origin":[47.1,8.5]}}})").geo, (Point2{47.1, 8.5}));
  EXPECT_EQ(mapDoc(R"({"world":{"geo":{"origin":["47",8.5]}}})").geo, std::nullopt);

  PlanDoc d = mapDoc(R"({"world":{
    "regions":[3],
    "villages":[{"name":"Ville","square":"big"}],
    "rivers":[{}],
    "terrain":{"hills":[{}],"coasts":[{"a":1},[[0,0],[1,1]]],"base":{"origin":[0,0],"cell":10,"low":0},
               "lakes":[{"points":[[1,2]],"level":3}]},
    "network":{"roads":[{"points":[]},{"points":[[1,5],[4,2]]},{"points":[[3,3]]}]},
    "landmarks":[{"kind":"tower","at":[5]},{"kind":"mill","at":[1,2]}]}})");
  EXPECT_EQ(d.regions.at(0), (PlanDoc::Region{"", "village", {0, 0}, 0, std::nullopt}));
  EXPECT_EQ(d.villages.at(0), (PlanDoc::Village{"Ville", "market", {0, 0}, 100, std::nullopt}));
  EXPECT_EQ(d.rivers.at(0).width, 10);
  EXPECT_EQ(d.hills.at(0).sigma, (Point2{100, 100}));
  ASSERT_EQ(d.coasts.size(), 2u);
  EXPECT_TRUE(d.coasts[0].empty());
  EXPECT_FALSE(d.heightGrid);
  EXPECT_EQ(d.lakes.at(0), (PlanDoc::Lake{std::nullopt, {{1, 2}}, 3}));
  ASSERT_EQ(d.roads.size(), 3u);
  EXPECT_EQ(d.roadBounds[0], std::nullopt);
  EXPECT_EQ(d.roadBounds[1], (PlanDoc::Rect{1, 2, 3, 3}));
  EXPECT_EQ(d.roadBounds[2], (PlanDoc::Rect{3, 3, 0, 0}));
  ASSERT_EQ(d.landmarks.size(), 1u);
  EXPECT_EQ(d.landmarks[0], (PlanDoc::Landmark{"mill", {1, 2}}));
  EXPECT_EQ(
      mapDoc(R"({"world":{"terrain":{"base":{"origin":[0,0],"cell":10,"low":0,"high":9}}}})").heightGrid,
      (MapFile::TerrainBase{{0, 0}, 10, 0, 9}));
}

TEST(PlanDoc, ReadsRoutesAndFindsThemById) {
  PlanDoc d = mapDoc(R"({"routes":[
    {"points":[[1,2],"x",[3],[4,5,6]],"legs":[{"length":100,"grade":2,"kind":"sprint","name":"S"},{}],
     "forks":[{"start":0.2,"end":0.4,"points":[[0,1]],"legs":5}]},
    {"id":"main","name":"Main","startAt":0.25,"startHeight":12},
    {"id":"main"}]})");
  ASSERT_EQ(d.routes.size(), 3u);
  EXPECT_EQ(d.routes[0].id, "route-1");
  EXPECT_EQ(d.routes[2].id, "main");
  EXPECT_EQ(d.routes[0].points, (std::vector<Point2>{{1, 2}, {4, 5}}));
  EXPECT_EQ(d.routes[0].legs, (std::vector<PlanLeg>{{100, 2, "S", "sprint"}, {0, 0, std::nullopt, "road"}}));
  EXPECT_EQ(d.routes[0].forks.at(0), (PlanDoc::Fork{0.2, 0.4, {{0, 1}}, {}, std::nullopt}));
  EXPECT_EQ(d.routes[1].startAt, 0.25);
  EXPECT_EQ(d.routeIndex("main"), 1u);
  EXPECT_EQ(d.routeIndex(std::nullopt), std::nullopt);
  EXPECT_EQ(mapDoc(R"({"routes":[{"id":""}]})").routeIndex(std::nullopt), std::nullopt);
  EXPECT_EQ(d.extent(), (std::pair<Point2, Point2>{{1, 2}, {4, 5}}));
}

TEST(PlanDoc, ReadsPlacementsOnePerElement) {
  auto placement = [](std::string_view text) { return PlanDoc::placement(json(text)); };
  EXPECT_EQ(placement(R"({"model":"base:pine","at":[1,2],"along":{"route":"main"}})").place,
            Placement::Place(Placement::At{{1, 2}}));
  EXPECT_EQ(placement(R"({"at":"x","along":{"route":"main"}})").place,
            Placement::Place(Placement::Along{"main", 0, 1, std::nullopt, "right", 7, false}));
  EXPECT_EQ(placement(R"({"along":{"route":"main","bend":"yes","every":20}})").place,
            Placement::Place(Placement::Along{"main", 0, 1, 20.0, "right", 7, false}));
  EXPECT_EQ(placement(R"({"along":{"route":"main","bend":true}})").place,
            Placement::Place(Placement::Along{"main", 0, 1, std::nullopt, "right", 7, true}));
  EXPECT_EQ(placement(R"({"scatter":{"centre":[1,1],"count":3.9}})").place,
            Placement::Place(Placement::Scatter{{1, 1}, 100, 3}));
  EXPECT_EQ(
      std::get<Placement::Scatter>(placement(R"({"scatter":{"centre":[1,1],"count":-2.5}})").place).count,
      -2);
  EXPECT_EQ(
      std::get<Placement::Scatter>(placement(R"({"scatter":{"centre":[1,1],"count":1e300}})").place).count,
      0);
  EXPECT_EQ(placement(R"({"scatter":{"centre":"x"}})").place, Placement::Place(Placement::Unreadable{}));
  EXPECT_EQ(placement(R"({"scene":"base:pine","model":3})").thing,
            Placement::Thing(Placement::Scene{"base:pine"}));
  Placement bare = placement("7");
  EXPECT_EQ(bare.thing, Placement::Thing(Placement::Billboard{}));
  EXPECT_EQ(bare.kind, Placement::Kind::plain);
  EXPECT_EQ(bare.scale, 1);

  struct KindCase {
    Placement::Thing thing;
    Placement::Kind kind;
  } kinds[] = {
      {Placement::Model{"osm-clear"}, Placement::Kind::clearing},
      {Placement::Model{"osm-clearing"}, Placement::Kind::osmBuildings},
      {Placement::Model{"osm-roads-3"}, Placement::Kind::osmRoads},
      {Placement::Model{"base:pine"}, Placement::Kind::tree},
      {Placement::Model{"base:Pine"}, Placement::Kind::plain},
      {Placement::Model{"base:house"}, Placement::Kind::plain},
      {Placement::Scene{"base:pine"}, Placement::Kind::plain},
  };
  for (const auto& c : kinds) EXPECT_EQ(Placement::kindOf(c.thing), c.kind);
  PlanDoc d = PlanDoc::read(std::nullopt, json(R"({"props":[1,{"model":"base:fir"}]})"), std::nullopt,
                            json(R"({"picture":"chart.png"})"));
  EXPECT_EQ(d.placements.size(), 2u);
  EXPECT_EQ(d.placements[1].kind, Placement::Kind::tree);
  EXPECT_EQ(d.chartPicture, "chart.png");
}

TEST(PlanDoc, ReadsZonesWithTheirColourAndChanges) {
  auto z = PlanDoc::zone(json(
      R"({"route":"main","fog":{"color":"grey"},"sky":{"horizon":"#102030"},"from":0.8,"to":0.2,"indoors":false})"));
  ASSERT_TRUE(z);
  EXPECT_EQ(z->colour, 0x102030u);
  EXPECT_EQ(z->changes, (std::vector<std::string>{"sky", "fog"}));
  EXPECT_EQ(z->from, 0.8);
  EXPECT_EQ(z->to, 0.2);
  EXPECT_TRUE(z->indoors);
  EXPECT_FALSE(z->gate);
  EXPECT_EQ(z->blend, 40);
  EXPECT_FALSE(PlanDoc::zone(json(R"({"from":0})")));
  PlanDoc d =
      PlanDoc::read(std::nullopt, std::nullopt, json(R"({"zones":[{"x":1},{"route":"a"}]})"), std::nullopt);
  EXPECT_EQ(d.zones.size(), 1u);
}

}  // namespace
}  // namespace tavik
