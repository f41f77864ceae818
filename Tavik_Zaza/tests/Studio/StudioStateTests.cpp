#include "StudioTestSupport.h"
#include "Tavik_Zaza/Studio/StudioFocus.h"
#include "Tavik_Zaza/Studio/WorkspaceMode.h"

namespace tavik {
namespace {

TEST(WorkspaceModes, RawValuesMatchExactly) {
  const std::pair<std::string, std::optional<WorkspaceMode>> cases[] = {
      {"plan", WorkspaceMode::plan},
      {"street", WorkspaceMode::street},
      {"look", WorkspaceMode::look},
      {"check", WorkspaceMode::check},
      {"ride", WorkspaceMode::ride},
      {"Plan", std::nullopt},
      {"", std::nullopt},
      {"CHECK", std::nullopt},
      {"ride ", std::nullopt},
  };
  for (const auto& [text, mode] : cases) EXPECT_EQ(WorkspaceModes::fromRaw(text), mode) << text;
  EXPECT_EQ(WorkspaceModes::help(WorkspaceMode::plan),
            "Plan (Ctrl+1): The map from above: routes, their profiles, the country, and where things go");
  EXPECT_EQ(WorkspaceModes::help(WorkspaceMode::ride),
            "Ride & Race (Ctrl+5): Test rides, private races, signing and sharing");
}

TEST(StudioFocus, ComparesEveryFieldAndNamesItsFile) {
  StudioFocus a{{{1, 2}}, "main", 0.5, 90, std::nullopt};
  auto b = a;
  EXPECT_EQ(a, b);
  b.heading = 91;
  EXPECT_NE(a, b);
  EXPECT_EQ(StudioFocus{}, StudioFocus{});
  EXPECT_EQ((StudioFocus{.path = "models/hut.obj#groups[2]"}).file(), "models/hut.obj");
  EXPECT_EQ((StudioFocus{.path = "theme.json"}).file(), "theme.json");
  EXPECT_EQ(StudioFocus{}.file(), std::nullopt);
}

TEST(StudioNotice, SameTextIsStillANewNotice) {
  auto a = StudioNotice::make("Saved.");
  auto b = StudioNotice::make("Saved.");
  EXPECT_NE(a, b);
  EXPECT_EQ(a, a);
}

using Opening = StudioTest;

TEST_F(Opening, LoadsThenShowsTheMapAndRecordsItAsRecent) {
  auto entry = own("hill", "Hill Loop");
  studio->open(entry, WorkspaceMode::check);
  EXPECT_EQ(studio->opening->value(), entry);
  EXPECT_EQ(*studio->selection, entry.id());
  EXPECT_EQ(studio->project->get(), nullptr);
  EXPECT_EQ(*studio->mode, WorkspaceMode::plan);
  settle();
  ASSERT_NE(studio->project->get(), nullptr);
  EXPECT_EQ((*studio->project)->name(), "Hill Loop");
  EXPECT_EQ(*studio->mode, WorkspaceMode::check);
  EXPECT_FALSE(*studio->opening);
  ASSERT_FALSE(library->recent->empty());
  EXPECT_EQ(library->recent->front().id(), entry.id());
}

TEST_F(Opening, ACachedMapSwitchesAtOnce) {
  auto a = own("a", "Alpha");
  auto b = own("b", "Beta");
  auto first = openNow(a);
  openNow(b);
  int openingChanges = 0;
  auto watch = studio->opening.observe([&](const auto&) { ++openingChanges; });
  studio->open(a);
  EXPECT_EQ(studio->project->get(), first.get());
  EXPECT_EQ(openingChanges, 0);
  EXPECT_EQ(library->recent->front().id(), a.id());
}

TEST_F(Opening, OnlyTheLastOpenedMapIsShown) {
  auto a = own("a", "Alpha");
  auto b = own("b", "Beta");
  studio->open(a);
  studio->open(b);
  settle();
  ASSERT_NE(studio->project->get(), nullptr);
  EXPECT_EQ((*studio->project)->name(), "Beta");
  EXPECT_EQ(*studio->selection, b.id());
}

TEST_F(Opening, ACachedMapOpenedWhileAnotherLoadsStaysShown) {
  auto a = own("a", "Alpha");
  auto b = own("b", "Beta");
  openNow(b);
  int waited = 0;
  studio->open(a);  // not cached: loads
  studio->waitUntilOpen([&] { ++waited; });
  studio->open(b);  // cached: shown at once
  EXPECT_FALSE(*studio->opening);
  EXPECT_EQ(waited, 1);
  settle();
  EXPECT_EQ((*studio->project)->name(), "Beta");
  EXPECT_EQ(*studio->selection, b.id());
}

TEST_F(Opening, AFailedOpenLeavesNothingOpen) {
  auto good = own("good", "Good");
  openNow(good);
  auto bad = own("bad", "Bad");
  writeText(mapsRoot() / "bad" / "map.json", std::string(70 * 1024 * 1024, ' '));
  studio->open(bad);
  settle();
  EXPECT_EQ(studio->project->get(), nullptr);
  EXPECT_EQ(*studio->selection, std::nullopt);
  EXPECT_FALSE(*studio->opening);
  EXPECT_TRUE(error().starts_with("\u201CBad\u201D couldn't be opened: ")) << error();
}

TEST_F(Opening, WaitingForTheOpenRunsOnceItEnds) {
  int calls = 0;
  studio->waitUntilOpen([&] { ++calls; });
  EXPECT_EQ(calls, 1);
  studio->open(own("a", "Alpha"));
  studio->waitUntilOpen([&] { ++calls; });
  studio->waitUntilOpen([&] { ++calls; }).cancel();
  EXPECT_EQ(calls, 1);
  settle();
  EXPECT_EQ(calls, 2);
}

TEST_F(Opening, AnotherMapClearsWhatBelongedToTheOldOne) {
  auto a = own("a", "Alpha");
  auto b = own("b", "Beta");
  openNow(a);
  auto fill = [&](const char* route) {
    studio->selectedPlacement.set(3);
    studio->focus.set(StudioFocus{.path = "theme.json"});
    studio->modelToPlace.set("hut");
    studio->routeID.set(route);
  };
  fill("main");
  studio->open(a);  // the same map: nothing cleared
  EXPECT_EQ(*studio->selectedPlacement, 3);
  EXPECT_TRUE(*studio->focus);
  openNow(b);
  EXPECT_EQ(*studio->selectedPlacement, std::nullopt);
  EXPECT_EQ(*studio->focus, std::nullopt);
  EXPECT_EQ(*studio->modelToPlace, std::nullopt);
  fill("main");
  studio->open(a);  // checked, and it has a route "main"
  EXPECT_EQ(*studio->routeID, "main");
  EXPECT_EQ(*studio->selectedPlacement, std::nullopt);
  fill("gone");
  studio->open(b);
  EXPECT_EQ(*studio->routeID, std::nullopt);
  // A map whose first check has not finished loses the shared route.
  auto c = own("c", "Gamma");
  studio->routeID.set("main");
  studio->open(c);
  settle();
  EXPECT_EQ(*studio->routeID, std::nullopt);
}

TEST_F(Opening, FilesFoldersAndTracksTakeTheirOwnRoads) {
  auto example = this->example("coast.tavikwad", "Coast");
  fs::copy_file(example.location, root / "UPPER.TAVIKWAD");
  studio->openFile(root / "UPPER.TAVIKWAD");
  EXPECT_EQ(studio->opening->value().kind, Library::Entry::Kind::opened);
  settle();
  EXPECT_EQ((*studio->project)->name(), "Coast");

  writeText(root / "ride.GPX", "<gpx/>");
  studio->openFile(root / "ride.GPX");
  EXPECT_TRUE(*studio->showingNewFromGPX);
  EXPECT_EQ(*studio->pendingGPX, root / "ride.GPX");
  EXPECT_EQ((*studio->project)->name(), "Coast");  // the open map stays

  addMap(root / "any name", "Elsewhere");
  studio->openFile(root / "any name");
  settle();
  EXPECT_EQ((*studio->project)->name(), "Elsewhere");

  const std::pair<fs::path, std::string> refused[] = {
      {root / "examples",
       "\u201C"
       "examples\u201D isn't a map's folder: a map's folder has a map.json at its top."},
      {root / "examples/",
       "\u201C"
       "examples\u201D isn't a map's folder: a map's folder has a map.json at its top."},
      {root / "notes.txt",
       "Tavik Zaza opens map files (.tavikwad), map folders and GPX tracks (.gpx). \u201Cnotes.txt\u201D "
       "isn't one "
       "of those."},
  };
  writeText(root / "notes.txt", "hello");
  for (const auto& [url, sentence] : refused) {
    studio->openError.set(std::nullopt);
    studio->openFile(url);
    EXPECT_EQ(error(), sentence) << url;
  }
  studio->openError.set(std::nullopt);
  studio->openFile(root / "missing");
  EXPECT_TRUE(error().ends_with("\u201Cmissing\u201D isn't one of those.")) << error();
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

TEST_F(Opening, ANewMapOpensInPlanOrSaysWhereItWasMade) {
  studio->mode.set(WorkspaceMode::ride);
  addMap(mapsRoot() / "fresh", "Fresh");
  studio->openNewMap(mapsRoot() / "fresh");
  settle();
  ASSERT_NE(studio->project->get(), nullptr);
  EXPECT_EQ((*studio->project)->name(), "Fresh");
  EXPECT_EQ(*studio->mode, WorkspaceMode::plan);
  studio->openNewMap(root / "elsewhere");
  EXPECT_EQ(error(),
            "The new map was made in " + (root / "elsewhere").string() + ", but it couldn't be opened.");
}

}  // namespace
}  // namespace tavik
