#include "LibraryTestSupport.h"

namespace tavik {
namespace {

using Entry = Library::Entry;
using Kind = Entry::Kind;

TEST_F(LibraryTest, OnlyFoldersWithAMapJSONAreTheAuthorsMaps) {
  writeText(mapsRoot() / "notes.txt", "x");
  fs::create_directories(mapsRoot() / "empty");
  writeText(mapsRoot() / "broken/map.json", "{");
  writeText(mapsRoot() / "numbered/map.json", R"({"name": 7})");
  addMap(mapsRoot() / "alps", "Alps");
  make();
  EXPECT_EQ(names(*library->mine), (std::vector<std::string>{"Alps", "broken", "numbered"}));
  EXPECT_EQ(library->mine->front().id(), "mine:" + (mapsRoot() / "alps").string());
  EXPECT_TRUE(library->mine->front().isEditable());
}

TEST_F(LibraryTest, OwnMapsSortForPeopleAndExamplesByCodePoints) {
  addMap(mapsRoot() / "a", "10 Hills");
  addMap(mapsRoot() / "b", "9 Hills");
  addMap(mapsRoot() / "c", "alps");
  addMap(mapsRoot() / "d", "Bays");
  for (auto [file, name] : {std::pair{"x.tavikwad", "10 Hills"}, std::pair{"y.tavikwad", "9 Hills"}}) {
    fs::create_directories(root / "examples");
    MapWad{{{"map.json", mapJSON(name)}}}.write(root / "examples" / file);
  }
  MapWad{{{"map.json", toBytes("{}")}}}.write(root / "examples/coast-ride.tavikwad");
  writeText(root / "examples/readme.txt", "not a map");
  make();
  EXPECT_EQ(names(*library->mine), (std::vector<std::string>{"9 Hills", "10 Hills", "alps", "Bays"}));
  EXPECT_EQ(names(*library->examples), (std::vector<std::string>{"10 Hills", "9 Hills", "Coast Ride"}));
  EXPECT_FALSE(library->examples->front().isEditable());
}

TEST_F(LibraryTest, BuiltInMapsAreNamedByTheWorldOfTheirOwn) {
  index.packs = {"meadow", "coast-run"};
  index.worlds = {{"w1", "Both", "", "", {"meadow", "coast-run"}},
                  {"w2", "Green Meadow", "", "", {"meadow"}},
                  {"w3", "Second", "", "", {"meadow"}}};
  make();
  ASSERT_EQ(library->builtIn->size(), 2u);
  EXPECT_EQ(library->builtIn->at(0), (Entry{Kind::builtIn, "Green Meadow", "meadow"}));
  EXPECT_EQ(library->builtIn->at(0).id(), "builtIn:meadow");
  EXPECT_EQ(library->builtIn->at(1).name, "Coast-Run");
  EXPECT_FALSE(library->builtIn->at(0).isEditable());
}

TEST_F(LibraryTest, AllListsEveryKindInOrderButNotRecent) {
  addMap(mapsRoot() / "a", "A map");
  addMap(mapsRoot() / "b", "B map");
  index.packs = {"meadow"};
  addMap(root / "elsewhere", "Elsewhere");
  make();
  auto openedEntry = library->open(root / "elsewhere");
  library->noteOpened(openedEntry);
  auto every = library->all();
  ASSERT_EQ(every.size(), 4u);
  EXPECT_EQ(every[0].kind, Kind::mine);
  EXPECT_EQ(every[1].kind, Kind::mine);
  EXPECT_EQ(every[2].kind, Kind::builtIn);
  EXPECT_EQ(every[3], openedEntry);
  EXPECT_EQ(library->entry(openedEntry.id()), openedEntry);
  EXPECT_FALSE(library->entry("mine:/nowhere").has_value());
}

TEST_F(LibraryTest, FolderLookupFindsOnlyOwnMapsHoweverTheURLIsSpelled) {
  addMap(mapsRoot() / "alps", "Alps");
  addMap(root / "elsewhere", "Elsewhere");
  make();
  library->open(root / "elsewhere");
  EXPECT_TRUE(library->entryForFolder(mapsRoot() / "alps/").has_value());
  EXPECT_TRUE(library->entryForFolder(mapsRoot() / "./alps/.").has_value());
  EXPECT_FALSE(library->entryForFolder(root / "elsewhere").has_value());
}

TEST_F(LibraryTest, AnOpenedFolderThatWasDeletedStaysListed) {
  addMap(root / "elsewhere", "Elsewhere");
  make();
  auto item = library->open(root / "elsewhere");
  EXPECT_EQ(item.symbol(), "folder");
  EXPECT_TRUE(item.isEditable());
  fs::remove_all(root / "elsewhere");
  library->reload();
  ASSERT_EQ(library->opened->size(), 1u);
  EXPECT_EQ(library->opened->front().symbol(), "text-x-generic");
  EXPECT_FALSE(library->opened->front().isEditable());
}

TEST_F(LibraryTest, ProjectsAreCachedAndOverlappingLoadsShareOne) {
  addMap(mapsRoot() / "alps", "Alps");
  make();
  auto alps = library->mine->front();
  std::vector<std::shared_ptr<MapProject>> loaded;
  auto keep = [&](std::shared_ptr<MapProject> p, std::exception_ptr) { loaded.push_back(p); };
  library->load(alps, keep);
  library->load(alps, keep);
  settle();
  settle();
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0], loaded[1]);
  EXPECT_EQ(library->project(alps), loaded[0]);
  EXPECT_EQ(library->cachedProject(alps), loaded[0]);
  EXPECT_FALSE(library->cachedProject(Entry{Kind::mine, "x", "/nowhere"}));
  EXPECT_THROW(library->project(Entry{Kind::mine, "x", (root / "nowhere").string()}), MapWadError);
  settle(loaded[0]);
}

TEST_F(LibraryTest, SaveAllSavesEveryProjectWithChanges) {
  addMap(mapsRoot() / "alps", "Alps");
  make();
  auto alps = library->project(library->mine->front());
  alps->set({{"theme.json", share("{}")}}, "Edit Look");
  library->saveAll();
  EXPECT_EQ(readText(mapsRoot() / "alps/theme.json"), "{}");
  EXPECT_FALSE(*alps->dirty);
  settle(alps);
}

TEST(LibraryPaths, DisplayPathShowsTheHomeFolderAsATilde) {
  auto home = UserFolders::home().string();
  EXPECT_EQ(Library::displayPath(home + "/Documents/Tavik Zaza/alps"), "~/Documents/Tavik Zaza/alps");
  EXPECT_EQ(Library::displayPath(home), home);
  EXPECT_EQ(Library::displayPath("/elsewhere/alps"), "/elsewhere/alps");
}

}  // namespace
}  // namespace tavik
