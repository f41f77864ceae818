#include <unistd.h>

#include <future>
#include <mutex>
#include <set>
#include <system_error>

#include "ProjectTestSupport.h"

namespace tavik {
namespace {

using SaveState = MapProject::SaveState;

struct Saving : ProjectTest {
  std::shared_ptr<MapProject> map;
  std::mutex mutex;
  std::set<std::string> written;

  void SetUp() override {
    ProjectTest::SetUp();
    map = project({{"map.json", share(mapJSON())}, {"theme.json", share("{}")}});
    settle(map);
    *hook = [this](const std::string& path, std::size_t) {
      std::lock_guard lock(mutex);
      written.insert(path);
    };
  }
  void edit(const std::string& path, const char* bytes) {
    loop.post([&] { map->set({{path, bytes ? share(bytes) : nullptr}}, "Edit"); });
    loop.run();
  }
  // Makes the next writes fail as a full disk would.
  void failWrites(const std::string& only = "") {
    *hook = [only](const std::string& path, std::size_t) {
      if (only.empty() || path == only) throw std::system_error(ENOSPC, std::generic_category(), path);
    };
  }
  // Holds every write until the returned promise is kept.
  std::shared_ptr<std::promise<void>> holdWrites() {
    auto gate = std::make_shared<std::promise<void>>();
    auto opened = gate->get_future().share();
    *hook = [opened](const std::string&, std::size_t) { opened.wait(); };
    return gate;
  }
};

TEST_F(Saving, ABurstOfChangesIsSavedOnce0_8sAfterTheLast) {
  edit("map.json", "{}");
  loop.advance(seconds(0.3));
  edit("theme.json", "{\"a\":1}");
  loop.advance(seconds(0.3));
  edit("props.json", "{}");
  loop.advance(seconds(0.799));
  settle(map);
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(*map->saveState, SaveState::edited());
  loop.advance(seconds(0.001));
  EXPECT_EQ(*map->saveState, SaveState::saving());
  settle(map);
  EXPECT_EQ(written, (std::set<std::string>{"map.json", "theme.json", "props.json"}));
  EXPECT_EQ(readText(folder / "theme.json"), "{\"a\":1}");
  EXPECT_EQ(*map->saveState, SaveState::saved());
  EXPECT_FALSE(*map->dirty);
  EXPECT_EQ(*map->lastSaved, clock.wallNow());
  EXPECT_TRUE(map->unsaved().empty());
}

TEST_F(Saving, ARemovedFileIsDeleted) {
  edit("theme.json", nullptr);
  loop.advance(seconds(0.8));
  settle(map);
  EXPECT_FALSE(fs::exists(folder / "theme.json"));
  EXPECT_TRUE(fs::exists(folder / "map.json"));
}

TEST_F(Saving, SaveWithNothingUnsavedStillWritesAndSettles) {
  map->save();
  EXPECT_TRUE(map->lastSaved->has_value());
  EXPECT_EQ(*map->saveState, SaveState::saved());
  auto stamp = *map->lastSaved;
  clock.advance(seconds(5));
  map->saveInBackground();  // nothing unsaved, nothing dirty: nothing moves
  settle(map);
  EXPECT_EQ(*map->lastSaved, stamp);
  EXPECT_EQ(*map->saveState, SaveState::saved());
}

TEST_F(Saving, AnEditDuringABackgroundSaveLeavesItEdited) {
  auto gate = holdWrites();
  edit("map.json", "{}");
  map->saveInBackground();
  edit("theme.json", "[]");
  gate->set_value();
  settle(map);
  EXPECT_EQ(*map->saveState, SaveState::edited());
  EXPECT_TRUE(*map->dirty);
  EXPECT_EQ(map->unsaved(), std::set<std::string>{"theme.json"});
  loop.advance(seconds(0.8));
  settle(map);
  EXPECT_EQ(readText(folder / "theme.json"), "[]");
  EXPECT_EQ(*map->saveState, SaveState::saved());
}

TEST_F(Saving, AFailedSaveKeepsItsPathsAndTheNextChangeWritesThem) {
  failWrites();
  edit("map.json", "{}");
  loop.advance(seconds(0.8));
  settle(map);
  ASSERT_EQ(map->saveState->kind, SaveState::Kind::failed);
  EXPECT_NE(map->saveState->failure.find("map.json"), std::string::npos) << map->saveState->failure;
  EXPECT_TRUE(*map->dirty);
  EXPECT_EQ(map->unsaved(), std::set<std::string>{"map.json"});
  EXPECT_EQ(readText(folder / "map.json"), asText(mapJSON()));  // the old file, whole
  *hook = nullptr;
  edit("theme.json", "[]");
  loop.advance(seconds(0.8));
  settle(map);
  EXPECT_EQ(readText(folder / "map.json"), "{}");
  EXPECT_EQ(*map->saveState, SaveState::saved());
}

TEST_F(Saving, ALaterSuccessLeavesAnEarlierFailureShowing) {
  std::promise<void> gate;
  auto opened = gate.get_future().share();
  *hook = [opened](const std::string& path, std::size_t) {
    opened.wait();  // both saves are handed over before the first ends
    if (path == "map.json") throw std::system_error(ENOSPC, std::generic_category(), path);
  };
  edit("map.json", "{}");
  map->saveInBackground();
  edit("theme.json", "[]");
  map->saveInBackground();
  gate.set_value();
  settle(map);
  EXPECT_EQ(map->saveState->kind, SaveState::Kind::failed);
  EXPECT_TRUE(*map->dirty);
  EXPECT_EQ(map->unsaved(), std::set<std::string>{"map.json"});
}

TEST_F(Saving, ImmediateSaveWaitsForQueuedSavesAndLeavesTheirStateToThem) {
  auto gate = holdWrites();
  edit("map.json", "{}");
  map->saveInBackground();
  std::thread opener([gate] { gate->set_value(); });
  map->save();
  opener.join();
  EXPECT_EQ(readText(folder / "map.json"), "{}");  // the queued save came first
  EXPECT_TRUE(map->lastSaved->has_value());
  EXPECT_EQ(*map->saveState, SaveState::saving());
  settle(map);
  EXPECT_EQ(*map->saveState, SaveState::saved());
  EXPECT_FALSE(*map->dirty);
}

TEST_F(Saving, AFailedImmediateSaveThrowsAndKeepsThePaths) {
  failWrites();
  edit("map.json", "{}");
  EXPECT_THROW(map->save(), std::system_error);
  EXPECT_EQ(map->saveState->kind, SaveState::Kind::failed);
  EXPECT_EQ(map->unsaved(), std::set<std::string>{"map.json"});
}

TEST_F(Saving, AFolderThatCannotBeMadeFailsTheSave) {
  // A file where a sub-folder has to go: no permission can let this pass,
  // not even the superuser's.
  writeText(folder / "models", "not a folder");
  edit("models/tree.obj", "v 0 0 0");
  EXPECT_THROW(map->save(), std::system_error);
  EXPECT_EQ(map->saveState->kind, SaveState::Kind::failed);
}

TEST_F(Saving, AReadOnlyFolderFailsTheSave) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  edit("map.json", "{}");
  EXPECT_THROW(map->save(), std::system_error);
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(readText(folder / "map.json"), asText(mapJSON()));
}

TEST_F(Saving, ReadOnlyProjectsAreNeverWritten) {
  auto builtIn =
      MapProject::make(MapProject::Source::builtIn("meadow"), {{"map.json", share("{}")}}, environment());
  builtIn->save();
  builtIn->saveInBackground();
  settle(builtIn);
  EXPECT_EQ(*builtIn->saveState, SaveState::readOnly());
  EXPECT_TRUE(written.empty());
}

TEST_F(Saving, AFolderDeletedFromOutsideIsWrittenWhole) {
  fs::remove_all(folder);
  edit("theme.json", "[]");
  loop.advance(seconds(0.8));
  settle(map);
  EXPECT_EQ(readText(folder / "theme.json"), "[]");
  EXPECT_EQ(readText(folder / "map.json"), asText(mapJSON()));
  EXPECT_EQ(*map->saveState, SaveState::saved());
}

}  // namespace
}  // namespace tavik
