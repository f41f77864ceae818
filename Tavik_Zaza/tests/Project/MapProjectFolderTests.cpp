#include <sys/stat.h>

#include "ProjectTestSupport.h"
#include "TavikCore/Container/MapWadError.h"

namespace tavik {
namespace {

using SaveState = MapProject::SaveState;
using Source = MapProject::Source;

ino_t inode(const fs::path& file) {
  struct stat info;
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

struct Folders : ProjectTest {
  FileSet map{{"map.json", share(mapJSON())}, {"textures/grass.png", share("PNG")}};
};

TEST_F(Folders, WritingKeepsTheMakersFilesAndLitterAndRemovesStaleFiles) {
  writeText(folder / "tools/osm.xml", "<osm/>");
  writeText(folder / "preview-map.png", "P");
  writeText(folder / ".DS_Store", "D");
  writeText(folder / "models/old.obj", "v 0 0 0");
  MapProject::write(map, folder);
  EXPECT_TRUE(fs::exists(folder / "tools/osm.xml"));
  EXPECT_TRUE(fs::exists(folder / "preview-map.png"));
  EXPECT_TRUE(fs::exists(folder / ".DS_Store"));
  EXPECT_FALSE(fs::exists(folder / "models/old.obj"));
  EXPECT_TRUE(fs::is_directory(folder / "models"));
  EXPECT_EQ(readText(folder / "textures/grass.png"), "PNG");
}

TEST_F(Folders, WritingWhatTheFolderHoldsRewritesNothing) {
  MapProject::write(map, folder);
  auto before = inode(folder / "map.json");
  MapProject::write(map, folder);
  EXPECT_EQ(inode(folder / "map.json"), before);
}

TEST_F(Folders, ApplyingCleansOneEmptiedSubFolderButNeverTheMapFolder) {
  MapProject::write(map, folder);
  writeText(folder / "textures/.DS_Store", "D");
  MapProject::apply({{"textures/grass.png", nullptr}, {"map.json", nullptr}, {"gone.json", nullptr}}, folder);
  EXPECT_FALSE(fs::exists(folder / "textures"));
  EXPECT_TRUE(fs::is_directory(folder));
  MapProject::apply({{"skins/red.json", share("{}")}}, folder);
  EXPECT_EQ(readText(folder / "skins/red.json"), "{}");
}

TEST_F(Folders, PathsOutsideTheMapFolderAreRefused) {
  MapProject::write(map, folder);
  for (const std::string& bad : std::vector<std::string>{"", "/tmp/x", "..", "../x.json", "a//b", "a\\b",
                                                         "./map.json", std::string("a\0b", 3)}) {
    EXPECT_THROW(MapProject::apply({{bad, share("x")}}, folder), MapWadError) << bad;
    EXPECT_THROW(MapProject::write({{bad, share("x")}}, folder), MapWadError) << bad;
  }
  EXPECT_FALSE(fs::exists(root / "x.json"));
  EXPECT_TRUE(fs::exists(folder / "map.json"));  // a refused write removes nothing
  try {
    MapProject::apply({{"../x.json", share("x")}}, folder);
  } catch (const MapWadError& error) {
    EXPECT_EQ(error.message(), "\"../x.json\" isn't a path inside a map folder: it has a \"..\" part");
  }
}

TEST_F(Folders, ALinkInsideTheMapFolderIsNeverFollowed) {
  fs::create_directories(root / "elsewhere");
  writeText(root / "elsewhere/keep.obj", "mine");
  MapProject::write(map, folder);
  fs::create_directory_symlink(root / "elsewhere", folder / "models");
  EXPECT_THROW(MapProject::apply({{"models/keep.obj", share("x")}}, folder), std::system_error);
  EXPECT_THROW(MapProject::apply({{"models/keep.obj", nullptr}}, folder), std::system_error);
  MapProject::write(map, folder);  // the stale walk passes the link by
  EXPECT_EQ(readText(root / "elsewhere/keep.obj"), "mine");
}

TEST_F(Folders, MovingTheFolder) {
  auto project = MapProject::make(Source::folder(folder), map, environment());
  MapProject::write(map, folder);
  project->moveFolder(folder);  // the same place: nothing
  fs::create_directories(root / "taken");
  EXPECT_THROW(project->moveFolder(root / "taken"), fs::filesystem_error);
  EXPECT_EQ(*project->source, Source::folder(folder));
  project->moveFolder(root / "Renamed");
  EXPECT_EQ(*project->source, Source::folder(root / "Renamed"));
  EXPECT_TRUE(fs::exists(root / "Renamed/map.json"));
  auto builtIn = MapProject::make(Source::builtIn("meadow"), map, environment());
  builtIn->moveFolder(root / "Other");
  EXPECT_EQ(*builtIn->source, Source::builtIn("meadow"));
  settle(project);
}

TEST_F(Folders, MakingABuiltInMapEditableWritesItAsRead) {
  auto project = MapProject::make(Source::builtIn("meadow"), map, environment());
  project->set({{"map.json", share("{}")}}, "Edit");
  project->makeEditable(folder);
  EXPECT_EQ(*project->source, Source::folder(folder));
  EXPECT_EQ(readText(folder / "map.json"), asText(mapJSON()));
  EXPECT_EQ(*project->saveState, SaveState::saved());
  EXPECT_FALSE(*project->dirty);
  EXPECT_TRUE(project->unsaved().empty());
  EXPECT_TRUE(project->lastSaved->has_value());
  settle(project);
}

struct Loading : Folders {
  std::shared_ptr<MapProject> loaded;
  std::string failure;
  void load(Source source, MapProject::Environment env) {
    MapProject::load(source, env, [this](std::shared_ptr<MapProject> project, std::exception_ptr error) {
      loaded = project;
      if (error) try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          failure = e.what();
        }
    });
    settle(loaded);
    settle(loaded);
  }
};

TEST_F(Loading, ABuiltInMapInABuildWithoutThemFails) {
  auto env = environment();
  env.builtInMaps = [] { return std::optional<fs::path>(); };
  load(Source::builtIn("meadow"), env);
  EXPECT_FALSE(loaded);
  EXPECT_EQ(failure, "Tavik's maps aren't in this build");
  EXPECT_THROW(MapProject::open("meadow", env), MapWadError);
}

TEST_F(Loading, ABuiltInMapIsReadFromItsFolderAndIsReadOnly) {
  MapProject::write(map, root / "built-in/misty-meadow");
  load(Source::builtIn("misty-meadow"), environment());
  ASSERT_TRUE(loaded) << failure;
  EXPECT_EQ(*loaded->saveState, SaveState::readOnly());
  EXPECT_EQ(text(loaded->data("textures/grass.png")), "PNG");
  EXPECT_TRUE(*loaded->report);  // the first check ran
  auto opened = MapProject::open("misty-meadow", environment());
  EXPECT_EQ(opened->files->size(), 2u);
  EXPECT_THROW(MapProject::open("../Hill Loop", environment()), MapWadError);
  settle(opened);
}

TEST_F(Loading, AFileSourceNamingAFolderIsReadAsAFolderButStaysReadOnly) {
  MapProject::write(map, folder);
  load(Source::file(folder), environment());
  ASSERT_TRUE(loaded) << failure;
  EXPECT_EQ(*loaded->saveState, SaveState::readOnly());
  EXPECT_EQ(loaded->files->size(), 2u);
}

TEST_F(Loading, AFolderSourceIsSavedInPlace) {
  MapProject::write(map, folder);
  load(Source::folder(folder), environment());
  ASSERT_TRUE(loaded) << failure;
  EXPECT_EQ(*loaded->saveState, SaveState::saved());
  load(Source::folder(root / "missing"), environment());
  EXPECT_FALSE(loaded);
  EXPECT_NE(failure.find("isn't a folder"), std::string::npos) << failure;
}

TEST_F(Loading, PackingTakesTheFilesAsTheyAreAtTheCall) {
  auto project = MapProject::make(Source::folder(folder), map, environment());
  Bytes packed;
  project->packed([&](Bytes bytes) { packed = std::move(bytes); });
  project->set({{"map.json", share("{}")}}, "Edit");
  settle(project);
  auto unpacked = MapWad::decode(packed, MapWadLimits::standard);
  EXPECT_EQ(asText(unpacked.files.at("map.json")), asText(mapJSON()));
  EXPECT_EQ(unpacked.files.size(), 2u);
}

}  // namespace
}  // namespace tavik
