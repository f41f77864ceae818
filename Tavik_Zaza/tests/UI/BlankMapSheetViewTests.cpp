// The new-blank-map sheet over the real QML: the chips, the line under the
// name, Create opening the new map, and the sheet's launch flags.
#include <QSignalSpy>

#include "ViewTestSupport.h"

namespace tavik {
namespace {

// Types into the focused control key by key.
void typeText(QQuickWindow* window, const char* text) {
  for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
}

using BlankSheetViews = StudioViews;

TEST_F(BlankSheetViews, ChooseACountryAndALookThenCreate) {
  studio->showingNewMap.set(true);
  ASSERT_TRUE(showsItem("NewBlankMapSheet.create"));
  EXPECT_FALSE(item("NewBlankMapSheet.create")->isEnabled());
  EXPECT_TRUE(item("NewBlankMapSheet.folderLine")->property("text").toString().startsWith("Saved in "));
  EXPECT_TRUE(item("NewBlankMapSheet.country.countryside")->property("selected").toBool());

  click(window, item("NewBlankMapSheet.country.alpine"));
  click(window, item("NewBlankMapSheet.look.golden-hour"));
  ASSERT_TRUE(
      waitFor([&] { return item("NewBlankMapSheet.country.alpine")->property("selected").toBool(); }));
  EXPECT_FALSE(item("NewBlankMapSheet.country.countryside")->property("selected").toBool());
  EXPECT_EQ(item("BlankMapPreview.country")->property("text").toString(), "Mountains");
  EXPECT_EQ(item("BlankMapPreview.look")->property("text").toString(), "Golden hour");

  auto* field = item("NewBlankMapSheet.name");
  field->forceActiveFocus();
  typeText(window, "Ember Loop");
  ASSERT_TRUE(waitFor([&] { return item("NewBlankMapSheet.create")->isEnabled(); }));
  settleView();
  screenshot(window, "blank-map-sheet");

  click(window, item("NewBlankMapSheet.create"));
  ASSERT_TRUE(waitFor([&] { return *studio->project != nullptr; }));
  EXPECT_FALSE(*studio->showingNewMap);
  EXPECT_TRUE(fs::exists(mapsRoot() / "ember-loop" / "theme.json"));
  EXPECT_NE(readFile(mapsRoot() / "ember-loop" / "map.json").find("\"alpine\""), std::string::npos);
}

TEST_F(BlankSheetViews, AnUnacceptableNameShowsItsProblemAndEscapeCloses) {
  studio->showingNewMap.set(true);
  ASSERT_TRUE(showsItem("NewBlankMapSheet.name"));
  item("NewBlankMapSheet.name")->forceActiveFocus();
  typeText(window, "www.example.com");
  ASSERT_TRUE(waitFor([&] {
    return !item("NewBlankMapSheet.folderLine")->property("text").toString().startsWith("\u26A0 Saved");
  }));
  EXPECT_FALSE(item("NewBlankMapSheet.create")->isEnabled());
  QTest::keyClick(window, Qt::Key_Return);
  EXPECT_TRUE(fs::is_empty(mapsRoot()));
  settleView();
  screenshot(window, "blank-map-sheet-problem");
  QTest::keyClick(window, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&] { return !*studio->showingNewMap; }));
  EXPECT_TRUE(fs::is_empty(mapsRoot()));
}

TEST_F(BlankSheetViews, TheLaunchFlagsFillTheSheetAndCreate) {
  defaults->set("zaza-new-name", JSONValue::string("Red Loop"));
  defaults->set("zaza-new-country", JSONValue::string("mars"));
  defaults->set("zaza-new-look", JSONValue::string("red-planet"));
  defaults->set("zaza-new-create", JSONValue::boolean(true));
  studio->showingNewMap.set(true);
  ASSERT_TRUE(waitFor([&] { return *studio->project != nullptr; }));
  const auto map = readFile(mapsRoot() / "red-loop" / "map.json");
  EXPECT_NE(map.find("\"Red Loop\""), std::string::npos);
  EXPECT_NE(map.find("\"mars\""), std::string::npos);
  EXPECT_NE(readFile(mapsRoot() / "red-loop" / "theme.json").find("#b0623a"), std::string::npos);
}

}  // namespace
}  // namespace tavik
