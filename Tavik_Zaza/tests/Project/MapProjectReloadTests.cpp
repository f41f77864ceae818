#include "ProjectTestSupport.h"

namespace tavik {
namespace {

using SaveState = MapProject::SaveState;

struct Reload : ProjectTest {
  std::shared_ptr<MapProject> map;
  std::set<std::string> found;
  std::string failure;

  void open(FileSet files) {
    map = project(std::move(files));
    settle(map);
  }
  void SetUp() override {
    ProjectTest::SetUp();
    open({{"map.json", share(mapJSON())}, {"theme.json", share("{}")}});
  }
  void edit(ChangeSet changes, const std::string& action = "Edit") {
    loop.post([&] { map->set(changes, action); });
    loop.run();
  }
  void askReload() {
    found.clear();
    failure.clear();
    map->reloadFromDisk([this](std::set<std::string> paths, std::exception_ptr error) {
      found = std::move(paths);
      if (error) try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          failure = e.what();
        }
    });
  }
  void reload() {
    askReload();
    settle(map);
  }
};

TEST_F(Reload, AFileChangedOnDiskIsTakenInAsOneUndoableStep) {
  writeText(folder / "theme.json", "[1]");
  reload();
  EXPECT_EQ(found, std::set<std::string>{"theme.json"});
  EXPECT_EQ(text(map->data("theme.json")), "[1]");
  EXPECT_EQ(map->undo.undoMenuItemTitle(), "Undo Changes on Disk");
  EXPECT_EQ(*map->saveState, SaveState::saved());
  EXPECT_FALSE(*map->dirty);
  EXPECT_EQ(*map->revision, 1);
  EXPECT_EQ(loop.pendingTimers(), 1u);  // the re-check; no autosave
}

TEST_F(Reload, ADeletedFileGoesAndUndoWritesItBack) {
  fs::remove(folder / "theme.json");
  writeText(folder / "props.json", "{}");
  reload();
  EXPECT_EQ(found, (std::set<std::string>{"theme.json", "props.json"}));
  EXPECT_FALSE(map->data("theme.json"));
  EXPECT_EQ(text(map->data("props.json")), "{}");
  map->undo.undo();
  loop.advance(seconds(0.8));
  settle(map);
  EXPECT_EQ(readText(folder / "theme.json"), "{}");
  EXPECT_FALSE(fs::exists(folder / "props.json"));
  map->undo.redo();
  EXPECT_FALSE(map->data("theme.json"));
}

TEST_F(Reload, UnsavedEditsAreSavedFirstAndWinOverTheDisk) {
  edit({{"theme.json", share("[studio]")}});
  writeText(folder / "theme.json", "[disk]");
  reload();
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(readText(folder / "theme.json"), "[studio]");
  EXPECT_EQ(map->undo.undoActionName(), "Edit");
  EXPECT_EQ(*map->saveState, SaveState::saved());
}

TEST_F(Reload, AnEditMadeWhileTheDiskIsReadIsKept) {
  writeText(folder / "theme.json", "[disk]");
  writeText(folder / "props.json", "{}");
  askReload();
  map->set({{"theme.json", share("[newer]")}}, "Edit Look");  // before the read is taken in
  settle(map);
  EXPECT_EQ(text(map->data("theme.json")), "[newer]");
  EXPECT_EQ(text(map->data("props.json")), "{}");
  EXPECT_EQ(found, std::set<std::string>{"props.json"});
  EXPECT_EQ(map->unsaved(), std::set<std::string>{"theme.json"});
  EXPECT_TRUE(*map->dirty);
  loop.advance(seconds(0.8));  // the edit's autosave still runs
  settle(map);
  EXPECT_EQ(readText(folder / "theme.json"), "[newer]");
}

TEST_F(Reload, SignaturesStayAsTheDiskHasThem) {
  open({{"map.json", share(mapJSON())}, {"signatures.json", share("S")}});
  writeText(folder / "map.json", "{}");
  reload();
  EXPECT_EQ(found, std::set<std::string>{"map.json"});
  EXPECT_EQ(text(map->data("signatures.json")), "S");
  fs::remove(folder / "signatures.json");
  reload();
  EXPECT_EQ(found, std::set<std::string>{"signatures.json"});
  EXPECT_FALSE(map->isSigned());
}

TEST_F(Reload, AnUnreadableFolderChangesNothing) {
  writeText(folder / "secrets/x.txt", "no");  // a folder no map has
  reload();
  EXPECT_NE(failure.find("secrets/"), std::string::npos) << failure;
  EXPECT_EQ(*map->revision, 0);
  auto readOnly = MapProject::make(MapProject::Source::builtIn("meadow"), *map->files, environment());
  bool called = false;
  readOnly->reloadFromDisk([&](std::set<std::string> paths, std::exception_ptr) { called = paths.empty(); });
  EXPECT_TRUE(called);
}

TEST_F(Reload, UndoAndRedoAcrossReloads) {
  edit({{"theme.json", share("[1]")}}, "Edit Look");
  map->save();
  writeText(folder / "theme.json", "[2]");
  reload();
  map->undo.undo();
  EXPECT_EQ(text(map->data("theme.json")), "[1]");
  map->undo.undo();
  EXPECT_EQ(text(map->data("theme.json")), "{}");
  map->undo.redo();
  map->undo.redo();
  EXPECT_EQ(text(map->data("theme.json")), "[2]");
  EXPECT_EQ(*map->revision, 6);
}

TEST_F(Reload, RevertGoesBackToTheFilesAsOpenedInOneStep) {
  edit({{"map.json", share("{}")}, {"textures/t.png", share("PNG")}});
  writeText(folder / "props.json", "{}");
  map->save();
  reload();
  map->revertToOpened();
  EXPECT_EQ(*map->files, map->openedFiles());
  EXPECT_EQ(map->undo.undoMenuItemTitle(), "Undo Revert to Opened");
  EXPECT_EQ(*map->saveState, SaveState::edited());
  map->undo.undo();
  EXPECT_EQ(text(map->data("textures/t.png")), "PNG");
  EXPECT_EQ(text(map->data("props.json")), "{}");
}

TEST_F(Reload, RevertTakesSignaturesBackToTheOpenedState) {
  edit({{"map.json", share("{}")}, {"signatures.json", share("NEW")}}, "Sign Map");
  map->revertToOpened();
  EXPECT_FALSE(map->isSigned());
  open({{"map.json", share(mapJSON())}, {"signatures.json", share("S")}});
  edit({{"map.json", share("{}")}});
  EXPECT_FALSE(map->isSigned());
  map->revertToOpened();
  EXPECT_EQ(text(map->data("signatures.json")), "S");
  auto revision = *map->revision;
  map->revertToOpened();  // nothing left to revert
  EXPECT_EQ(*map->revision, revision);
}

}  // namespace
}  // namespace tavik
