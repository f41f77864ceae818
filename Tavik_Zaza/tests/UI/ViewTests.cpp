// The real QML over the adapters: controls found by object name, clicked,
// and a screenshot of every state saved under screenshots/.
#include <QGuiApplication>
#include <algorithm>
#include "ViewTestSupport.h"

namespace tavik {
namespace {

using Views = StudioViews;

TEST_F(Views, WelcomeWithAnEmptyLibrary) {
  EXPECT_EQ(window->title(), "Tavik Zaza");
  ASSERT_TRUE(showsItem("WelcomeView"));
  ASSERT_TRUE(showsItem("LibrarySidebar.hint"));
  EXPECT_EQ(item("LibrarySidebar.hint")->property("text").toString(), "Zaza you make or copy appear here.");
  EXPECT_FALSE(shown(item("ModePicker")));
  EXPECT_FALSE(shown(item("NoticeBar")));
  EXPECT_GE(window->minimumWidth(), 960);
  screenshot(window, "welcome");
}

TEST_F(Views, AMapOpensFromTheSidebarAndEachModeShowsItsWorkspace) {
  auto hill = own("hill", "Hill Loop");
  own("vale", "Vale");
  ASSERT_TRUE(showsItem(rowName(hill)));
  click(window, item(rowName(hill)));
  ASSERT_TRUE(showsItem("PlanMode"));
  ASSERT_TRUE(waitFor([&] { return window->title() == "Hill Loop"; }));
  ASSERT_TRUE(waitFor([&] { return item("MapIDButton")->isEnabled(); }));
  EXPECT_TRUE(item(rowName(hill))->property("selected").toBool());
  EXPECT_FALSE(shown(item("EditACopyButton")));
  EXPECT_EQ(item("SaveStateLabel")->property("word").toString(), "Saved");
  screenshot(window, "map-plan");
  auto dot = "LibrarySidebar.dot." + QString::fromStdString(hill.id());
  EXPECT_FALSE(shown(item(dot)));
  (*studio->project)->set({{"notes.txt", share(toBytes("x"))}}, "Edit");
  ASSERT_TRUE(showsItem(dot));
  EXPECT_EQ(item("SaveStateLabel")->property("word").toString(), "Edited");
  studio->save();
  ASSERT_TRUE(waitFor([&] { return !shown(item(dot)); }));
  const std::pair<const char*, const char*> modes[] = {
      {"street", "StreetViewMode"}, {"look", "LookMode"}, {"check", "CheckMode"}, {"ride", "RideRaceMode"}};
  for (const auto& [raw, view] : modes) {
    click(window, item(QString("ModePicker.") + raw));
    ASSERT_TRUE(showsItem(view)) << raw;
    EXPECT_EQ(WorkspaceModes::rawValue(*studio->mode), raw);
    settleView();
    screenshot(window, std::string("map-") + raw);
  }
  click(window, item("ModePicker.plan"));
  ASSERT_TRUE(showsItem("PlanMode"));
  click(window, item("CheckStatusButton"));
  EXPECT_EQ(*studio->mode, WorkspaceMode::check);
  ASSERT_TRUE(showsItem("CheckMode"));
}

TEST_F(Views, TheMapIDIsCopiedWithANotice) {
  auto hill = own("hill", "Hill Loop");
  ASSERT_TRUE(openChecked(hill));
  ASSERT_TRUE(waitFor([&] { return item("MapIDButton") && item("MapIDButton")->isEnabled(); }));
  click(window, item("MapIDButton"));
  auto id = QString::fromStdString(*(*studio->project)->checkedID());
  EXPECT_EQ(copied, QStringList{id});
  ASSERT_TRUE(showsItem("NoticeBar"));
  EXPECT_EQ(item("NoticeBar.text")->property("text").toString(),
            "Copied the map's ID: " + id.left(12) + "\u2026");
  EXPECT_FALSE(shown(item("NoticeBar.undo")));
  click(window, item("NoticeBar.dismiss"));
  EXPECT_FALSE(*studio->notice);
}

TEST_F(Views, AReadOnlyMapShowsEditACopy) {
  auto coast = example("coast.tavikwad", "Coast");
  ASSERT_TRUE(openChecked(coast));
  ASSERT_TRUE(showsItem("EditACopyButton"));
  EXPECT_EQ(item("SaveStateLabel")->property("word").toString(), "Read-only");
  settleView();
  screenshot(window, "read-only");
  click(window, item("EditACopyButton"));
  EXPECT_EQ(studio->openEntry()->kind, Library::Entry::Kind::mine);
  ASSERT_TRUE(waitFor([&] { return !shown(item("EditACopyButton")); }));
}

TEST_F(Views, TheEntryMenuTrashesAndTheNoticeUndoes) {
  auto hill = own("hill", "Hill Loop");
  ASSERT_TRUE(showsItem(rowName(hill)));
  click(window, item(rowName(hill)), Qt::RightButton);
  ASSERT_TRUE(showsItem("EntryMenu.moveToTrash"));
  EXPECT_TRUE(shown(item("EntryMenu.rename")));
  EXPECT_FALSE(shown(item("EntryMenu.editCopy")));
  settleView();
  screenshot(window, "entry-menu");
  click(window, item("EntryMenu.moveToTrash"));
  ASSERT_TRUE(showsItem("NoticeBar.undo"));
  EXPECT_EQ(item("NoticeBar.text")->property("text").toString(), "Moved \u201CHill Loop\u201D to the Trash.");
  EXPECT_TRUE(library->mine->empty());
  settleView();
  screenshot(window, "notice-undo");
  click(window, item("NoticeBar.undo"));
  EXPECT_EQ(library->mine->size(), 1u);
  ASSERT_TRUE(waitFor([&] { return !shown(item("NoticeBar")); }));
  EXPECT_TRUE(showsItem(rowName(hill)));
}

TEST_F(Views, TheRenameAlertOpensWithTheNameAndRenames) {
  auto hill = own("hill", "Hill Loop");
  studio->renaming.set(hill);
  ASSERT_TRUE(showsItem("RenameAlert.name"));
  auto* field = item("RenameAlert.name");
  EXPECT_EQ(field->property("text").toString(), "Hill Loop");
  settleView();
  screenshot(window, "rename-alert");
  click(window, item("RenameAlert.cancel"));
  ASSERT_TRUE(waitFor([&] { return !*studio->renaming; }));
  EXPECT_EQ(library->mine->front().name, "Hill Loop");

  studio->renaming.set(hill);
  ASSERT_TRUE(showsItem("RenameAlert.name"));
  field = item("RenameAlert.name");
  field->setProperty("text", "Valley Loop");
  click(window, item("RenameAlert.rename"));
  ASSERT_TRUE(waitFor([&] { return !*studio->renaming; }));
  EXPECT_EQ(library->mine->front().name, "Valley Loop");
}

TEST_F(Views, AnErrorShowsItsSentenceAsPlainText) {
  writeFile(rootFolder() / "<b>notes.txt", "x");
  studio->openFile(rootFolder() / "<b>notes.txt");
  ASSERT_TRUE(showsItem("ErrorAlert.message"));
  auto* message = item("ErrorAlert.message");
  EXPECT_TRUE(message->property("text").toString().contains("\u201C<b>notes.txt\u201D"));
  EXPECT_EQ(message->property("textFormat").toInt(), Qt::PlainText);
  settleView();
  screenshot(window, "error-alert");
  click(window, item("ErrorAlert.ok"));
  ASSERT_TRUE(waitFor([&] { return !*studio->openError; }));
}

TEST_F(Views, OpeningAndPackingShowWhileTheyLast) {
  auto hill = own("hill", "Hill Loop");
  studio->opening.set(hill);  // as a load under way shows it
  ASSERT_TRUE(showsItem("OpeningView"));
  EXPECT_EQ(item("OpeningView.text")->property("text").toString(), "Opening \u201CHill Loop\u201D\u2026");
  settleView();
  screenshot(window, "opening");
  studio->opening.set(std::nullopt);
  ASSERT_TRUE(openChecked(hill));
  studio->packing.set("Hill Loop");
  ASSERT_TRUE(showsItem("PackingView"));
  settleView();
  screenshot(window, "packing");
  click(window, item("PackingView.cancel"));
  EXPECT_EQ(*studio->packing, std::nullopt);
  studio->packing.set("Hill Loop");
  ASSERT_TRUE(showsItem("PackingView"));
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_EQ(*studio->packing, std::nullopt);
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

TEST_F(Views, AskingForSettingsTwiceShowsOneWindow) {
  studio->showingSettings.set(true);
  EXPECT_FALSE(*studio->showingSettings);
  studio->showingSettings.set(true);
  EXPECT_FALSE(*studio->showingSettings);
  auto windows = QGuiApplication::topLevelWindows();
  auto settings = std::count_if(windows.begin(), windows.end(), [](QWindow* w) {
    return w->objectName() == "SettingsWindow" && w->isVisible();
  });
  EXPECT_EQ(settings, 1);
  for (auto* w : windows)
    if (w->objectName() == "SettingsWindow") {
      EXPECT_EQ(w->title(), "Settings");
      EXPECT_EQ(w->size(), QSize(620, 560));
    }
}

}  // namespace
}  // namespace tavik
