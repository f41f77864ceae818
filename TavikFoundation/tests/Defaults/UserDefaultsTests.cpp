#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "TavikFoundation/Defaults/UserDefaults.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

struct Defaults : ::testing::Test {
  fs::path folder;
  fs::path file;
  void SetUp() override {
    char pattern[] = "/tmp/tavik-defaults-XXXXXX";
    folder = ::mkdtemp(pattern);
    file = folder / "tavik" / UserDefaults::fileName;
  }
  void TearDown() override { fs::remove_all(folder); }
};

TEST_F(Defaults, ValuesAreStoredAndReadBackByTheNextRun) {
  {
    UserDefaults defaults(file);
    EXPECT_FALSE(defaults.value("zaza.recent").has_value());
    EXPECT_TRUE(defaults.set("zaza.author.name", JSONValue::string("Ann")));
    EXPECT_TRUE(defaults.set("zaza.count", JSONValue::number(3)));
    EXPECT_TRUE(defaults.set("tavik.sound", JSONValue::boolean(false)));
    EXPECT_TRUE(defaults.remove("zaza.count"));
  }
  UserDefaults again(file);
  EXPECT_EQ(again.string("zaza.author.name"), "Ann");
  EXPECT_EQ(again.boolean("tavik.sound"), false);
  EXPECT_FALSE(again.number("zaza.count").has_value());
  EXPECT_FALSE(again.number("zaza.author.name").has_value());  // another kind
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1);
}

TEST_F(Defaults, CommandLinePairsWinForOneRunAndAreNeverStored) {
  UserDefaults stored(file);
  stored.set("zaza.author.name", JSONValue::string("Ann"));
  UserDefaults defaults(file, {"-zaza.author.name", "Bea", "-zaza.limit", "12", "stray", "-zaza.flag"});
  EXPECT_EQ(defaults.string("zaza.author.name"), "Bea");
  EXPECT_EQ(defaults.number("zaza.limit"), 12);
  EXPECT_FALSE(defaults.value("zaza.flag").has_value());  // no value follows
  defaults.set("zaza.other", JSONValue::string("x"));
  UserDefaults next(file);
  EXPECT_EQ(next.string("zaza.author.name"), "Ann");
  EXPECT_FALSE(next.value("zaza.limit").has_value());
}

TEST_F(Defaults, ADamagedFileCountsAsNoSettings) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "{\"zaza.recent\": [";
  UserDefaults defaults(file);
  EXPECT_FALSE(defaults.value("zaza.recent").has_value());
  EXPECT_TRUE(defaults.set("zaza.recent", JSONValue::string("[]")));
  EXPECT_EQ(UserDefaults(file).string("zaza.recent"), "[]");
}

TEST_F(Defaults, ABatchWritesOnceWhenTheLastOpenBatchCloses) {
  UserDefaults defaults(file);
  {
    UserDefaults::Batch outer(defaults);
    {
      UserDefaults::Batch inner(defaults);
      defaults.set("tavik.a", JSONValue::number(1));
      defaults.set("tavik.b", JSONValue::number(2));
    }
    EXPECT_FALSE(fs::exists(file));  // still inside the outer batch
    EXPECT_EQ(defaults.number("tavik.b"), 2);
    defaults.remove("tavik.a");
  }
  UserDefaults again(file);
  EXPECT_FALSE(again.value("tavik.a").has_value());
  EXPECT_EQ(again.number("tavik.b"), 2);
}

TEST_F(Defaults, ChangesFromSeveralThreadsAllReachTheFile) {
  UserDefaults defaults(file);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&defaults, t] {
      UserDefaults::Batch batch(defaults);
      for (int i = 0; i < 50; ++i)
        defaults.set("tavik.t" + std::to_string(t) + "." + std::to_string(i), JSONValue::number(i));
    });
  for (auto& thread : threads) thread.join();
  UserDefaults again(file);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(again.number("tavik.t" + std::to_string(t) + ".49"), 49);
}

TEST_F(Defaults, AFileThatCannotBeWrittenKeepsTheValueForThisRun) {
  std::ofstream(folder / "blocker") << "a file where the folder should be";
  UserDefaults defaults(folder / "blocker" / UserDefaults::fileName);
  EXPECT_FALSE(defaults.set("zaza.author.name", JSONValue::string("Ann")));
  EXPECT_EQ(defaults.string("zaza.author.name"), "Ann");
}

TEST_F(Defaults, TheStandardFileFollowsXDGConfigHome) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  std::string keep = saved ? saved : "";
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  EXPECT_EQ(UserDefaults::standardFile(), folder / "tavik" / "defaults.json");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  ::setenv("HOME", folder.c_str(), 1);
  EXPECT_EQ(UserDefaults::standardFile(), folder / ".config" / "tavik" / "defaults.json");
  ::setenv("HOME", home.c_str(), 1);
  if (saved)
    ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace tavik
