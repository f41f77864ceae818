#include "StudioTestSupport.h"

namespace tavik {
namespace {

struct LaunchFlags : StudioTest {
  std::unique_ptr<UserDefaults> flags;
  bool done = false;

  void apply(const std::vector<std::string>& arguments) {
    flags = std::make_unique<UserDefaults>(root / "flags" / UserDefaults::fileName, arguments);
    done = false;
    studio->applyLaunchFlags(*flags, [this] { done = true; });
    settle();
    if (*studio->project) settle(*studio->project);
  }
};

TEST_F(LaunchFlags, AnExampleOpensInTheCheckWorkspace) {
  example("coast-ride.tavikwad", "Coast Ride");
  studio->mode.set(WorkspaceMode::look);
  apply({"-zaza-open", "example:coast-ride", "-zaza-mode", "check"});
  EXPECT_TRUE(done);
  ASSERT_NE(studio->project->get(), nullptr);
  EXPECT_EQ((*studio->project)->name(), "Coast Ride");
  EXPECT_EQ(*studio->mode, WorkspaceMode::check);
}

TEST_F(LaunchFlags, PathsOpenOwnMapsFilesAndTracks) {
  own("hill", "Hill Loop");
  apply({"-zaza-open", "hill"});
  ASSERT_NE(studio->project->get(), nullptr);
  EXPECT_EQ(studio->openEntry()->kind, Library::Entry::Kind::mine);

  writeText(root / "track.gpx", "<gpx/>");
  apply({"-zaza-open", (root / "track.gpx").string()});
  EXPECT_TRUE(*studio->showingNewFromGPX);
  EXPECT_EQ(*studio->pendingGPX, root / "track.gpx");

  apply({"-zaza-open", (root / "nothing.txt").string()});
  EXPECT_TRUE(error().ends_with("isn't one of those.")) << error();
}

TEST_F(LaunchFlags, NamesThatMatchNothingAreIgnored) {
  apply({"-zaza-open", "builtin:nowhere", "-zaza-mode", "Check", "-zaza-sheet", "Open"});
  EXPECT_TRUE(done);
  EXPECT_EQ(studio->project->get(), nullptr);
  EXPECT_EQ(*studio->mode, WorkspaceMode::plan);
  EXPECT_FALSE(*studio->showingOpenPanel);
  EXPECT_EQ(*studio->openError, std::nullopt);
}

TEST_F(LaunchFlags, SheetsNoticeRouteAndRename) {
  const std::pair<std::string, Observable<bool> Studio::*> sheets[] = {
      {"new", &Studio::showingNewMap},
      {"gpx", &Studio::showingNewFromGPX},
      {"settings", &Studio::showingSettings},
      {"open", &Studio::showingOpenPanel},
  };
  for (const auto& [word, flag] : sheets) {
    makeStudio();
    apply({"-zaza-sheet", word});
    EXPECT_TRUE(*((*studio).*flag)) << word;
    EXPECT_EQ(*studio->pendingGPX, std::nullopt);
  }

  auto hill = own("hill", "Hill Loop");
  makeStudio();
  apply({"-zaza-open", "hill", "-zaza-route", "main", "-zaza-notice", "Hello there", "-zaza-rename", "true"});
  EXPECT_EQ(*studio->routeID, "main");
  ASSERT_TRUE(*studio->notice);
  EXPECT_EQ((*studio->notice)->text, "Hello there");
  EXPECT_TRUE((*studio->notice)->undo);
  EXPECT_TRUE((*studio->notice)->sticky);
  EXPECT_EQ(*studio->renaming, hill);
}

TEST_F(LaunchFlags, ValuesThatReadAsNumbersAreStillTexts) {
  own("2024", "Year Loop");
  apply({"-zaza-open", "2024", "-zaza-route", "7", "-zaza-notice", "42"});
  ASSERT_NE(studio->project->get(), nullptr);
  EXPECT_EQ((*studio->project)->name(), "Year Loop");
  EXPECT_EQ(*studio->routeID, "7");
  EXPECT_EQ(noticeText(), "42");
}

TEST_F(LaunchFlags, RenameWithoutASelectionDoesNothing) {
  apply({"-zaza-rename", "true"});
  EXPECT_EQ(*studio->renaming, std::nullopt);
}

}  // namespace
}  // namespace tavik
