#include "Tavik_Zaza/Check/CheckModel.h"

#include <gtest/gtest.h>

#include "../Studio/StudioTestSupport.h"

namespace tavik {
namespace {

struct CheckModelTest : StudioTest {
  CheckModel::Memory memory;
  std::shared_ptr<MapProject> map;

  void SetUp() override {
    StudioTest::SetUp();
    map = openNow(own("hill", "Hill Loop"));
    studio->mode.set(WorkspaceMode::check);
  }
  std::unique_ptr<CheckModel> model(std::shared_ptr<MapProject> of = nullptr) {
    return std::make_unique<CheckModel>(of ? of : map, memory, *defaults);
  }
  // A project that is never checked, over the given source.
  std::shared_ptr<MapProject> unchecked(MapProject::Source source) {
    auto made = MapProject::make(source, {{"map.json", share(mapJSON())}}, environment());
    return made;
  }
  void edit(const std::string& name) {
    map->set({{"map.json", share(mapJSON(name))}}, "Rename");
    loop.advance(MapProject::checkDelay);
    settle(map);
  }
};

TEST_F(CheckModelTest, WithoutAReportThereIsNothingToShowOrAnalyse) {
  auto fresh = unchecked(MapProject::Source::folder(folder));
  auto m = model(fresh);
  EXPECT_FALSE(m->verdict());
  EXPECT_FALSE(m->signatures());
  EXPECT_TRUE(m->analysisKey().ends_with("-true")) << m->analysisKey();
  EXPECT_FALSE(m->analyse());
  EXPECT_FALSE(*m->analysing);
  settle(fresh);
}

TEST_F(CheckModelTest, TheAnalysisRunsInTheBackgroundAndIsCachedByItsKey) {
  auto first = model();
  EXPECT_EQ(first->analysisKey(), std::to_string(*map->revision) + "-false-false");
  EXPECT_FALSE(*first->analysis);
  first->attach(*studio);
  EXPECT_TRUE(*first->analysing);
  EXPECT_FALSE(*first->analysis);  // nothing is made on the main thread
  settle();
  ASSERT_TRUE(*first->analysis);
  EXPECT_FALSE(*first->analysing);
  ASSERT_TRUE(first->verdict());
  ASSERT_TRUE(first->signatures());
  auto made = *first->analysis;
  first.reset();

  // Coming back to the unchanged map finds the analysis at once.
  auto again = model();
  EXPECT_EQ(*again->analysis, made);
  again->attach(*studio);
  EXPECT_FALSE(*again->analysing);
  EXPECT_FALSE(again->analyse());
  EXPECT_EQ(*again->analysis, made);
}

TEST_F(CheckModelTest, ANewerKeyDropsTheOlderResult) {
  auto m = model();
  m->attach(*studio);
  // An edit before the background analysis ends: its result is dropped, and
  // the analysis of the edited map follows once its check is done.
  map->set({{"notes.txt", share(toBytes("one"))}}, "Edit Notes");
  EXPECT_TRUE(*map->checking);
  background.drain();
  loop.run();
  EXPECT_FALSE(*m->analysis);
  EXPECT_TRUE(*m->analysing);
  loop.advance(MapProject::checkDelay);
  settle(map);
  ASSERT_TRUE(*m->analysis);
  EXPECT_FALSE(*m->analysing);
  EXPECT_EQ(memory.cache.at(map->id().uuidString()).key, m->analysisKey());
  EXPECT_TRUE(m->analysisKey().ends_with("-false-false"));

  // A cancelled call stores nothing and leaves `analysing` on.
  memory.cache.clear();
  auto other = model();
  auto handle = other->analyse();
  ASSERT_TRUE(handle);
  handle.cancel();
  settle();
  EXPECT_FALSE(*other->analysis);
  EXPECT_TRUE(*other->analysing);
  EXPECT_TRUE(memory.cache.empty());
}

TEST_F(CheckModelTest, TheFirstTabFollowsTheSourceUnlessOneWasRemembered) {
  EXPECT_EQ(*model()->tab, CheckTab::overview);
  EXPECT_EQ(*model(unchecked(MapProject::Source::file(root / "x.tavikwad")))->tab, CheckTab::review);
  EXPECT_EQ(*model(unchecked(MapProject::Source::builtIn("pack")))->tab, CheckTab::overview);

  auto m = model();
  m->attach(*studio);
  m->tab.set(CheckTab::budgets);
  m.reset();
  EXPECT_EQ(*model()->tab, CheckTab::budgets);
  auto other = unchecked(MapProject::Source::folder(root / "other"));
  EXPECT_EQ(*model(other)->tab, CheckTab::overview);  // another project keeps its own
  settle();
}

TEST_F(CheckModelTest, LaunchFlagsActOnTheFirstModelOnly) {
  UserDefaults flags(root / "flags.json", {"-zaza-check-tab", "files", "-zaza-check-file", "routes/a.json",
                                           "-zaza-check-problems", "true", "-zaza-check-scroll", "text"});
  memory.lastTab[map->id().uuidString()] = CheckTab::budgets;
  CheckModel first(map, memory, flags);
  EXPECT_EQ(*first.tab, CheckTab::files);  // the flag wins over the remembered tab
  EXPECT_EQ(*first.selectedFile, "routes/a.json");
  EXPECT_TRUE(*first.problemsOnly);
  EXPECT_EQ(*first.reviewPart, ReviewPart::text);
  CheckModel second(map, memory, flags);
  EXPECT_EQ(*second.tab, CheckTab::budgets);
  EXPECT_FALSE(*second.selectedFile);
  EXPECT_FALSE(*second.problemsOnly);

  CheckModel::Memory fresh;
  UserDefaults odd(root / "odd.json", {"-zaza-check-tab", "Files", "-zaza-check-scroll", "models"});
  CheckModel ignored(map, fresh, odd);
  EXPECT_EQ(*ignored.tab, CheckTab::overview);
  EXPECT_FALSE(*ignored.reviewPart);
}

TEST_F(CheckModelTest, TabTitlesCountTheIssues) {
  auto m = model();
  auto report = std::make_shared<MapReport>(**map->report);
  report->issues.clear();
  map->report.publish(report);
  EXPECT_EQ(m->tabTitle(CheckTab::issues), "Issues");
  report = std::make_shared<MapReport>(**map->report);
  report->issues = {MapIssue::error("a", "x"), MapIssue::error("b", "x"), MapIssue::warning("c", "x"),
                    MapIssue::warning("d", "x"), MapIssue::warning("e", "x")};
  map->report.publish(report);
  EXPECT_EQ(m->tabTitle(CheckTab::issues), "Issues (5)");
  std::vector<std::string> titles;
  for (auto tab : CheckTabs::all) titles.push_back(m->tabTitle(tab));
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Overview", "Review", "Issues (5)", "Budgets", "Files", "Details"}));
}

TEST_F(CheckModelTest, FocusRequestsWithAFileSelectIt) {
  auto m = model();
  StudioFocus toFile;
  toFile.path = "map.json#routes[0].name";
  studio->focus.set(toFile);
  m->takeFocus();  // no studio yet: nothing happens
  EXPECT_TRUE(*studio->focus);

  m->attach(*studio);  // taken when the workspace comes on screen
  EXPECT_EQ(*m->selectedFile, "map.json");
  EXPECT_EQ(*m->tab, CheckTab::files);
  EXPECT_FALSE(*studio->focus);

  m->tab.set(CheckTab::overview);
  StudioFocus missing;
  missing.path = "#gone.png#x";
  studio->focus.set(missing);  // sent while Check is on screen
  EXPECT_EQ(*m->tab, CheckTab::overview);
  EXPECT_FALSE(*studio->focus);

  StudioFocus pathless;
  pathless.route = "main";
  studio->focus.set(pathless);
  EXPECT_EQ(*studio->focus, pathless);

  studio->focus.set(std::nullopt);
  studio->mode.set(WorkspaceMode::plan);
  studio->focus.set(toFile);  // not for Check while another mode is shown
  EXPECT_EQ(*studio->focus, toFile);
  settle();
}

TEST_F(CheckModelTest, VerdictLinesLeadToTheirTab) {
  auto m = model();
  ReviewVerdict::Line none{"No tab", "info", std::nullopt, std::nullopt};
  m->show(none);
  EXPECT_EQ(*m->tab, CheckTab::overview);
  EXPECT_EQ(CheckModel::lineHelp(none), "");
  ReviewVerdict::Line text{"Names", "text", CheckTab::review, ReviewPart::text};
  m->show(text);
  EXPECT_EQ(*m->tab, CheckTab::review);
  EXPECT_TRUE(*m->problemsOnly);
  EXPECT_EQ(*m->reviewPart, ReviewPart::text);
  ReviewVerdict::Line issues{"2 errors", "error", CheckTab::issues, std::nullopt};
  m->show(issues);
  EXPECT_EQ(*m->tab, CheckTab::issues);
  EXPECT_FALSE(*m->reviewPart);
  EXPECT_EQ(CheckModel::lineHelp(issues), "Go to Issues");
}

TEST_F(CheckModelTest, DetailsAreTidiedAndWrittenAsOneUndoStep) {
  auto m = model();
  EXPECT_EQ(m->setDetail(MapDetails::Field::blurb, "  Up and over.\n"), "Up and over.");
  EXPECT_EQ(map->undo.undoMenuItemTitle(), "Undo Change Blurb");
  EXPECT_EQ(MapDetails::read(MapDetails::Field::blurb, *map->json("map.json")), "Up and over.");
  EXPECT_FALSE(m->setDetail(MapDetails::Field::blurb, "Up and over."));  // already so
  EXPECT_EQ(m->setDetail(MapDetails::Field::license, "CC0-1.0"), "CC0-1.0");
  EXPECT_EQ(map->undo.undoMenuItemTitle(), "Undo Change Licence");

  auto builtIn = unchecked(MapProject::Source::builtIn("pack"));
  EXPECT_FALSE(model(builtIn)->setDetail(MapDetails::Field::blurb, "New"));
  EXPECT_FALSE(builtIn->undo.canUndo());
  settle(map);
}

TEST_F(CheckModelTest, ReviewMarksBelongToOneContentOfTheMap) {
  auto m = model();
  ASSERT_TRUE(map->checkedID());
  EXPECT_EQ(m->seenKey(CheckModel::Mark::pictures), "check.seen.pictures." + *map->checkedID());
  EXPECT_FALSE(m->seen(CheckModel::Mark::ridden));
  m->setSeen(CheckModel::Mark::ridden, true);
  EXPECT_EQ(*m->seenTick, 1);
  EXPECT_TRUE(m->seen(CheckModel::Mark::ridden));
  EXPECT_FALSE(m->seen(CheckModel::Mark::models));
  edit("Hill Loop Two");
  EXPECT_FALSE(m->seen(CheckModel::Mark::ridden));

  auto report = std::make_shared<MapReport>(**map->report);
  report->contentHash.reset();
  map->report.publish(report);
  EXPECT_EQ(m->seenKey(CheckModel::Mark::models), "check.seen.models.");
}

TEST_F(CheckModelTest, TargetsLeadToTheirWorkspace) {
  auto m = model();
  studio->selectedPlacement.set(4);
  StudioFocus onRoute;
  onRoute.route = "main";
  onRoute.lap = 0.5;

  m->go(IssueTarget::plan(onRoute));  // no studio: nothing
  EXPECT_EQ(*studio->mode, WorkspaceMode::check);

  m->attach(*studio);
  m->go(IssueTarget::plan(onRoute));
  EXPECT_EQ(*studio->mode, WorkspaceMode::plan);
  EXPECT_EQ(*studio->selectedPlacement, 4);  // no placement leaves the selection
  EXPECT_EQ(*studio->routeID, "main");
  EXPECT_EQ(*studio->focus, onRoute);
  m->go(IssueTarget::plan({}, 2));
  EXPECT_EQ(*studio->selectedPlacement, 2);

  studio->routeID.set(std::nullopt);
  m->go(IssueTarget::look(onRoute));
  EXPECT_EQ(*studio->mode, WorkspaceMode::look);
  EXPECT_FALSE(*studio->routeID);
  m->go(IssueTarget::street(onRoute));
  EXPECT_EQ(*studio->mode, WorkspaceMode::street);
  EXPECT_EQ(*studio->routeID, "main");

  m->go(IssueTarget::ride());
  EXPECT_EQ(*studio->mode, WorkspaceMode::ride);
  EXPECT_EQ((*studio->focus)->path, "signatures.json");

  m->go(IssueTarget::files("props.json"));
  EXPECT_EQ(*m->tab, CheckTab::files);
  EXPECT_EQ(*m->selectedFile, "props.json");
  m->go(IssueTarget::details());
  EXPECT_EQ(*m->tab, CheckTab::details);
  m->go(IssueTarget::none());
  EXPECT_EQ(*m->tab, CheckTab::details);
  settle();
}

}  // namespace
}  // namespace tavik
