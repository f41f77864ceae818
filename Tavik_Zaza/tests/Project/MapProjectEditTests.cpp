#include "ProjectTestSupport.h"

namespace tavik {
namespace {

using SaveState = MapProject::SaveState;

struct Edits : ProjectTest {
  std::shared_ptr<MapProject> map;
  void SetUp() override {
    ProjectTest::SetUp();
    map = project(
        {{"map.json", share(mapJSON())}, {"theme.json", share("{}")}, {"signatures.json", share("S")}});
    settle(map);
  }
  // One user action: one turn of the main queue.
  void edit(ChangeSet changes, const std::string& action) {
    loop.post([&] { map->set(changes, action); });
    loop.run();
  }
};

TEST_F(Edits, AChangeSetThatChangesNothingDoesNothing) {
  auto timers = loop.pendingTimers();
  edit({{"theme.json", share("{}")}, {"props.json", nullptr}}, "Nothing");
  EXPECT_FALSE(map->undo.canUndo());
  EXPECT_EQ(*map->revision, 0);
  EXPECT_FALSE(*map->dirty);
  EXPECT_EQ(*map->saveState, SaveState::saved());
  EXPECT_FALSE(*map->checking);
  EXPECT_EQ(loop.pendingTimers(), timers);
  EXPECT_EQ(text(map->data("signatures.json")), "S");
}

TEST_F(Edits, OnlyTheChangedFileIsRecordedAndUndone) {
  edit({{"theme.json", share(R"({"look":1})")}, {"map.json", share(mapJSON())}}, "Edit Look");
  EXPECT_EQ(*map->revision, 1);
  EXPECT_TRUE(*map->dirty);
  EXPECT_EQ(*map->saveState, SaveState::edited());
  EXPECT_TRUE(map->lastChange->has_value());
  EXPECT_EQ(map->undo.undoMenuItemTitle(), "Undo Edit Look");
  EXPECT_FALSE(map->isSigned());  // the content changed
  map->undo.undo();
  EXPECT_EQ(text(map->data("theme.json")), "{}");
  EXPECT_EQ(text(map->data("signatures.json")), "S");
  EXPECT_EQ(*map->revision, 2);
  EXPECT_EQ(map->undo.redoMenuItemTitle(), "Redo Edit Look");
  EXPECT_TRUE(*map->checking);
}

TEST_F(Edits, NewAndRemovedFilesComeAndGoWithUndo) {
  edit({{"textures/grass.png", share("PNG")}}, "Add Texture");
  edit({{"theme.json", nullptr}}, "Delete Theme");
  EXPECT_FALSE(map->data("theme.json"));
  map->undo.undo();
  EXPECT_EQ(text(map->data("theme.json")), "{}");
  map->undo.undo();
  EXPECT_FALSE(map->files->contains("textures/grass.png"));
  map->undo.redo();
  EXPECT_EQ(text(map->data("textures/grass.png")), "PNG");
}

TEST_F(Edits, SignaturesFollowTheContent) {
  struct Case {
    const char* what;
    ChangeSet changes;
    std::string signatures;  // what the map holds afterwards
  };
  const Case cases[] = {
      {"a new map.json drops them", {{"map.json", share(mapJSON("Other"))}}, "<none>"},
      {"signing writes new ones",
       {{"map.json", share(mapJSON("Other"))}, {"signatures.json", share("T")}},
       "T"},
      {"naming the held ones keeps them",
       {{"map.json", share(mapJSON("Other"))}, {"signatures.json", share("S")}},
       "S"},
      {"a change set that changes nothing keeps them", {{"map.json", share(mapJSON())}}, "S"},
  };
  for (const auto& c : cases) {
    auto fresh = project({{"map.json", share(mapJSON())}, {"signatures.json", share("S")}});
    fresh->set(c.changes, "Edit");
    EXPECT_EQ(text(fresh->data("signatures.json")), c.signatures) << c.what;
  }
  edit({{"map.json", share(mapJSON("Other"))}}, "Rename Map");
  map->undo.undo();
  EXPECT_EQ(text(map->data("signatures.json")), "S");
  EXPECT_EQ(text(map->data("map.json")), asText(mapJSON()));
  map->undo.redo();
  EXPECT_FALSE(map->isSigned());
}

TEST_F(Edits, AnUnsignedMapGetsNoSignatureRemoval) {
  auto plain = project();
  plain->set({{"map.json", share(mapJSON("Other"))}}, "Rename Map");
  plain->undo.undo();
  EXPECT_FALSE(plain->files->contains("signatures.json"));
  EXPECT_EQ(plain->files->size(), 1u);
}

TEST_F(Edits, ReadOnlyProjectsIgnoreEveryChange) {
  for (auto source : {MapProject::Source::builtIn("meadow"), MapProject::Source::file(root / "m.tavikwad")}) {
    auto readOnly = MapProject::make(source, {{"map.json", share(mapJSON())}}, environment());
    readOnly->set({{"map.json", share("{}")}}, "Edit");
    EXPECT_EQ(text(readOnly->data("map.json")), asText(mapJSON()));
    EXPECT_EQ(*readOnly->revision, 0);
    EXPECT_FALSE(readOnly->undo.canUndo());
    EXPECT_EQ(*readOnly->saveState, SaveState::readOnly());
  }
}

TEST_F(Edits, PathsThatCouldLeaveTheMapFolderAreNeverStored) {
  for (const std::string& bad :
       std::vector<std::string>{"", "/etc/passwd", ".", "..", "../outside.json", "models/../../x",
                                "models//a.obj", "models\\a.obj", std::string("map.json\0.png", 13)})
    edit({{bad, share("x")}}, "Edit");
  EXPECT_EQ(map->files->size(), 3u);
  EXPECT_EQ(*map->revision, 0);
}

TEST_F(Edits, NameComesFromTheReportThenMapJSONThenTheSource) {
  EXPECT_EQ(map->name(), "Hill Loop");  // the report's
  auto unchecked = MapProject::make(MapProject::Source::builtIn("misty meadow-loop"), {}, environment());
  EXPECT_EQ(unchecked->name(), "Misty Meadow-Loop");
  auto fromJSON = MapProject::make(MapProject::Source::folder(root / "x"),
                                   {{"map.json", share(R"({"name":"Named"})")}}, environment());
  EXPECT_EQ(fromJSON->name(), "Named");
  auto fromFile = MapProject::make(MapProject::Source::file(root / "Coast Run.tavikwad"),
                                   {{"map.json", share("not json")}}, environment());
  EXPECT_EQ(fromFile->name(), "Coast Run");
  EXPECT_FALSE(fromFile->json("map.json").has_value());
  EXPECT_FALSE(fromFile->json("theme.json").has_value());
}

TEST_F(Edits, WithoutAReportThereAreNoIssuesAndNoID) {
  auto fresh =
      MapProject::make(MapProject::Source::folder(folder), {{"signatures.json", share("")}}, environment());
  EXPECT_TRUE(*fresh->checking);
  EXPECT_FALSE(*fresh->report);
  EXPECT_TRUE(fresh->errors().empty());
  EXPECT_TRUE(fresh->warnings().empty());
  EXPECT_FALSE(fresh->checkedID().has_value());
  EXPECT_TRUE(fresh->isSigned());  // an empty signatures.json still counts
}

}  // namespace
}  // namespace tavik
