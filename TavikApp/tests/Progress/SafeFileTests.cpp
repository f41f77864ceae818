#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "ProgressTestSupport.h"
#include "TavikApp/ProgressSync/SafeFile.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

std::int64_t number(const JSONValue& json) {
  const auto* o = json.asObject();
  if (!o || !o->find("n")) throw std::runtime_error("no n");
  return JSONValue::signed64(*o->find("n"), "n");
}

std::optional<std::int64_t> readN(const fs::path& file) {
  return SafeFile::read<std::int64_t>(file, number, 1700000000);
}

TEST(SafeFile, ReadFallsBackToTheBackupAndSetsADamagedFileAside) {
  ScratchFolder folder;
  const auto file = folder / "store.json";
  const auto aside = folder / "store.unreadable-1700000000.json";

  ScratchFolder::write(SafeFile::backupOf(file), R"({"n": 2})");
  EXPECT_EQ(readN(file), 2);  // missing store file: backup, nothing moved
  EXPECT_FALSE(fs::exists(aside));

  ScratchFolder::write(file, R"({"m": 1})");  // valid JSON without the asked key
  EXPECT_EQ(readN(file), 2);
  EXPECT_EQ(ScratchFolder::read(aside), R"({"m": 1})");
  EXPECT_FALSE(fs::exists(file));  // the backup is never copied back

  ScratchFolder::write(file, "{");
  EXPECT_EQ(readN(file), 2);
  EXPECT_EQ(ScratchFolder::read(file), "{");  // same second: the set-aside name is taken, nothing lost
  EXPECT_EQ(ScratchFolder::read(aside), R"({"m": 1})");

  fs::remove(SafeFile::backupOf(file));
  fs::remove(aside);
  EXPECT_FALSE(readN(file));
  EXPECT_TRUE(fs::exists(aside));
}

TEST(SafeFile, WriteKeepsThePreviousContentsAsTheBackupWhenAsked) {
  ScratchFolder folder;
  const auto file = folder / "store.json";
  SafeFile::write(asBytes(std::string(R"({"n": 1})")), file, true);
  EXPECT_FALSE(fs::exists(SafeFile::backupOf(file)));  // nothing to back up yet
  SafeFile::write(asBytes(std::string(R"({"n": 2})")), file, true);
  EXPECT_EQ(readN(SafeFile::backupOf(file)), 1);
  EXPECT_EQ(readN(file), 2);
  SafeFile::write(asBytes(std::string(R"({"n": 3})")), file, false);
  EXPECT_EQ(readN(SafeFile::backupOf(file)), 1);  // untouched without a backup
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(SafeFile, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
  ScratchFolder folder;
  const auto file = folder / "store.json";
  SafeFile::write(asBytes(std::string(R"({"n": 1})")), file, false);
  const std::string big = R"({"n": 2, "pad": ")" + std::string(1 << 20, 'x') + "\"}";
  SafeFile::write(asBytes(big), file, true, [](const std::string&, std::size_t written) {
    if (written > 4096) throw std::system_error(ENOSPC, std::generic_category(), "disk full");
  });
  EXPECT_EQ(readN(file), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), {}),
            2);  // the file and its backup, no temporary
}

TEST(SafeFile, AFolderThatCannotBeWrittenChangesNothingAndRaisesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  ScratchFolder folder;
  const auto file = folder / "store.json";
  SafeFile::write(asBytes(std::string(R"({"n": 1})")), file, false);
  fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_NO_THROW(SafeFile::write(asBytes(std::string(R"({"n": 2})")), file, true));
  fs::permissions(folder.path, fs::perms::owner_all);
  EXPECT_EQ(readN(file), 1);
}

TEST(SafeFile, ALinkInPlaceOfTheStoreFileIsNotFollowed) {
  ScratchFolder folder;
  const auto file = folder / "store.json";
  const auto elsewhere = folder / "elsewhere.json";
  ScratchFolder::write(elsewhere, R"({"n": 7})");
  fs::create_symlink(elsewhere, file);
  EXPECT_FALSE(SafeFile::read<std::int64_t>(file, number, 5));
  SafeFile::write(asBytes(std::string(R"({"n": 8})")), file, false);
  EXPECT_EQ(readN(elsewhere), 7);
}

}  // namespace
}  // namespace tavik
