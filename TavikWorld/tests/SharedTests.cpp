#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "TavikModelKit/Library/ModelLibrary.h"
#include "TavikWorld/Shared/MapFolders.h"
#include "TavikWorld/Shared/MapKits.h"
#include "TavikWorld/Shared/MapMemory.h"

namespace tavik {
namespace {
namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
  fs::path p = fs::temp_directory_path() / ("tavik-world-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

TEST(MapFolders, KeysMustBeTwelveHexDigitsAfterTheLastAt) {
  EXPECT_EQ(MapFolders::key("loop@0123456789aB"), "0123456789aB");
  EXPECT_EQ(MapFolders::key("a@b@0123456789ab"), "0123456789ab");
  for (const char* bad : {"loop", "loop@0123456789a", "loop@0123456789abc", "loop@0123456789ag", "loop@"})
    EXPECT_FALSE(MapFolders::key(bad)) << bad;
}

TEST(MapFolders, ShownFolderWinsAndInstalledNamesAreExactly64) {
  fs::path root = scratch("support");
  MapFolders::useSupport(root);
  std::string key = "abcdef012345";
  fs::create_directories(root / "Zaza" / (key + std::string(51, 'x')));  // 63
  fs::create_directories(root / "Zaza" / (key + std::string(53, 'x')));  // 65
  EXPECT_FALSE(MapFolders::installed("r@" + key));
  fs::path good = root / "Zaza" / (key + std::string(52, 'x'));
  fs::create_directories(good);
  auto found = MapFolders::installed("r@" + key);
  ASSERT_TRUE(found);
  EXPECT_EQ(fs::path(*found).parent_path(), good);
  MapFolders::shown().withLock([&](auto& m) { m[key] = "/studio/shows"; });
  EXPECT_EQ(MapFolders::installed("r@" + key), fs::path("/studio/shows"));
  MapFolders::shown().withLock([&](auto& m) { m.erase(key); });
  EXPECT_FALSE(MapFolders::installed("r@ABCDEF012345"));  // keys compare case and all
  MapFolders::useSupport(std::nullopt);
  fs::remove_all(root);
}

TEST(MapKits, MissingAndBrokenKitsAreRememberedAsMisses) {
  fs::path root = scratch("kits");
  ModelLibrary::useResources(root);
  EXPECT_FALSE(MapKits::kit(std::nullopt));
  EXPECT_FALSE(MapKits::kit("../meadow"));
  EXPECT_FALSE(MapKits::kit("nowhere"));
  // Created after the first look: still a miss, the file is not read again.
  fs::create_directories(root / "Zaza" / "nowhere");
  std::ofstream(root / "Zaza" / "nowhere" / "signs.json") << "{ broken";
  EXPECT_FALSE(MapKits::signs("nowhere"));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(MapKits::signs("nowhere"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  fs::create_directories(root / "Zaza" / "broken");
  std::ofstream(root / "Zaza" / "broken" / "city-kit.json") << "{ broken";
  testing::internal::CaptureStdout();
  EXPECT_FALSE(MapKits::kit("broken"));
  std::string line = testing::internal::GetCapturedStdout();
  EXPECT_EQ(line.rfind("[kits] Zaza/broken/city-kit.json doesn't read: ", 0), 0u) << line;
  fs::remove_all(root);
}

TEST(MapMemory, TightBelowFivePointFiveBillionBytesOrWhenAsked) {
  EXPECT_TRUE(MapMemory::tight(5'499'999'999, {}));
  EXPECT_FALSE(MapMemory::tight(5'500'000'000, {"tavik"}));
  EXPECT_TRUE(MapMemory::tight(5'500'000'000, {"tavik", "-tavik-lowmem"}));
  EXPECT_EQ(MapMemory::tight(), MapMemory::tight());
}

}  // namespace
}  // namespace tavik
