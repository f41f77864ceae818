#include "StudioTestSupport.h"

namespace tavik {
namespace {

using Commands = StudioTest;

TEST_F(Commands, CloseSavesUnsavedChangesAndTellsAFailure) {
  auto map = openNow(own("hill", "Hill Loop"));
  map->set({{"notes.txt", share(toBytes("x"))}}, "Edit");
  *hook = [](const std::string&, std::size_t) { throw std::runtime_error("disk full"); };
  studio->close();
  EXPECT_EQ(studio->project->get(), nullptr);
  EXPECT_EQ(*studio->selection, std::nullopt);
  EXPECT_EQ(lostSaves, (std::vector<std::string>{"Hill Loop: disk full"}));
}

TEST_F(Commands, SaveOpenMapsGoesOnPastAFailure) {
  auto a = openNow(own("a", "Alpha"));
  auto b = openNow(own("b", "Beta"));
  a->set({{"notes.txt", share(toBytes("a"))}}, "Edit");
  b->set({{"notes.txt", share(toBytes("b"))}}, "Edit");
  // The maps are saved in the order of their entries: Alpha's fails.
  *hook = [failed = false](const std::string&, std::size_t) mutable {
    if (!failed) {
      failed = true;
      throw std::runtime_error("read-only disk");
    }
  };
  studio->saveOpenMaps();
  EXPECT_EQ(lostSaves, (std::vector<std::string>{"Alpha: read-only disk"}));
  EXPECT_EQ(readText(mapsRoot() / "b" / "notes.txt"), "b");
}

TEST_F(Commands, AFailedSaveBecomesTheErrorSentence) {
  auto map = openNow(own("hill", "Hill Loop"));
  map->set({{"notes.txt", share(toBytes("x"))}}, "Edit");
  *hook = [](const std::string&, std::size_t) { throw std::runtime_error("disk full"); };
  studio->save();
  EXPECT_EQ(error(), "\u201CHill Loop\u201D couldn't be saved: disk full");
}

TEST_F(Commands, ReloadCountsTheFilesTakenIn) {
  auto map = openNow(own("hill", "Hill Loop"));
  studio->reloadFromDisk();
  settle(map);
  EXPECT_EQ(noticeText(), "Nothing changed on disk.");
  EXPECT_FALSE((*studio->notice)->undo);
  writeText(mapsRoot() / "hill" / "map.json", std::string(asText(mapJSON("Hill Loop 2"))));
  studio->reloadFromDisk();
  settle(map);
  EXPECT_EQ(noticeText(), "Took in 1 changed file from disk.");
  EXPECT_TRUE((*studio->notice)->undo);
  writeText(mapsRoot() / "hill" / "map.json", std::string(asText(mapJSON("Hill Loop 3"))));
  writeText(mapsRoot() / "hill" / "theme.json", "{}");
  writeText(mapsRoot() / "hill" / "props.json", "{}");
  studio->reloadFromDisk();
  settle(map);
  EXPECT_EQ(noticeText(), "Took in 3 changed files from disk.");
}

TEST_F(Commands, EditACopyMakesTheOpenMapOneOfYours) {
  auto coast = example("coast.tavikwad", "Coast");
  auto map = openNow(coast);
  studio->editCopy();
  EXPECT_EQ(studio->project->get(), map.get());
  EXPECT_TRUE(map->source->isFolder());
  ASSERT_TRUE(*studio->selection);
  EXPECT_TRUE(studio->selection->value().starts_with("mine:"));
  EXPECT_EQ(noticeText(),
            "\u201C"
            "Coast\u201D is now one of your maps: your changes save in My Zaza.");
}

TEST_F(Commands, DuplicateOffersUndoOnlyForEditableMaps) {
  auto hill = own("hill", "Hill Loop");
  studio->duplicate(hill);
  settle();
  EXPECT_EQ(noticeText(), "Made \u201C" + studio->openEntry()->name + "\u201D.");
  EXPECT_TRUE((*studio->notice)->undo);
  EXPECT_EQ(library->mine->size(), 2u);
  EXPECT_EQ(*studio->selection, studio->openEntry()->id());
  EXPECT_NE(*studio->selection, hill.id());

  auto coast = example("coast.tavikwad", "Coast");
  studio->duplicate(coast);  // not open: a new own map
  settle();
  EXPECT_EQ(noticeText(), "Made \u201C" + studio->openEntry()->name + "\u201D.");
  EXPECT_FALSE((*studio->notice)->undo);
  EXPECT_EQ(library->mine->size(), 3u);

  openNow(coast);
  studio->duplicate(coast);  // open: Edit a Copy of the open project
  EXPECT_TRUE(noticeText().ends_with("is now one of your maps: your changes save in My Zaza."));
}

TEST_F(Commands, RenameFollowsTheSelectionAndReportsTheBareError) {
  auto hill = own("hill", "Hill Loop");
  openNow(hill);
  studio->rename(hill, "Valley Loop");
  auto renamed = studio->openEntry();
  ASSERT_TRUE(renamed);
  EXPECT_EQ(renamed->name, "Valley Loop");
  std::string expected;
  try {
    library->rename(*renamed, "x");
  } catch (const std::exception& failure) {
    expected = failure.what();
  }
  studio->rename(*renamed, "x");
  EXPECT_EQ(error(), expected);
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(*studio->selection, renamed->id());
}

TEST_F(Commands, TrashClosesTheOpenMapAndUndoBringsItBack) {
  auto hill = own("hill", "Hill Loop");
  auto map = openNow(hill);
  map->set({{"notes.txt", share(toBytes("kept"))}}, "Edit");
  studio->moveToTrash(hill);
  EXPECT_EQ(studio->project->get(), nullptr);
  EXPECT_EQ(noticeText(), "Moved \u201CHill Loop\u201D to the Trash.");
  EXPECT_TRUE((*studio->notice)->undo);
  EXPECT_TRUE(library->mine->empty());
  auto* target = studio->undoTarget();
  ASSERT_EQ(target, &library->undo);
  target->undo();
  EXPECT_EQ(readText(mapsRoot() / "hill" / "notes.txt"), "kept");
}

TEST_F(Commands, RemoveFromListClosesTheMapSilently) {
  addMap(root / "far", "Far Away");
  studio->openFile(root / "far");
  settle();
  auto entry = *studio->openEntry();
  studio->removeFromList(entry);
  EXPECT_EQ(studio->project->get(), nullptr);
  EXPECT_TRUE(library->opened->empty());
  EXPECT_EQ(*studio->notice, std::nullopt);
  EXPECT_EQ(*studio->openError, std::nullopt);
}

TEST_F(Commands, UndoGoesToWhicheverChangedLast) {
  auto map = openNow(own("hill", "Hill Loop"));
  EXPECT_EQ(studio->undoTarget(), nullptr);
  map->set({{"notes.txt", share(toBytes("1"))}}, "Edit");
  loop.run();
  EXPECT_EQ(studio->undoTarget(), &map->undo);
  clock.advance(seconds(1));
  studio->duplicate(own("other", "Other"));
  settle();
  map = *studio->project;
  // The copy is open now with no change of its own: the duplicate is the
  // latest change, and it is the library's.
  EXPECT_EQ(studio->undoTarget(), &library->undo);
  clock.advance(seconds(1));
  map->set({{"notes.txt", share(toBytes("2"))}}, "Edit");
  loop.run();
  EXPECT_EQ(studio->undoTarget(), &map->undo);
  EXPECT_EQ(studio->redoTarget(), nullptr);
  map->undo.undo();
  EXPECT_EQ(studio->redoTarget(), &map->undo);
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

TEST_F(Commands, ByDefaultALostSaveIsPrintedWithTheMapsName) {
  makeStudio();
  studio->lostSave = Studio(*library).lostSave;
  auto map = openNow(own("hill", "Hill Loop"));
  map->set({{"notes.txt", share(toBytes("x"))}}, "Edit");
  *hook = [](const std::string&, std::size_t) { throw std::runtime_error("disk full"); };
  testing::internal::CaptureStderr();
  studio->close();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Tavik Zaza: \u201CHill Loop\u201D couldn't be saved: disk full\n");
}

}  // namespace
}  // namespace tavik
