#include <gtest/gtest.h>

#include <fstream>

#include "../Library/LibraryTestSupport.h"
#include "Tavik_Zaza/Wizards/BlankMapSheet.h"

namespace tavik {
namespace {

struct BlankSheet : LibraryTest {};

TEST_F(BlankSheet, TheNameDecidesCreateAndTheFolderLine) {
  auto& library = make();
  BlankMapSheet sheet;
  EXPECT_FALSE(sheet.canCreate());
  EXPECT_EQ(sheet.folderLine(library), "Saved in " + Library::displayPath(mapsRoot().string()));
  sheet.name = "  Ember Loop \n";
  EXPECT_TRUE(sheet.canCreate());
  EXPECT_EQ(sheet.folderLine(library),
            "Saved in " + Library::displayPath((mapsRoot() / "ember-loop").string()));
  fs::create_directories(mapsRoot() / "ember-loop");
  EXPECT_EQ(sheet.folderLine(library),
            "Saved in " + Library::displayPath(library.newFolder("Ember Loop").string()));
  sheet.name = "www.example.com";
  EXPECT_TRUE(sheet.nameProblem());
  EXPECT_FALSE(sheet.create(library, "Ann"));
  EXPECT_FALSE(sheet.failure);
}

TEST_F(BlankSheet, CreateWritesTheTrimmedMapIntoANewFolder) {
  auto& library = make();
  BlankMapSheet sheet;
  sheet.name = " Ember Loop ";
  sheet.country = *BlankMap::Country::named("mars");
  auto folder = sheet.create(library, "Ann");
  ASSERT_TRUE(folder) << sheet.failure.value_or("");
  EXPECT_EQ(*folder, mapsRoot() / "ember-loop");
  std::ifstream in(*folder / "map.json");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto map = JSONValue::parse(text);
  EXPECT_EQ(*map.asObject()->find("name")->asString(), "Ember Loop");
  EXPECT_TRUE(fs::exists(*folder / "theme.json"));
  // A second create takes the next free folder.
  auto second = sheet.create(library, "Ann");
  ASSERT_TRUE(second);
  EXPECT_NE(*second, *folder);
}

TEST_F(BlankSheet, LaunchFlags) {
  BlankMapSheet sheet;
  UserDefaults none(root / "none.json", {"-zaza-new-country", "Mars", "-zaza-new-create", "YES"});
  EXPECT_TRUE(sheet.applyLaunchFlags(none));
  EXPECT_EQ(sheet.country.id, "countryside");
  EXPECT_FALSE(sheet.canCreate());
  UserDefaults all(root / "all.json",
                   {"-zaza-new-name", "Col", "-zaza-new-country", "snow", "-zaza-new-look", "hell"});
  EXPECT_FALSE(sheet.applyLaunchFlags(all));
  EXPECT_EQ(sheet.name, "Col");
  EXPECT_EQ(sheet.country.id, "snow");
  EXPECT_EQ(sheet.look.id, "hell");
  EXPECT_EQ(
      BlankMapSheet::footerText(),
      "A " + BlankMap::lapText() + " loop with a climb and a sprint. Change anything in Plan and Look.");
}

}  // namespace
}  // namespace tavik
