// The Check workspace, the menu bar and the settings window over the real
// QML, with a screenshot of each state.
#include <QGuiApplication>

#include "ViewTestSupport.h"

namespace tavik {
namespace {

using CheckViews = StudioViews;

QString text(QQuickItem* item) {
  return item ? item->property("text").toString() : QString();
}

QQuickWindow* settingsWindow() {
  for (auto* w : QGuiApplication::topLevelWindows())
    if (w->objectName() == "SettingsWindow") return qobject_cast<QQuickWindow*>(w);
  return nullptr;
}

TEST_F(CheckViews, AMapStillBeingCheckedShowsTheGreyBanner) {
  auto hill = own("hill", "Hill Loop");
  ASSERT_TRUE(openChecked(hill));
  // An edit starts a check that waits a moment: the Check workspace opens
  // on a map without an analysis for it.
  (*studio->project)->set({{"notes.txt", share(toBytes("x"))}}, "Edit Notes");
  studio->mode.set(WorkspaceMode::check);
  ASSERT_TRUE(showsItem("VerdictBanner"));
  EXPECT_TRUE(shown(item("VerdictBanner.spinner")));
  EXPECT_EQ(text(item("VerdictBanner.headline")), "Checking Hill Loop\u2026");
  EXPECT_TRUE(shown(item("CheckMode.checking")));
  EXPECT_EQ(text(item("CheckMode.checking")), "Checking\u2026");
  screenshot(window, "check-checking");
  // Then the verdict arrives and the indicator goes.
  ASSERT_TRUE(waitFor([&] { return shown(item("VerdictBanner.seal")); }));
  ASSERT_TRUE(waitFor([&] { return !shown(item("CheckMode.checking")); }));
}

TEST_F(CheckViews, AReadyMapShowsTheGreenSealAndTheGalleryBox) {
  auto hill = own("hill", "Hill Loop");
  ASSERT_TRUE(openChecked(hill));
  studio->mode.set(WorkspaceMode::check);
  ASSERT_TRUE(waitFor([&] { return shown(item("VerdictBanner.seal")); }));
  EXPECT_EQ(text(item("VerdictBanner.seal")), "\u2714");
  EXPECT_FALSE(shown(item("VerdictBanner.problems")));
  EXPECT_TRUE(shown(item("VerdictBanner.gallery")));
  EXPECT_FALSE(text(item("VerdictBanner.galleryText")).isEmpty());
  EXPECT_TRUE(shown(item("CheckOverview")));  // a folder map starts on Overview
  for (const auto* tab : {"overview", "review", "issues", "budgets", "files", "details"})
    EXPECT_TRUE(shown(item(QString("CheckMode.tab.") + tab))) << tab;
  settleView();
  screenshot(window, "check-ready");

  // The tab is remembered when Check is left and shown again.
  click(window, item("CheckMode.tab.budgets"));
  ASSERT_TRUE(showsItem("CheckBudgets"));
  studio->mode.set(WorkspaceMode::plan);
  ASSERT_TRUE(showsItem("PlanMode"));
  studio->mode.set(WorkspaceMode::check);
  ASSERT_TRUE(showsItem("CheckBudgets"));
  EXPECT_TRUE(shown(item("VerdictBanner.seal")));  // the cached analysis at once
}

TEST_F(CheckViews, ANotReadyMapListsItsProblemsThatLeadToTheirTab) {
  writeFile(mapsRoot() / "broken" / "map.json", R"({"format":2,"name":"Broken Loop"})");
  library->reload();
  auto broken = *library->entryForFolder(mapsRoot() / "broken");
  ASSERT_TRUE(openChecked(broken));
  studio->mode.set(WorkspaceMode::check);
  ASSERT_TRUE(waitFor([&] { return shown(item("VerdictBanner.problem.0")); }));
  EXPECT_EQ(text(item("VerdictBanner.seal")), "\u2716");
  auto* problem = item("VerdictBanner.problem.0");
  EXPECT_EQ(problem->property("helpText").toString(), "Go to Issues");
  EXPECT_TRUE(text(item("CheckMode.tab.issues")).startsWith("Issues ("));
  settleView();
  screenshot(window, "check-not-ready");
  click(window, problem);
  ASSERT_TRUE(showsItem("CheckIssues"));
}

TEST_F(CheckViews, TheMenusShowTheirCommandsTheDesktopsWay) {
  auto hill = own("hill", "Hill Loop");
  ASSERT_TRUE(openChecked(hill));
  auto* file = findNamed(window, "StudioMenuBar.file");
  ASSERT_NE(file, nullptr);
  QMetaObject::invokeMethod(file, "open");
  ASSERT_TRUE(showsItem("Command.duplicate"));
  EXPECT_EQ(text(item("Command.duplicate")), "Duplicate");
  EXPECT_EQ(text(item("Command.duplicate.shortcut")), "Shift+Ctrl+S");
  EXPECT_TRUE(item("Command.save")->isEnabled());
  EXPECT_FALSE(item("Command.revert")->isEnabled());
  settleView();
  screenshot(window, "menu-file");
  click(window, item("Command.close"));
  ASSERT_TRUE(waitFor([&] { return !*studio->project; }));

  auto* view = findNamed(window, "StudioMenuBar.view");
  QMetaObject::invokeMethod(view, "open");
  ASSERT_TRUE(showsItem("Command.mode.check"));
  EXPECT_FALSE(item("Command.mode.check")->isEnabled());
  EXPECT_EQ(text(item("Command.mode.check.shortcut")), "Ctrl+4");
  settleView();
  screenshot(window, "menu-view");
  QMetaObject::invokeMethod(view, "close");

  // The keys work without opening a menu.
  QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(waitFor([&] { return *studio->showingNewMap; }));
}

TEST_F(CheckViews, TheSettingsWindowMakesAndDeletesTheKey) {
  commandsPerform("settings");
  auto* settings = settingsWindow();
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
  EXPECT_EQ(settings->title(), "Settings");
  auto in = [&](const QString& name) { return findItem(settings, name); };
  ASSERT_TRUE(waitFor([&] { return shown(in("StudioSettingsView.make")); }));
  EXPECT_TRUE(shown(in("StudioSettingsView.noKey")));
  EXPECT_FALSE(shown(in("StudioSettingsView.shortName")));
  EXPECT_FALSE(shown(in("StudioSettingsView.nameProblem")));
  click(settings, in("StudioSettingsView.name"));
  QTest::keyClick(settings, Qt::Key_A);
  EXPECT_EQ(defaults->string("zaza.author.name"), "a");                               // stored at once
  ASSERT_TRUE(waitFor([&] { return shown(in("StudioSettingsView.nameProblem")); }));  // too short
  EXPECT_EQ(text(in("StudioSettingsView.libraryPath")),
            QString::fromStdString(Library::displayPath(mapsRoot().string())));
  screenshot(settings, "settings-no-key");

  click(settings, in("StudioSettingsView.make"));
  ASSERT_TRUE(waitFor([&] { return shown(in("StudioSettingsView.shortName")); }));
  auto key = authorKey->current();
  ASSERT_TRUE(key);
  EXPECT_EQ(text(in("StudioSettingsView.shortName")), QString::fromStdString(key->shortID()));
  click(settings, in("StudioSettingsView.copy"));
  ASSERT_EQ(copied.size(), 1);
  EXPECT_EQ(copied.front(), QString::fromStdString(hex(key->publicKey())));
  screenshot(settings, "settings-key");

  click(settings, in("StudioSettingsView.delete"));
  ASSERT_TRUE(waitFor([&] { return shown(in("DeleteKeyAlert.delete")); }));
  screenshot(settings, "settings-delete-alert");
  click(settings, in("DeleteKeyAlert.delete"));
  ASSERT_TRUE(waitFor([&] { return shown(in("StudioSettingsView.make")); }));
  EXPECT_FALSE(authorKey->current());
  settings->close();
}

}  // namespace
}  // namespace tavik
