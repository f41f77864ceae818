#include <sys/stat.h>

#include "LibraryTestSupport.h"

namespace tavik {
namespace {

using Entry = Library::Entry;
using Kind = Entry::Kind;

TEST(Slug, FollowsTheNameRules) {
  const std::pair<std::string, std::string> cases[] = {
      {"Col du Galibier", "col-du-galibier"},
      {"Île Verte", "ile-verte"},
      {"!?.,", "map"},
      {"   ", "map"},
      {"", "map"},
      {"A", "map-a"},
      {"AB", "ab"},
      {" -- Hill  & Dale -- ", "hill-dale"},
      {"Straße 9", "strasse-9"},
      {std::string(45, 'X'), std::string(40, 'x')},
      {std::string(40, 'a') + " tail", std::string(40, 'a')},
      {std::string(39, 'a') + " b", std::string(39, 'a')},
      {"山 Peak", "peak"},
  };
  for (const auto& [name, slug] : cases) EXPECT_EQ(Library::slug(name), slug) << name;
}

struct Operations : LibraryTest {
  Entry own(const std::string& folder, const std::string& name) {
    addMap(mapsRoot() / folder, name);
    library->reload();
    return *library->entryForFolder(mapsRoot() / folder);
  }
  std::string mapName(const fs::path& folder) {
    return *JSONValue::parse(readText(folder / "map.json")).asObject()->find("name")->asString();
  }
  std::string message(const std::function<void()>& operation) {
    try {
      operation();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }
  void SetUp() override {
    LibraryTest::SetUp();
    make();
  }
};

TEST_F(Operations, NewFoldersCountUpWhileTheNameIsTaken) {
  EXPECT_EQ(library->newFolder("Alps"), mapsRoot() / "alps");
  fs::create_directories(mapsRoot() / "alps");
  EXPECT_EQ(library->newFolder("Alps"), mapsRoot() / "alps-2");
  writeText(mapsRoot() / "alps-2", "a plain file counts");
  EXPECT_EQ(library->newFolder("Alps"), mapsRoot() / "alps-3");
  std::string long40(40, 'q');
  fs::create_directories(mapsRoot() / long40);
  EXPECT_EQ(library->newFolder(long40), mapsRoot() / (std::string(36, 'q') + "-2"));
  EXPECT_FALSE(fs::exists(mapsRoot() / "alps-3"));
}

TEST_F(Operations, RenamingToTheSameSlugChangesOnlyMapJSON) {
  auto alps = own("alps", "Alps");
  auto renamed = library->rename(alps, "  ALPS\n");
  EXPECT_EQ(renamed.location, alps.location);
  EXPECT_EQ(renamed.name, "ALPS");
  EXPECT_EQ(mapName(mapsRoot() / "alps"), "ALPS");
  auto project = library->cachedProject(renamed);
  ASSERT_TRUE(project);
  EXPECT_EQ(project->undo.undoActionName(), "Rename");
  settle(project);
}

TEST_F(Operations, RenamingMovesTheFolderAndKeepsTheMapRecent) {
  auto alps = own("alps", "Alps");
  library->noteOpened(alps);
  auto renamed = library->rename(alps, "High Pass");
  EXPECT_EQ(renamed.location, (mapsRoot() / "high-pass").string());
  EXPECT_FALSE(fs::exists(mapsRoot() / "alps"));
  EXPECT_EQ(*JSONValue::parse(readText(mapsRoot() / "high-pass/map.json")).asObject()->find("id")->asString(),
            "hill-loop");  // the map's own id stays
  ASSERT_EQ(library->recent->size(), 1u);
  EXPECT_EQ(library->recent->front(), renamed);
  auto project = library->cachedProject(renamed);
  ASSERT_TRUE(project);
  EXPECT_EQ(*project->source, MapProject::Source::folder(mapsRoot() / "high-pass"));
  EXPECT_FALSE(library->cachedProject(alps));
  settle(project);
}

TEST_F(Operations, RenamingCountsPastTakenFoldersOrStays) {
  own("alps", "Alps");
  auto second = own("alps-2", "Alps two");
  auto renamed = library->rename(second, "Alps");
  EXPECT_EQ(renamed.location, (mapsRoot() / "alps-3").string());
  std::string longName = "A very long name for a map over hills";  // its slug has 37 characters
  auto taken = own(Library::slug(longName), "Taken");
  auto other = own("other", "Other");
  auto kept = library->rename(other, longName);
  EXPECT_EQ(kept.location, other.location);
  EXPECT_EQ(kept.name, longName);
  for (const auto& e : library->mine.get()) settle(library->cachedProject(e));
}

TEST_F(Operations, RenameRefusals) {
  index.packs = {"meadow"};
  MapWad{{{"map.json", mapJSON("Packed")}}}.write(root / "packed.tavikwad");
  library->reload();
  auto packed = library->open(root / "packed.tavikwad");
  const std::string notOwn = "Only your own maps can be renamed: use Edit a Copy first.";
  EXPECT_EQ(message([&] { library->rename(library->builtIn->front(), "New"); }), notOwn);
  EXPECT_EQ(message([&] { library->rename(packed, "New"); }), notOwn);
  auto alps = own("alps", "Alps");
  EXPECT_EQ(message([&] { library->rename(alps, "   "); }).rfind("\u201C\u201D can't be a map's name: ", 0),
            0u);
  auto broken = own("broken", "x");
  writeText(mapsRoot() / "broken/map.json", "[1]");
  library->reload();
  EXPECT_EQ(message([&] { library->rename(*library->entryForFolder(mapsRoot() / "broken"), "Fine Name"); }),
            "map.json isn't readable, so the map can't be renamed");
  auto opened = library->open(addMap(root / "elsewhere", "Elsewhere"));
  auto renamed = library->rename(opened, "Somewhere");
  EXPECT_EQ(renamed.location, opened.location);
  EXPECT_EQ(mapName(root / "elsewhere"), "Somewhere");
  for (const auto& e : library->all()) settle(library->cachedProject(e));
}

TEST_F(Operations, DuplicatingAnOwnMapMakesANamedCopyWithoutSignatures) {
  addMap(mapsRoot() / "alps", "Alps");
  writeText(mapsRoot() / "alps/signatures.json", R"({"signatures":[]})");
  writeText(mapsRoot() / "alps/tools/osm.xml", "<osm/>");
  library->reload();
  auto copy = library->duplicate(*library->entryForFolder(mapsRoot() / "alps"));
  EXPECT_EQ(copy, (Entry{Kind::mine, "Alps copy", (mapsRoot() / "alps-copy").string()}));
  auto json = JSONValue::parse(readText(mapsRoot() / "alps-copy/map.json"));
  EXPECT_EQ(*json.asObject()->find("id")->asString(), "alps-copy");
  EXPECT_FALSE(fs::exists(mapsRoot() / "alps-copy/signatures.json"));
  EXPECT_EQ(readText(mapsRoot() / "alps-copy/tools/osm.xml"), "<osm/>");
  EXPECT_EQ(library->undo.undoMenuItemTitle(), "Undo Duplicate");
  EXPECT_TRUE(library->lastChange->has_value());
  library->undo.undo();
  EXPECT_FALSE(fs::exists(mapsRoot() / "alps-copy"));
  EXPECT_FALSE(library->undo.canRedo());
  EXPECT_EQ(library->mine->size(), 1u);
  settle(library->cachedProject(library->mine->front()));
}

TEST_F(Operations, DuplicatingABuiltInMapKeepsItsNameIdAndSignatures) {
  index.packs = {"meadow"};
  MapProject::write({{"map.json", share(mapJSON("Meadow"))}, {"signatures.json", share("S")}},
                    root / "built-in/meadow");
  library->reload();
  auto copy = library->duplicate(library->builtIn->front());
  EXPECT_EQ(copy.name, "Meadow");
  EXPECT_EQ(readText(mapsRoot() / "meadow/signatures.json"), "S");
  EXPECT_EQ(readText(mapsRoot() / "meadow/map.json"), asText(mapJSON("Meadow")));
  auto longName = std::string(38, 'L');
  auto longCopy = library->duplicate(own("long", longName));
  EXPECT_EQ(longCopy.name, std::string(35, 'L') + " copy");
  std::string accented;
  for (int i = 0; i < 36; ++i) accented += "e\u0301";  // 36 characters of two code points each
  auto accentedCopy = library->duplicate(own("accented", accented));
  std::string kept;
  for (int i = 0; i < 35; ++i) kept += "e\u0301";
  EXPECT_EQ(accentedCopy.name, kept + " copy");
  for (const auto& e : library->all()) settle(library->cachedProject(e));
}

TEST_F(Operations, MakingACopyEditableFilesItAsAnOwnMap) {
  index.packs = {"meadow"};
  MapProject::write({{"map.json", share(mapJSON("Meadow"))}}, root / "built-in/meadow");
  library->reload();
  auto meadow = library->builtIn->front();
  auto project = library->project(meadow);
  auto mine = library->makeEditable(project, meadow);
  EXPECT_EQ(mine, (Entry{Kind::mine, "Meadow", (mapsRoot() / "meadow").string()}));
  EXPECT_EQ(library->cachedProject(mine), project);
  EXPECT_FALSE(library->cachedProject(meadow));
  EXPECT_EQ(library->recent->front(), mine);
  EXPECT_EQ(library->makeEditable(project, std::nullopt), mine);  // already in a folder
  settle(project);
}

struct Trashing : Operations {
  std::vector<fs::path> trashed() {
    std::vector<fs::path> out;
    std::error_code error;
    for (fs::directory_iterator it(trashFolder() / "files", error), end; !error && it != end; ++it)
      out.push_back(it->path());
    return out;
  }
  std::size_t keptCopies() {
    std::error_code error;
    auto folder = root / "data" / "Recently Deleted";
    return fs::exists(folder) ? static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}))
                              : 0;
  }
};

TEST_F(Trashing, OnlyOwnMapsGoToTheTrash) {
  index.packs = {"meadow"};
  library->reload();
  auto opened = library->open(addMap(root / "elsewhere", "Elsewhere"));
  for (const auto& entry : {library->builtIn->front(), opened})
    EXPECT_EQ(message([&] { library->moveToTrash(entry, true); }),
              "Only your own maps can be moved to the Trash.");
  EXPECT_TRUE(fs::exists(root / "elsewhere/map.json"));
  EXPECT_FALSE(library->undo.canUndo());
}

TEST_F(Trashing, AMapInTheTrashComesBackWithUndoAndGoesAgainWithRedo) {
  auto alps = own("alps", "Alps");
  library->noteOpened(alps);
  library->moveToTrash(alps, true);
  EXPECT_FALSE(fs::exists(mapsRoot() / "alps"));
  ASSERT_EQ(trashed().size(), 1u);
  auto info = readText(trashFolder() / "info" / "alps.trashinfo");
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=/", 0), 0u) << info;
  EXPECT_NE(info.find("/Tavik%20Zaza/alps\n"), std::string::npos) << info;
  EXPECT_NE(info.find("\nDeletionDate="), std::string::npos);
  EXPECT_TRUE(library->mine->empty());
  EXPECT_TRUE(library->recent->empty());
  EXPECT_EQ(keptCopies(), 1u);
  EXPECT_EQ(library->undo.undoMenuItemTitle(), "Undo Move to Trash");

  library->undo.undo();
  EXPECT_EQ(readText(mapsRoot() / "alps/map.json"), asText(mapJSON("Alps")));
  EXPECT_TRUE(trashed().empty());
  EXPECT_FALSE(fs::exists(trashFolder() / "info" / "alps.trashinfo"));
  EXPECT_EQ(keptCopies(), 0u);
  EXPECT_EQ(library->mine->size(), 1u);
  EXPECT_EQ(library->recent->size(), 1u);  // the stored item shows again
  EXPECT_EQ(library->undo.redoMenuItemTitle(), "Redo Move to Trash");

  library->undo.redo();
  EXPECT_FALSE(fs::exists(mapsRoot() / "alps"));
  EXPECT_EQ(trashed().size(), 1u);
  EXPECT_TRUE(library->undo.canUndo());
}

TEST_F(Trashing, KeptCopiesLiveInAPrivateFolder) {
  library->moveToTrash(own("alps", "Alps"), true);
  struct stat info;
  ASSERT_EQ(::stat((root / "data" / "Recently Deleted").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(Trashing, PuttingBackOverANewFolderDoesNothing) {
  library->moveToTrash(own("alps", "Alps"), true);
  addMap(mapsRoot() / "alps", "New Alps");
  library->undo.undo();
  EXPECT_EQ(mapName(mapsRoot() / "alps"), "New Alps");
  EXPECT_FALSE(library->undo.canRedo());
  EXPECT_EQ(trashed().size(), 1u);
}

TEST_F(Trashing, WithoutATrashTheMapStaysAndTheFailureIsTold) {
  writeText(trashFolder(), "a file where the trash should be");
  auto alps = own("alps", "Alps");
  auto text = message([&] { library->moveToTrash(alps, true); });
  EXPECT_EQ(text.rfind("\u201CAlps\u201D can't be moved to the Trash: ", 0), 0u) << text;
  EXPECT_TRUE(fs::exists(mapsRoot() / "alps/map.json"));
  EXPECT_EQ(library->mine->size(), 1u);
  EXPECT_EQ(keptCopies(), 0u);
  EXPECT_FALSE(library->undo.canUndo());
}

TEST_F(Trashing, AMapWhoseTrashedFolderVanishedComesBackFromItsKeptCopy) {
  library->moveToTrash(own("alps", "Alps"), true);
  fs::remove_all(trashFolder());  // the trash was emptied
  library->undo.undo();
  EXPECT_EQ(mapName(mapsRoot() / "alps"), "Alps");
  EXPECT_EQ(library->mine->size(), 1u);
}

}  // namespace
}  // namespace tavik
