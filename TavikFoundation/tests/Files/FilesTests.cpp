#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikFoundation/Files/InsideFolder.h"
#include "TavikFoundation/Files/UserFolders.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

struct Files : ::testing::Test {
  fs::path folder;
  void SetUp() override {
    char pattern[] = "/tmp/tavik-files-XXXXXX";
    folder = ::mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::size_t entries() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
  }
};

TEST_F(Files, AnAtomicWriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  AtomicFile::write(folder / "map.json", asBytes("old"));
  AtomicFile::write(folder / "map.json", asBytes("new and longer"));
  EXPECT_EQ(read(folder / "map.json"), "new and longer");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(Files, AWriteThatFailsPartWayLeavesTheOldFile) {
  AtomicFile::write(folder / "map.json", asBytes("old"));
  Bytes big(3 << 20, 'x');  // several pieces, so the hook runs mid-file
  std::size_t calls = 0;
  auto diskFull = [&](const std::string&, std::size_t written) {
    if (++calls == 2) throw std::system_error(ENOSPC, std::generic_category(), "map.json");
    EXPECT_LT(written, big.size());
  };
  EXPECT_THROW(AtomicFile::write(folder / "map.json", big, diskFull), std::system_error);
  EXPECT_EQ(read(folder / "map.json"), "old");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(Files, AnAtomicWriteGivesTheModeAskedFor) {
  AtomicFile::write(folder / "secret", asBytes("k"), {}, 0600);
  EXPECT_EQ(fs::status(folder / "secret").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(InsideFolder, RefusesPathsThatAreNotPlainRelativePaths) {
  struct Case {
    std::string path;
    bool ok;
  };
  const Case cases[] = {{"map.json", true},
                        {"models/tree.obj", true},
                        {".DS_Store", true},
                        {"..map.json", true},
                        {"", false},
                        {"/etc/passwd", false},
                        {".", false},
                        {"..", false},
                        {"models/../../x", false},
                        {"models//tree.obj", false},
                        {"models/", false},
                        {"./map.json", false},
                        {"models\\tree.obj", false},
                        {std::string("map.json\0x", 10), false}};
  for (const auto& c : cases)
    EXPECT_EQ(!InsideFolder::pathProblem(c.path).has_value(), c.ok) << "path: " << c.path;
}

TEST_F(Files, OpeningAPathNeverFollowsALinkOutOfTheFolder) {
  fs::create_directories(folder / "inside");
  fs::create_directories(folder / "outside");
  fs::create_directory_symlink(folder / "outside", folder / "inside" / "models");
  auto root = InsideFolder::openFolder((folder / "inside").string());
  try {
    InsideFolder::openParent(root.get(), "models/tree.obj", true);
    FAIL() << "followed a link";
  } catch (const std::system_error& error) {
    EXPECT_TRUE(error.code().value() == ELOOP || error.code().value() == ENOTDIR) << error.what();
  }
  EXPECT_FALSE(InsideFolder::openParent(root.get(), "textures/t.png", false).has_value());
  auto made = InsideFolder::openParent(root.get(), "textures/t.png", true);
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(made->second, "t.png");
  EXPECT_TRUE(fs::is_directory(folder / "inside" / "textures"));
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

// Sets environment variables for one test and puts them back afterwards.
struct Environment {
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  void set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
  ~Environment() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
  }
};

TEST_F(Files, TheUserFoldersFollowTheXDGSettings) {
  Environment env;
  env.set("XDG_CONFIG_HOME", (folder / "config").string());
  env.set("XDG_DATA_HOME", std::nullopt);
  auto home = UserFolders::home();
  EXPECT_EQ(UserFolders::documents(), home / "Documents");
  EXPECT_EQ(UserFolders::data(), home / ".local/share");
  fs::create_directories(folder / "config");
  std::ofstream(folder / "config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                  << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                  << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  EXPECT_EQ(UserFolders::documents(), home / "Papers");
  std::ofstream(folder / "config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n";
  EXPECT_EQ(UserFolders::documents(), fs::path("/srv/docs"));
  env.set("XDG_DATA_HOME", (folder / "data").string());
  EXPECT_EQ(UserFolders::data(), folder / "data");
  EXPECT_EQ(UserFolders::config(), folder / "config");
}

}  // namespace
}  // namespace tavik
