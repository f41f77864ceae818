#include "TavikCore/Models/ModelFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TempFolder.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

TEST(ModelFiles, RelativePathsMustStayInside) {
  for (const char* inside : {"a", "textures/bark.png", "models/sub/tree.obj", "..a", "a..", ".hidden"})
    EXPECT_TRUE(ModelFiles::isInside(inside)) << inside;
  for (const char* outside :
       {"", "/etc/passwd", "..", "../a", "a/../../b", "a//b", "a/", "./a", "a/.", "a/./b"})
    EXPECT_FALSE(ModelFiles::isInside(outside)) << outside;
  EXPECT_FALSE(ModelFiles::isInside(std::string_view("a\0b", 3)));
}

TEST(ModelFiles, ReadsOnlyRegularFilesWithinTheCap) {
  TempFolder t;
  fs::path file = t.put("a.txt", "12345");
  EXPECT_EQ(ModelFiles::read(file, 5), toBytes("12345"));
  EXPECT_EQ(ModelFiles::read(file, 4), std::nullopt);
  EXPECT_EQ(ModelFiles::regularSize(file), 5);
  fs::create_symlink(file, t.root() / "link.txt");
  EXPECT_EQ(ModelFiles::read(t.root() / "link.txt", 100), std::nullopt);
  EXPECT_EQ(ModelFiles::regularSize(t.root() / "link.txt"), std::nullopt);
  EXPECT_EQ(ModelFiles::read(t.root(), 100), std::nullopt);
  ASSERT_EQ(::mkfifo((t.root() / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(ModelFiles::read(t.root() / "pipe", 100), std::nullopt);
  EXPECT_EQ(ModelFiles::read(t.root() / "missing", 100), std::nullopt);
  EXPECT_EQ(ModelFiles::read(t.put("empty", ""), 0), Bytes{});
}

TEST(ModelFiles, WritesAtomicallyOverAnOldFile) {
  TempFolder t;
  fs::path file = t.put("book.json", "old and longer");
  ModelFiles::writeAtomically(file, toBytes("new"));
  EXPECT_EQ(t.text("book.json"), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(t.root()), fs::directory_iterator()), 1);
  EXPECT_THROW(ModelFiles::writeAtomically(t.root() / "no/such/folder/x", toBytes("x")), std::system_error);
}

}  // namespace
}  // namespace tavik
