#include <gtest/gtest.h>

#include <cmath>

#include "Tavik_Zaza/Plan/PlanState.h"
#include "Tavik_Zaza/tests/Project/ProjectTestSupport.h"

namespace tavik {
namespace {

// Two routes; the second has a fork.
const char* twoRoutes =
    R"({"format":2,"id":"hill-loop","name":"Hill Loop","version":1,"author":{"name":"Ann"},
  "world":{"box":{"origin":[0,0],"size":10000}},
  "routes":[{"id":"main","name":"Main","points":[[1000,1000],[2000,1000],[2000,2000],[1000,2000]],
             "legs":[{"length":1000,"grade":0},{"length":1000,"grade":5},{"length":2000,"grade":-2.5}]},
            {"id":"other","points":[[0,0],[500,0],[500,500]],
             "forks":[{"start":0.1,"end":0.3,"points":[[300,100]],"legs":[{"length":50,"grade":1}]}]}]})";

struct PlanStateTest : ProjectTest {
  void SetUp() override {
    ProjectTest::SetUp();
    PlanState::clearCache();
  }
  void TearDown() override {
    PlanState::clearCache();
    ProjectTest::TearDown();
  }
  std::shared_ptr<MapProject> mapProject(const std::string& map, FileSet more = {}) {
    more["map.json"] = share(map);
    return project(more);
  }
};

TEST_F(PlanStateTest, KeepsTheThreeStatesMadeLast) {
  std::vector<std::shared_ptr<MapProject>> projects;
  for (int i = 0; i < 4; ++i) projects.push_back(mapProject(twoRoutes));
  EXPECT_EQ(PlanState::cachedState(*projects[0]), nullptr);
  auto first = PlanState::of(projects[0]);
  PlanState::of(projects[1]);
  PlanState::of(projects[2]);
  EXPECT_EQ(PlanState::of(projects[0]), first);  // a lookup does not renew its place
  PlanState::of(projects[3]);
  EXPECT_EQ(PlanState::cachedState(*projects[0]), nullptr);
  EXPECT_NE(PlanState::cachedState(*projects[1]), nullptr);
}

TEST_F(PlanStateTest, WritesThroughTheProjectAndReloadsOnlyChangedBytes) {
  auto p = mapProject(twoRoutes);
  auto state = PlanState::of(p);
  EXPECT_EQ(state->doc->routes.size(), 2u);
  EXPECT_EQ(*state->fitSerial, 1);
  int docs = 0;
  auto watch = state->doc.observe([&](const PlanDoc&) { ++docs; });
  JSONValue map = *state->map;
  PlanJSON::set(map, {"routes", 0, "name"}, JSONValue::string("Renamed"));
  state->write({{"map.json", map}}, "Rename Route");
  EXPECT_EQ(docs, 1);
  EXPECT_EQ(state->doc->routes[0].name, "Renamed");
  EXPECT_EQ(text(p->data("map.json")), std::string(asText(map.prettyData())));
  EXPECT_EQ(p->undo.undoActionName(), "Rename Route");
  state->reload(false);
  EXPECT_EQ(docs, 1);  // the bytes it wrote are the bytes it has seen
  state->reload(true);
  EXPECT_EQ(docs, 2);

  p->undo.undo();
  state->reload(false);
  EXPECT_EQ(state->doc->routes[0].name, "Main");
  EXPECT_EQ(*state->fitSerial, 1);  // only the first read fits the map
}

TEST_F(PlanStateTest, ReadsBrokenFilesAsAbsent) {
  auto p = mapProject("not json", {{"props.json", share("{broken")}});
  auto state = PlanState::of(p);
  EXPECT_EQ(state->map->canonicalText(), "{}");
  EXPECT_FALSE(*state->props);
  EXPECT_EQ(*state->active(), 0);
  state->changeProps("Place Model", [](JSONValue& v) {
    PlanJSON::append(v, JSONValue::object({{"model", JSONValue::string("base:fir")}}), {"props"});
  });
  EXPECT_EQ(JSONValue::parse(*p->data("props.json")).canonicalText(), R"({"props":[{"model":"base:fir"}]})");
}

TEST_F(PlanStateTest, ABuiltInMapIsNeverWritten) {
  auto p = MapProject::make(MapProject::Source::builtIn("pack"),
                            {{"map.json", share(std::string(twoRoutes))}}, environment());
  auto state = PlanState::of(p);
  auto before = p->data("map.json");
  state->write({{"map.json", JSONValue::object(JSONObject{})}}, "Delete Everything");
  state->setLegs({}, "Change Legs");
  EXPECT_EQ(p->data("map.json"), before);
  EXPECT_EQ(state->doc->routes.size(), 2u);
  EXPECT_FALSE(p->undo.canUndo());
}

TEST_F(PlanStateTest, ALargeMapIsReadInTheBackgroundAndNotWrittenMeanwhile) {
  // Padding in the theme takes the watched files past the read-at-once limit.
  std::string theme = R"({"pad":")" + std::string(300'000, 'x') + R"("})";
  auto p = mapProject(twoRoutes, {{"theme.json", share(theme)}});
  auto state = PlanState::of(p);
  EXPECT_TRUE(*state->loading);
  EXPECT_TRUE(state->doc->routes.empty());
  // An add during the first read would otherwise write a map.json holding only the new thing.
  JSONValue lonely = JSONValue::object({{"routes", JSONValue::array({})}});
  state->write({{"map.json", lonely}}, "Add Route");
  EXPECT_EQ(text(p->data("map.json")), twoRoutes);
  settle(p);
  EXPECT_FALSE(*state->loading);
  EXPECT_EQ(state->doc->routes.size(), 2u);
  EXPECT_TRUE(state->editable());
}

TEST_F(PlanStateTest, AReadOverTakenByANewerOneIsDropped) {
  std::string theme = R"({"pad":")" + std::string(300'000, 'x') + R"("})";
  auto p = mapProject(twoRoutes, {{"theme.json", share(theme)}});
  auto state = PlanState::of(p);
  ASSERT_TRUE(*state->loading);
  p->set({{"theme.json", nullptr}}, "Shrink");
  state->reload(false);  // small now: read at once
  EXPECT_FALSE(*state->loading);
  JSONValue map = *state->map;
  PlanJSON::set(map, {"routes", 0, "name"}, JSONValue::string("Edited"));
  state->write({{"map.json", map}}, "Rename Route");
  settle(p);  // the first, stale read finishes now and must not undo the edit
  EXPECT_EQ(state->doc->routes[0].name, "Edited");
  EXPECT_FALSE(*state->theme);
}

TEST_F(PlanStateTest, ManySceneryPlacementsHideTheSceneryLayerOnFirstRead) {
  auto props = [](int trees) {
    JSONArray list;
    for (int i = 0; i < trees; ++i)
      list.push_back(JSONValue::object({{"model", JSONValue::string("base:pine")}}));
    return share(JSONValue::object({{"props", JSONValue::array(std::move(list))}}).canonicalData());
  };
  auto many = PlanState::of(mapProject(twoRoutes, {{"props.json", props(301)}}));
  EXPECT_FALSE(many->layers->contains(PlanLayer::scenery));
  PlanState::clearCache();
  auto few = PlanState::of(mapProject(twoRoutes, {{"props.json", props(300)}}));
  EXPECT_TRUE(few->layers->contains(PlanLayer::scenery));
}

TEST_F(PlanStateTest, SelectingKeepsTheActiveRouteAndProfileInStep) {
  auto state = PlanState::of(mapProject(twoRoutes));
  state->selectedLeg.set(1);
  state->select(PlanSelection::routePoint(1, 2));
  EXPECT_EQ(*state->active(), 1);
  EXPECT_EQ(*state->selectedLeg, std::nullopt);
  state->select(PlanSelection::forkPoint(1, 0, 0));
  EXPECT_EQ(*state->profileFork, 0);
  EXPECT_EQ(state->legs(), (std::vector<PlanLeg>{{50, 1, std::nullopt, "road"}}));
  int told = 0;
  auto watch = state->observeSelection([&](const auto&) { ++told; });
  state->select(PlanSelection::forkPoint(1, 0, 0));
  EXPECT_EQ(told, 0);

  JSONValue map = *state->map;
  PlanJSON::remove(map, {"routes", 1, "forks", 0}, false);
  state->write({{"map.json", map}}, "Delete Fork");
  EXPECT_EQ(*state->selection(), std::nullopt);
  EXPECT_EQ(*state->profileFork, std::nullopt);

  PlanJSON::remove(map, {"routes", 1}, false);
  state->write({{"map.json", map}}, "Delete Route");
  state->reload(true);  // a read that leaves fewer routes moves the active one to the last
  EXPECT_EQ(*state->active(), 0);
}

TEST_F(PlanStateTest, FindsTheSelectionOfAnIssuePath) {
  PlanDoc doc;
  struct Case {
    std::string path;
    std::optional<PlanSelection> selection;
  } cases[] = {
      {"map.json routes[2].forks[1].legs[3].grade", PlanSelection::fork(2, 1)},
      {"routes[2].legs[0]", PlanSelection::route(2)},
      {"routes[2].points[4]", PlanSelection::routePoint(2, 4)},
      {"routes[1].forks[0].points[2]", PlanSelection::forkPoint(1, 0, 2)},
      {"world.terrain.lakes[4].points[7]", PlanSelection::lakePoint(4, 7)},
      {"world.terrain.coasts[1].points[2]", PlanSelection::coast(1)},
      {"world.regions[3].radius", PlanSelection::region(3)},
      {"world.villages[0]", PlanSelection::village(0)},
      {"props.json props[5].at", PlanSelection::placement(5)},
      {"theme.json zones[2].to", PlanSelection::zone(2)},
      {"routes[x]", std::nullopt},
      {"world.box", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PlanState::selection(c.path, doc), c.selection) << c.path;
  EXPECT_EQ(PlanState::index("legs[", "a.legs[12]"), 12);
  EXPECT_EQ(PlanState::index("legs[", "a.legs[]"), std::nullopt);
  EXPECT_EQ(PlanState::index("legs[", "a.legs[-1]"), std::nullopt);
  EXPECT_EQ(PlanState::index("legs[", "a.legs[99999999999999999999]"), std::nullopt);
}

TEST_F(PlanStateTest, ShowsAPlaceAnotherWorkspaceAsksFor) {
  auto state = PlanState::of(mapProject(twoRoutes));
  state->show({Point2{5, 6}, "other", 0.5, std::nullopt, std::nullopt});
  EXPECT_EQ(*state->active(), 1);
  EXPECT_EQ(*state->lookAt, (PlanState::Look{{5, 6}, 600, 1}));
  state->show({std::nullopt, "main", 0.25, std::nullopt, std::nullopt});
  EXPECT_EQ((*state->lookAt)->span, 800);
  EXPECT_EQ((*state->lookAt)->point, (*state->curves)[0].point(0.25));
  state->show(
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, "map.json routes[1].forks[0].legs[0].grade"});
  EXPECT_EQ(*state->selection(), PlanSelection::fork(1, 0));
  EXPECT_EQ((*state->lookAt)->point, (Point2{300, 100}));
  EXPECT_EQ((*state->lookAt)->span, std::nullopt);
  EXPECT_EQ(*state->profileFork, 0);
  EXPECT_EQ(*state->selectedLeg, 0);
}

TEST_F(PlanStateTest, WritesLegsAndMeasuresThem) {
  JSONValue old =
      JSONValue::parse(R"([{"length":1,"grade":1,"name":"Old","surface":"gravel"},{"kind":"sprint"},{}])");
  JSONValue legs =
      PlanState::legsJSON({{99.5, -0.004, std::nullopt, "road"}, {300, 2.345, "Sprint", "sprint"}}, old);
  EXPECT_EQ(
      legs.canonicalText(),
      R"([{"grade":0,"length":100,"surface":"gravel"},{"grade":2.35,"kind":"sprint","length":300,"name":"Sprint"}])");

  auto state = PlanState::of(mapProject(twoRoutes));
  EXPECT_EQ(state->legsTarget(), std::round(state->activeCurve()->length() / 10) * 10);
  state->setActive(1);
  state->profileFork.set(0);
  EXPECT_EQ(state->legs().size(), 1u);
  state->setLegs({{70, 3, std::nullopt, "road"}}, "Change Fork Legs");
  EXPECT_EQ(state->doc->routes[1].forks[0].legs, (std::vector<PlanLeg>{{70, 3, std::nullopt, "road"}}));
  state->profileFork.set(2);
  EXPECT_EQ(state->legs(), state->doc->routes[1].legs);
}

TEST(LegsMath, StretchesLegsAndClosesTheLoop) {
  auto r =
      LegsMath::ridden({{1000, 0, {}, "road"}, {1000, 5, {}, "road"}, {2000, -2.5, {}, "road"}}, 4000, true);
  EXPECT_EQ(r.lengths, (std::vector<double>{1000, 1000, 2000}));
  EXPECT_EQ(r.grades, (std::vector<double>{0, 5, -2.5}));
  auto open = LegsMath::ridden({{1000, 1, {}, "road"}, {1000, 5, {}, "road"}}, 4000, true);
  EXPECT_EQ(open.lengths, (std::vector<double>{2000, 2000}));
  EXPECT_DOUBLE_EQ(open.grades[0], 1 - (20 + 100) / 2000.0 * 100);
  EXPECT_EQ(LegsMath::spans({{1, 0, {}, "road"}, {3, 0, {}, "road"}}),
            (std::vector<std::pair<double, double>>{{0, 0.25}, {0.25, 1}}));
}

TEST_F(PlanStateTest, MeasuresTheMainRouteAcrossAFork) {
  std::string map = R"({"routes":[{"id":"a","points":[[0,0],[1000,0],[1000,1000],[0,1000]],
    "legs":[{"length":1000,"grade":0},{"length":1000,"grade":5},{"length":2000,"grade":-2.5}],
    "forks":[{"start":0.25,"end":0.5,"points":[]}]}]})";
  auto state = PlanState::of(mapProject(map));
  const double lap = std::round(state->activeCurve()->length() / 10) * 10;
  auto ridden = LegsMath::ridden(state->doc->routes[0].legs, lap, true);
  double expected = 0, p = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    double from = std::max(p, 0.25 * lap), to = std::min(p + ridden.lengths[i], 0.5 * lap);
    if (to > from) expected += (to - from) * ridden.grades[i] / 100;
    p += ridden.lengths[i];
  }
  EXPECT_NEAR(*state->mainRise(0), expected, 1e-9);
  EXPECT_EQ(state->mainRise(1), std::nullopt);
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

TEST_F(PlanStateTest, FollowsAndTellsTheStudio) {
  std::string map = std::string(twoRoutes);
  auto p = mapProject(map, {{"props.json", share(R"({"props":[{"model":"base:oak","at":[1,2]}]})")}});
  auto state = PlanState::of(p);
  auto link = std::make_shared<PlanState::StudioLink>();
  state->studio = link;
  link->routeID.set("elsewhere");
  state->adoptStudio();
  EXPECT_EQ(*link->routeID, "main");  // a route the map lacks becomes the active one

  link->routeID.set("other");
  link->selectedPlacement.set(0);
  link->modelToPlace.set("base:fir");
  link->focus.set(PlanState::Focus{Point2{9, 9}, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
  state->adoptStudio();
  EXPECT_EQ(*state->active(), 1);
  EXPECT_EQ(*state->selection(), PlanSelection::placement(0));
  EXPECT_EQ((*state->lookAt)->point, (Point2{9, 9}));
  EXPECT_EQ(*link->focus, std::nullopt);
  EXPECT_EQ(*state->tool, PlanAdd::thing("base:fir", false, PlanAdd::How::at));
  EXPECT_EQ(*state->note, "Click on the map to place base:fir. Esc to stop.");
  EXPECT_EQ(*link->modelToPlace, "base:fir");

  state->select(PlanSelection::routePoint(0, 1));
  EXPECT_EQ(*link->routeID, "main");
  EXPECT_EQ(*link->selectedPlacement, std::nullopt);
  state->renameRoute(0, "loop");
  EXPECT_EQ(*link->routeID, "loop");
}

}  // namespace
}  // namespace tavik
