#include "TavikCore/Models/YourModels.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "TempFolder.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

Bytes b(std::string_view text) {
  return toBytes(text);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(YourModels, TheShelfIsInTheUsersDocuments) {
  TempFolder t;
  {
    ScopedEnv documents("XDG_DOCUMENTS_DIR", t.root().c_str());
    EXPECT_EQ(YourModels::folder(), t.root() / "Tavik Models");
  }
  ScopedEnv relative("XDG_DOCUMENTS_DIR", "Documents");
  ScopedEnv config("XDG_CONFIG_HOME", t.root().c_str());
  passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  fs::path home = user->pw_dir;
  EXPECT_EQ(YourModels::folder(), home / "Documents" / "Tavik Models");
  t.put("user-dirs.dirs",
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(YourModels::folder(), home / "Dokumente" / "Tavik Models");
  t.put("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/papers\"\n");
  EXPECT_EQ(YourModels::folder(), fs::path("/srv/papers/Tavik Models"));
  t.put("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"papers\"\n");
  EXPECT_EQ(YourModels::folder(), home / "Documents" / "Tavik Models");
  fs::path shelf = YourModels::folder();
  EXPECT_EQ(YourModels::models(shelf), shelf / "models");
  EXPECT_EQ(YourModels::materials(shelf), shelf / "materials.json");
  EXPECT_EQ(YourModels::textures(shelf), shelf / "textures");
  EXPECT_STREQ(YourModels::name, "Tavik Models");
  EXPECT_STREQ(YourModels::library, "your-models");
}

TEST(YourModels, ListsThePlainModelsAnywhereInTheFolder) {
  TempFolder t;
  for (const char* file : {"tree.obj", "tree.far.obj", "tree.mid.obj", "tree--loop.obj", "sub/bush.obj",
                           ".cone.obj", "a/bush.obj", "b/bush.obj", "x.OBJ", ".obj", "notes.txt"})
    t.put(std::string("models/") + file, "v 0 0 0\n");
  EXPECT_EQ(YourModels::list(t.root() / "models"), (std::vector<std::string>{"bush", "tree"}));
  EXPECT_TRUE(YourModels::list(t.root() / "missing").empty());
}

TEST(YourModels, WritesAndRemovesInPathOrder) {
  TempFolder t;
  t.put("models/old.obj", "old");
  YourModels::write({{"textures/wood.png", b("WOOD")},
                     {"models/old.obj", std::nullopt},
                     {"models/never.obj", std::nullopt},
                     {"materials.json", b("{}\n")}},
                    t.root());
  EXPECT_EQ(t.text("textures/wood.png"), "WOOD");
  EXPECT_EQ(t.text("materials.json"), "{}\n");
  EXPECT_FALSE(fs::exists(t.root() / "models/old.obj"));
  // No temporary files are left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.root() / "textures"), fs::directory_iterator()), 1);
}

TEST(YourModels, StopsAtTheFirstFailureKeepingWhatWasWritten) {
  TempFolder t;
  t.put("b", "a file where a folder should be");
  EXPECT_THROW(YourModels::write({{"a.txt", b("A")}, {"b/x.png", b("X")}, {"c.txt", b("C")}}, t.root()),
               fs::filesystem_error);
  EXPECT_EQ(t.text("a.txt"), "A");
  EXPECT_FALSE(fs::exists(t.root() / "c.txt"));
}

TEST(YourModels, RefusesPathsThatLeaveTheShelf) {
  TempFolder t;
  fs::create_directories(t.root() / "shelf");
  for (const char* path : {"../escape.txt", "/tmp/escape.txt", "textures/../../escape.txt", "textures//x.png",
                           "./x.png", "textures/."}) {
    EXPECT_THROW(YourModels::write({{path, b("X")}}, t.root() / "shelf"), fs::filesystem_error) << path;
    EXPECT_THROW(YourModels::write({{path, std::nullopt}}, t.root() / "shelf"), fs::filesystem_error) << path;
  }
  EXPECT_FALSE(fs::exists(t.root() / "escape.txt"));
}

}  // namespace
}  // namespace tavik
