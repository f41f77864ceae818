#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TavikCore/Container/MapWad.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

class MapWadFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tavik-wad-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "map");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path map() const { return root_ / "map"; }
  void put(const std::string& path, std::string_view bytes) const {
    fs::create_directories((map() / path).parent_path());
    std::ofstream(map() / path, std::ios::binary) << bytes;
  }
  std::string refusal(const fs::path& folder, const MapWadLimits& limits = MapWadLimits::standard) const {
    try {
      MapWad::read(folder, limits);
    } catch (const MapWadError& e) {
      return e.message();
    }
    return "(read)";
  }

  fs::path root_;
};

TEST_F(MapWadFolder, ReadsMapFilesAndPassesOverClutter) {
  EXPECT_TRUE(MapWad::read(map(), {}).files.empty());
  put("map.json", "{}");
  put("models/oak.obj", "v 0 0 0");
  put("tools/deep/notes.txt", "x");
  put("preview-map.png", "x");
  put(".DS_Store", "x");
  put("__MACOSX/junk", "x");
  MapWad wad = MapWad::read(map(), {});
  EXPECT_EQ(wad.files, (MapZip::Files{{"map.json", toBytes("{}")}, {"models/oak.obj", toBytes("v 0 0 0")}}));
  EXPECT_EQ(MapWad::readContents(map(), {}), wad);
}

TEST_F(MapWadFolder, RefusesWhatIsNoPartOfAMap) {
  put("map.json", "{}");
  EXPECT_EQ(refusal(root_ / "missing"), (root_ / "missing").string() + " isn't a folder");
  EXPECT_EQ(refusal(map() / "map.json"), (map() / "map.json").string() + " isn't a folder");

  fs::create_directories(map() / "models/trees");
  EXPECT_EQ(refusal(map()),
            "models/trees/ isn't a folder a map has (models/, textures/, skins/, scenes/ and billboards/)");
  fs::remove_all(map() / "models");

  put("Map.json", "{}");
  fs::remove(map() / "map.json");
  EXPECT_EQ(refusal(map()), "Map.json names are lower case: map.json");
  fs::remove(map() / "Map.json");
  put("notes.txt", "x");
  EXPECT_EQ(refusal(map()).substr(0, 31), "notes.txt isn't part of a map: ");
}

TEST_F(MapWadFolder, NeverFollowsLinksInside) {
  put("real.json", "{}");
  std::ofstream(root_ / "outside.json") << "{}";
  fs::create_symlink(root_ / "outside.json", map() / "map.json");
  EXPECT_EQ(refusal(map()), "map.json is a link, which isn't allowed");
  fs::remove(map() / "map.json");
  fs::remove(map() / "real.json");
  fs::create_directories(root_ / "elsewhere");
  fs::create_directory_symlink(root_ / "elsewhere", map() / "models");
  EXPECT_EQ(refusal(map()), "models is a link, which isn't allowed");

  // Writing never goes through a link inside the folder either.
  MapWad wad{{{"models/oak.obj", toBytes("v")}}};
  EXPECT_THROW(wad.writeFolder(map()), std::system_error);
  EXPECT_FALSE(fs::exists(root_ / "elsewhere/oak.obj"));

  // A link where a file goes is replaced, and what it pointed at is left alone.
  fs::remove(map() / "models");
  fs::create_symlink(root_ / "outside.json", map() / "theme.json");
  MapWad{{{"theme.json", toBytes("new")}}}.writeFolder(map());
  EXPECT_FALSE(fs::is_symlink(map() / "theme.json"));
  std::ifstream outside(root_ / "outside.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "{}");
  fs::remove(map() / "theme.json");

  // The folder itself may be reached through a link.
  put("map.json", "{}");
  fs::create_directory_symlink(map(), root_ / "alias");
  EXPECT_EQ(MapWad::read(root_ / "alias", {}).files.size(), 1u);
}

TEST_F(MapWadFolder, RefusesDevicesSocketsAndPipes) {
  ASSERT_EQ(::mkfifo((map() / "map.json").c_str(), 0600), 0);
  EXPECT_EQ(refusal(map()), "map.json isn't an ordinary file");
}

TEST_F(MapWadFolder, AppliesTheLimits) {
  put("map.json", std::string(4194304, ' '));
  EXPECT_EQ(MapWad::read(map(), {}).files.at("map.json").size(), 4194304u);
  put("map.json", std::string(4194305, ' '));
  EXPECT_EQ(refusal(map()), "map.json is 4,194,305 bytes; it can be at most 4,194,304");
  put("map.json", "{}");

  MapWadLimits limits;
  limits.zip.records = 2;
  put("theme.json", "{}");
  put("tools/x", "");
  EXPECT_EQ(refusal(map(), limits), "the folder has more than 2 things in it");
  fs::remove_all(map() / "tools");

  limits = {};
  limits.zip.files = 1;
  EXPECT_EQ(refusal(map(), limits), "the map has more than 1 files");

  limits = {};
  limits.zip.totalRawBytes = 3;
  EXPECT_EQ(refusal(map(), limits), "the map's files add up to more than 3 bytes");

  limits = {};
  limits.zip.entryBytes = 1;
  EXPECT_EQ(refusal(map(), limits), "theme.json is 2 bytes; it can be at most 1");
}

TEST_F(MapWadFolder, FailsInsteadOfReadingPartOfAFolder) {
  put("map.json", "{}");
  put("models/oak.obj", "v");
  fs::permissions(map() / "models", fs::perms::none);
  std::string expected = map().string() + " can't be read";
  // Root reads every folder, so the read runs in a child that gives that up.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
        std::_Exit(refusal(map()) == expected ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  fs::permissions(map() / "models", fs::perms::owner_all);
}

TEST_F(MapWadFolder, ReadsATavikwadFileAndRefusesAnOversizedOne) {
  MapWad wad{{{"map.json", toBytes("{}")}, {"textures/oak.png", Bytes(300, 7)}}};
  wad.write(root_ / "m.tavikwad");
  EXPECT_EQ(MapWad::readContents(root_ / "m.tavikwad", {}), wad);
  MapWadLimits limits;
  limits.zip.fileBytes = 10;
  try {
    MapWad::readContents(root_ / "m.tavikwad", limits);
    FAIL();
  } catch (const MapWadError& e) {
    EXPECT_EQ(e.message(), "the file is " + std::to_string(fs::file_size(root_ / "m.tavikwad")) +
                               " bytes; a map can be at most 10");
  }
}

TEST_F(MapWadFolder, WritesKindedFilesAndReadsThemBack) {
  put("old.json", "kept");
  MapWad wad{{{"map.json", toBytes("{}")},
              {"models/oak.far.obj", toBytes("v")},
              {"skins/red.json", toBytes("{}")},
              {"notes.txt", toBytes("left out")}}};
  wad.writeFolder(map());
  EXPECT_FALSE(fs::exists(map() / "notes.txt"));
  EXPECT_TRUE(fs::exists(map() / "old.json"));
  fs::remove(map() / "old.json");
  wad.files.erase("notes.txt");
  EXPECT_EQ(MapWad::read(map(), {}), wad);
  // No temporary files are left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(map()), fs::directory_iterator()), 3);
}

TEST(MapWadDecode, ZippedFolderDecodesToTheSameMap) {
  MapZip::Files zipped{{"MyMap/map.json", toBytes("{}")},
                       {"MyMap/models/tree.obj", toBytes("v")},
                       {"MyMap/tools/make.py", toBytes("x")},
                       {"MyMap/preview-map.png", toBytes("x")}};
  MapWad wad = MapWad::decode(MapZip::write(zipped), {});
  EXPECT_EQ(wad.files, (MapZip::Files{{"map.json", toBytes("{}")}, {"models/tree.obj", toBytes("v")}}));
  EXPECT_EQ(MapWad::decode(wad.zipped(), {}), wad);
  try {
    MapWad::decode(MapZip::write({{"map.json", {}}, {"Theme.json", {}}}), {});
    FAIL();
  } catch (const MapWadError& e) {
    EXPECT_EQ(e.message(), "Theme.json names are lower case: theme.json");
  }
  EXPECT_THROW(MapWad::decode(Bytes(5, 0), {}), MapWadError);
}

}  // namespace
}  // namespace tavik
