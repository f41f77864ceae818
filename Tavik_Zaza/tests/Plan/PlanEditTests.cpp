#include <gtest/gtest.h>

#include <cmath>

#include "Tavik_Zaza/Plan/PlanState.h"
#include "Tavik_Zaza/tests/Project/ProjectTestSupport.h"

namespace tavik {
namespace {

const char* plan = R"({"format":2,"id":"hill-loop","name":"Hill Loop","version":1,"author":{"name":"Ann"},
  "world":{"box":{"origin":[0,0],"size":10000},
           "regions":[{"name":"Marsh","biome":"forest","centre":[100,100],"radius":500}],
           "villages":[{"name":"Ashby","kind":"market","centre":[10,10],"radius":200}],
           "terrain":{"lakes":[{"name":"Mere","points":[[0,0],[100,0],[100,100],[0,100]],"level":1}]}},
  "routes":[{"id":"main","name":"Main","points":[[1000,1000],[2000,1000],[2000,2000],[1000,2000],[1000,1500]],
             "startAt":0.25,"legs":[{"length":500,"grade":4},{"length":300,"grade":-2}]},
            {"id":"other","points":[[0,0],[500,0],[500,500],[0,500]],
             "forks":[{"start":0.1,"end":0.3,"points":[[300,100]]}]}]})";
const char* props = R"({"props":[{"model":"base:oak","at":[5,5],"yaw":10},
  {"model":"base:pine","along":{"route":"main","from":0.1,"to":0.2}},
  {"scene":"fair","scatter":{"centre":[50,50],"radius":100,"count":30}}]})";
const char* theme =
    R"({"time":"any","zones":[{"route":"main","from":0.1,"to":0.2,"sky":{"horizon":"#102030"}},
  {"route":"other","from":0.5,"to":0.6}]})";

struct PlanEditTest : ProjectTest {
  std::shared_ptr<MapProject> p;
  std::shared_ptr<PlanState> state;
  void SetUp() override {
    ProjectTest::SetUp();
    PlanState::clearCache();
    p = project({{"map.json", share(std::string(plan))},
                 {"props.json", share(std::string(props))},
                 {"theme.json", share(std::string(theme))}});
    state = PlanState::of(p);
  }
  void TearDown() override {
    PlanState::clearCache();
    ProjectTest::TearDown();
  }
  JSONValue file(const std::string& path) { return JSONValue::parse(*p->data(path)); }
  std::string at(const std::string& path, const PlanPath& where) {
    auto v = PlanJSON::get(file(path), where);
    return v ? v->canonicalText() : "(absent)";
  }
};

TEST_F(PlanEditTest, APreviewWritesNothingAndTheCommitWritesOnce) {
  auto before = p->data("map.json");
  state->previewRoutePoint(0, 1, {2100.004, 999.996});
  EXPECT_EQ(state->doc->routes[0].points[1], (Point2{2100.004, 999.996}));
  EXPECT_EQ(p->data("map.json"), before);
  EXPECT_FALSE(p->undo.canUndo());
  state->commitRoutePoints(0, "Move Point");
  EXPECT_EQ(at("map.json", {"routes", 0, "points", 1}), "[2100,1000]");
  EXPECT_EQ(state->doc->routes[0].points[1], (Point2{2100, 1000}));
  EXPECT_EQ(p->undo.undoActionName(), "Move Point");

  // Every preview of a lake drag measures from the lake as the drag began.
  PlanDoc start = *state->doc;
  state->previewMove(PlanSelection::lake(0), {60, 50}, start);
  state->previewMove(PlanSelection::lake(0), {150, 150}, start);
  EXPECT_EQ(state->doc->lakes[0].points[0], (Point2{100, 100}));
  state->commitMove(PlanSelection::lake(0));
  EXPECT_EQ(at("map.json", {"world", "terrain", "lakes", 0, "points", 0}), "[100,100]");
  EXPECT_EQ(p->undo.undoActionName(), "Move Lake");

  state->previewMove(PlanSelection::village(0), {10.004, -3.336}, start);
  state->commitMove(PlanSelection::village(0));
  EXPECT_EQ(at("map.json", {"world", "villages", 0, "centre"}), "[10,-3.34]");

  state->previewMove(PlanSelection::placement(1), {1, 1}, start);  // along a route: no move
  state->commitMove(PlanSelection::placement(1));
  EXPECT_EQ(p->undo.undoActionName(), "Move Village");
  state->previewMove(PlanSelection::placement(0), {7, 8}, start);
  state->commitMove(PlanSelection::placement(0));
  EXPECT_EQ(at("props.json", {"props", 0, "at"}), "[7,8]");
  EXPECT_EQ(p->undo.undoActionName(), "Move Base:oak");  // the whole reference, its first letter raised
}

TEST_F(PlanEditTest, CommitsYawsAndStretchesRounded) {
  struct Case {
    double heading;
    std::string written;
  } cases[] = {{-90, "270"}, {725.04, "5"}, {359.96, "360"}, {-0.01, "360"}, {12.34, "12.3"}};
  for (const auto& c : cases) {
    state->previewYaw(0, c.heading);
    state->commitYaw(0);
    EXPECT_EQ(at("props.json", {"props", 0, "yaw"}), c.written) << c.heading;
  }
  EXPECT_EQ(p->undo.undoActionName(), "Turn Base:oak");

  state->previewStretch(PlanSelection::zone(0), PlanState::StretchEnd::to, 0.123456);
  EXPECT_EQ(state->doc->zones[0].to, 0.1235);
  state->commitStretch(PlanSelection::zone(0));
  EXPECT_EQ(at("theme.json", {"zones", 0, "to"}), "0.1235");
  EXPECT_EQ(p->undo.undoActionName(), "Change Zone");
  state->previewStretch(PlanSelection::placement(1), PlanState::StretchEnd::from, -0.00001);
  state->commitStretch(PlanSelection::placement(1));
  EXPECT_EQ(at("props.json", {"props", 1, "along", "from"}), "0");
  EXPECT_EQ(p->undo.undoActionName(), "Change Stretch");
}

TEST_F(PlanEditTest, InsertsAndDeletesPointsWithinTheLimits) {
  state->insertRoutePoint(0, 4, {1000, 1200});
  EXPECT_EQ(state->doc->routes[0].points.size(), 6u);
  EXPECT_EQ(*state->selection(), PlanSelection::routePoint(0, 5));
  state->insertRoutePoint(0, -1, {900, 900});
  EXPECT_EQ(state->doc->routes[0].points[0], (Point2{900, 900}));
  EXPECT_EQ(p->undo.undoActionName(), "Add Point");
  state->deleteRoutePoint(0, 0);
  state->deleteRoutePoint(0, 3);
  EXPECT_EQ(*state->selection(), PlanSelection::routePoint(0, 2));
  state->deleteRoutePoint(0, 0);
  EXPECT_EQ(state->doc->routes[0].points.size(), 4u);
  state->deleteRoutePoint(0, 0);
  EXPECT_EQ(*state->note, "A route needs at least 4 points.");
  EXPECT_EQ(state->doc->routes[0].points.size(), 4u);

  state->remove(PlanSelection::lakePoint(0, 1));
  EXPECT_EQ(state->doc->lakes[0].points.size(), 3u);
  EXPECT_EQ(*state->selection(), PlanSelection::lake(0));
  state->remove(PlanSelection::lakePoint(0, 1));
  EXPECT_EQ(*state->note, "A lake needs at least 3 points.");

  state->deleteForkPoint(1, 0, 0);
  EXPECT_TRUE(state->doc->routes[1].forks[0].points.empty());
  EXPECT_EQ(*state->selection(), PlanSelection::fork(1, 0));
  state->remove(PlanSelection::fork(1, 0));
  EXPECT_EQ(at("map.json", {"routes", 1, "forks"}), "(absent)");
  state->remove(PlanSelection::lake(0));
  EXPECT_EQ(at("map.json", {"world", "terrain"}), "(absent)");
}

TEST_F(PlanEditTest, AddsThingsSizedToTheMap) {
  state->addRegion({120, 120});
  EXPECT_EQ(at("map.json", {"world", "regions", 1}),
            R"({"biome":"forest","centre":[120,120],"name":"Region 2","radius":1200})");
  EXPECT_EQ(*state->selection(), PlanSelection::region(1));
  state->addHill({5, 5});
  EXPECT_EQ(at("map.json", {"world", "terrain", "hills", 0, "sigma"}), "[300,300]");
  state->addLake({0, 0});
  EXPECT_EQ(at("map.json", {"world", "terrain", "lakes", 1, "points", 0}), "[150,0]");
  EXPECT_EQ(at("map.json", {"world", "terrain", "lakes", 1, "points", 2}), "[0,105]");
  EXPECT_EQ(at("map.json", {"world", "terrain", "lakes", 1, "name"}), R"("Lake 2")");
  state->addVillage({1, 2});
  EXPECT_EQ(at("map.json", {"world", "villages", 1, "name"}), R"("Village 2")");
  state->addRoute({5000, 5000});
  EXPECT_EQ(at("map.json", {"routes", 2, "id"}), R"("route-3")");
  EXPECT_EQ(at("map.json", {"routes", 2, "points", 0}), "[5800,5000]");
  EXPECT_EQ(*state->active(), 2);
  EXPECT_EQ(state->doc->routes[2].legs[0].length, std::round(state->activeCurve()->length() / 10) * 10);
  EXPECT_EQ(p->undo.undoActionName(), "Add Route");

  const double L = (*state->curves)[0].length();
  state->addZone(0, 0.02);
  const double h = std::min(600 / L, 0.05);
  EXPECT_EQ(state->doc->zones.back().from, PlanState::fraction(std::fmod(0.02 - h + 1, 1.0)));
  EXPECT_GT(state->doc->zones.back().from, state->doc->zones.back().to);

  state->seeds = [] { return 4242; };
  state->addPlacement("base:oak", false, PlanAdd::How::scatter, {3, 4});
  EXPECT_EQ(at("props.json", {"props", 3, "scatter"}),
            R"({"centre":[3,4],"count":30,"radius":150,"scale":[0.8,1.2],"seed":4242})");
  EXPECT_EQ(p->undo.undoActionName(), "Add Oak");
  EXPECT_EQ(*state->selection(), PlanSelection::placement(3));
  state->addPlacement("fair", true, PlanAdd::How::along, {1000, 1010});
  EXPECT_EQ(at("props.json", {"props", 4, "along", "route"}), R"("main")");
}

TEST_F(PlanEditTest, DeletingARouteTakesItsZonesAndPlacementsInOneStep) {
  state->deleteRoute(0);
  EXPECT_EQ(state->doc->routes.size(), 1u);
  EXPECT_EQ(state->doc->zones.size(), 1u);
  EXPECT_EQ(state->doc->placements.size(), 2u);
  EXPECT_EQ(p->undo.undoActionName(), "Delete Route");
  p->undo.undo();
  state->reload(false);
  EXPECT_EQ(state->doc->routes.size(), 2u);
  EXPECT_EQ(state->doc->zones.size(), 2u);
  EXPECT_EQ(state->doc->placements.size(), 3u);

  state->deleteRoute(1);
  state->deleteRoute(0);
  EXPECT_EQ(*state->note, "A map needs at least one route.");
}

TEST_F(PlanEditTest, RenamesAndReversesRoutes) {
  struct Case {
    std::string id;
    std::optional<std::string> note;
  } cases[] = {
      {"Main", "A route's id is 2\u201340 of a\u2013z, 0\u20139 and hyphens."},
      {"-main", "A route's id is 2\u201340 of a\u2013z, 0\u20139 and hyphens."},
      {"m", "A route's id is 2\u201340 of a\u2013z, 0\u20139 and hyphens."},
      {std::string(41, 'a'), "A route's id is 2\u201340 of a\u2013z, 0\u20139 and hyphens."},
      {"other", "Another route already has the id other."},
  };
  for (const auto& c : cases) {
    state->note.set(std::nullopt);
    state->renameRoute(0, c.id);
    EXPECT_EQ(*state->note, c.note) << c.id;
  }
  state->renameRoute(0, "loop-");
  EXPECT_EQ(at("props.json", {"props", 1, "along", "route"}), R"("loop-")");
  EXPECT_EQ(at("theme.json", {"zones", 0, "route"}), R"("loop-")");
  EXPECT_EQ(p->undo.undoActionName(), "Rename Route");

  state->reverseRoute(0);
  EXPECT_EQ(at("map.json", {"routes", 0, "startAt"}), "0.75");
  EXPECT_EQ(at("map.json", {"routes", 0, "legs"}), R"([{"grade":2,"length":300},{"grade":-4,"length":500}])");
  EXPECT_EQ(at("map.json", {"routes", 0, "points", 0}), "[1000,1500]");
  state->reverseRoute(1);
  EXPECT_EQ(*state->note, "Take the forks off first: a route with forks can't be reversed here.");
}

TEST_F(PlanEditTest, DuplicatesPlacementsAndRoutes) {
  state->duplicatePlacement(0);
  EXPECT_EQ(at("props.json", {"props", 1, "at"}), "[11,11]");
  EXPECT_EQ(*state->selection(), PlanSelection::placement(1));
  state->duplicatePlacement(3);
  EXPECT_EQ(at("props.json", {"props", 4, "scatter", "centre"}), "[90,90]");
  state->duplicateRoute(0);
  state->duplicateRoute(0);
  EXPECT_EQ(at("map.json", {"routes", 1, "id"}), R"("main-3")");
  EXPECT_EQ(at("map.json", {"routes", 1, "name"}), R"("Main 3")");
  EXPECT_EQ(*state->active(), 1);
}

TEST_F(PlanEditTest, DescribesWhatIsUnderThePointer) {
  struct Case {
    PlanSelection selection;
    std::optional<std::string> line;
  } cases[] = {
      {PlanSelection::routePoint(0, 2), "Point 3 of 5: drag to move, Delete to remove"},
      {PlanSelection::region(0), "Marsh \u00B7 Forest: drag the middle to move it, the edge to resize it"},
      {PlanSelection::village(0),
       "Ashby \u00B7 market village: drag the middle to move it, the edge to resize it"},
      {PlanSelection::placement(0), "oak: drag to move, Alt-drag to turn"},
      {PlanSelection::placement(1), "pine along main: select it to drag its ends"},
      {PlanSelection::placement(2), "fair \u00D730: drag the middle to move, the edge to resize"},
      {PlanSelection::zone(0), "Zone 1: sky \u00B7 select it to drag its ends"},
      {PlanSelection::route(1), "other: click to work on this route"},
      {PlanSelection::region(5), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(state->describe(c.selection), c.line);
  state->select(PlanSelection::forkPoint(1, 0, 0));
  EXPECT_EQ(state->describe(PlanSelection::route(1)), "other: click the road to add a point");

  state->addHill({0, 0});
  EXPECT_EQ(state->describe(PlanSelection::hill(0)), "Hill + 60 m: drag its top to move it");
}

TEST_F(PlanEditTest, NothingIsWrittenToABuiltInMap) {
  auto builtIn = MapProject::make(MapProject::Source::builtIn("pack"),
                                  {{"map.json", share(std::string(plan))}}, environment());
  auto view = PlanState::of(builtIn);
  view->addRegion({1, 1});
  view->deleteRoute(0);
  view->insertRoutePoint(0, 0, {1, 1});
  EXPECT_FALSE(builtIn->undo.canUndo());
  EXPECT_EQ(*view->selection(), PlanSelection::routePoint(0, 1));
  EXPECT_EQ(view->describe(PlanSelection::region(0)), "Marsh \u00B7 Forest");
}

}  // namespace
}  // namespace tavik
