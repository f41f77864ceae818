#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "TavikNet/Identity/IdentityFile.h"

namespace tavik {
namespace {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char name[] = "/tmp/taviknet-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

TEST(IdentityFile, SavesOwnerOnlyAndLoadsBack) {
  TempDir dir;
  auto file = dir.path / "identity";
  {
    std::ofstream loose(file);
    loose << "old";
  }
  std::filesystem::permissions(file, std::filesystem::perms::all);
  Identity::Seed seed{};
  seed.fill(9);
  Identity id(seed, 42);
  IdentityFile::save(id, file);
  struct stat info;
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 40);
  EXPECT_EQ(IdentityFile::load(file), id);
  EXPECT_FALSE(std::filesystem::exists(dir.path / "identity.new"));
}

TEST(IdentityFile, RefusesMissingAndMalformedFiles) {
  TempDir dir;
  EXPECT_FALSE(IdentityFile::load(dir.path / "none"));
  std::ofstream(dir.path / "short") << "0123456789";
  EXPECT_FALSE(IdentityFile::load(dir.path / "short"));
  std::ofstream(dir.path / "long") << std::string(41, 'x');
  EXPECT_FALSE(IdentityFile::load(dir.path / "long"));
  EXPECT_THROW(IdentityFile::save(Identity(Identity::Seed{}, 1), dir.path / "missing" / "id"),
               IdentityFile::WriteFailed);
}

}  // namespace
}  // namespace tavik
