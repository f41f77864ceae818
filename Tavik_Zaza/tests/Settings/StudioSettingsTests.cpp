#include "Tavik_Zaza/Settings/StudioSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace tavik {
namespace {

namespace fs = std::filesystem;

struct AuthorName : ::testing::Test {
  fs::path root;
  std::unique_ptr<UserDefaults> defaults;
  void SetUp() override {
    char pattern[] = "/tmp/tavik-settings-XXXXXX";
    root = ::mkdtemp(pattern);
    defaults = std::make_unique<UserDefaults>(root / "defaults.json");
  }
  void TearDown() override { fs::remove_all(root); }
};

TEST_F(AuthorName, SavingTrimsAndEmptyRemoves) {
  StudioSettings::saveAuthorName(*defaults, "  Ann Rider \n");
  EXPECT_EQ(defaults->string(StudioSettings::authorNameKey), "Ann Rider");
  EXPECT_EQ(StudioSettings::authorName(*defaults), "Ann Rider");
  // The name is stored, not cached: a new reader of the same file sees it.
  EXPECT_EQ(StudioSettings::authorName(UserDefaults(root / "defaults.json")), "Ann Rider");
  StudioSettings::saveAuthorName(*defaults, "   ");
  EXPECT_EQ(defaults->value(StudioSettings::authorNameKey), std::nullopt);
  EXPECT_EQ(StudioSettings::authorNameProblem("   "), std::nullopt);
  EXPECT_EQ(StudioSettings::authorName(*defaults), "Your Name");
}

TEST_F(AuthorName, AStoredNameThatBreaksTheRulesIsNotUsed) {
  for (auto name : {"A", "Tavik", "ann.example.com", ""}) {
    defaults->set(StudioSettings::authorNameKey, JSONValue::string(name));
    EXPECT_EQ(StudioSettings::authorName(*defaults), "Your Name") << name;
  }
  defaults->set(StudioSettings::authorNameKey, JSONValue::number(7));
  EXPECT_EQ(StudioSettings::authorName(*defaults), "Your Name");
  // A place name holding a rude fragment is a fine name.
  defaults->set(StudioSettings::authorNameKey, JSONValue::string("Scunthorpe"));
  EXPECT_EQ(StudioSettings::authorNameProblem("Scunthorpe"), std::nullopt);
  EXPECT_EQ(StudioSettings::authorName(*defaults), "Scunthorpe");
}

TEST(StudioSettings, AuthorNameProblems) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"Anna", std::nullopt},
      {"  Anna  ", std::nullopt},
      {"", std::nullopt},
      {"A", "At least 2 characters."},
      {"Seventeen letters", "16 characters at most."},
      {"Anna_B", "Letters, numbers, spaces, hyphens, apostrophes and full stops only."},
      {"ann.example.com", "No links or handles."},
      {"Rider 12345", "No more than four digits."},
      {"Tavik", "That name is kept for Tavik's own maps."},
      {"Admin", "That name is kept for Tavik's own maps."},
      {"Big Shit", "Please choose a different name."},
  };
  for (const auto& [name, problem] : cases)
    EXPECT_EQ(StudioSettings::authorNameProblem(name), problem) << name;
}

}  // namespace
}  // namespace tavik
