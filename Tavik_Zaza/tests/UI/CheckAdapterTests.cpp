// The Check workspace's, the menus' and the settings window's adapters over
// a studio on a temporary library.
#include <QSignalSpy>

#include "Tavik_Zaza/UI/CheckModeModel.h"
#include "Tavik_Zaza/UI/StudioCommandsModel.h"
#include "Tavik_Zaza/UI/StudioSettingsModel.h"
#include "UITestSupport.h"

namespace tavik {
namespace {

using CheckAdapters = UITest;

TEST_F(CheckAdapters, TheCheckModeFollowsTheAnalysisAndRemembersItsTab) {
  auto hill = own("hill", "Hill Loop");
  ASSERT_TRUE(openChecked(hill));
  studio->mode.set(WorkspaceMode::check);
  CheckModeFactory factory(*studio, *defaults);
  QObject owner;
  auto* check = qobject_cast<CheckModeModel*>(factory.make(&owner));
  ASSERT_NE(check, nullptr);
  QSignalSpy verdict(check, &CheckModeModel::hasVerdictChanged);
  QSignalSpy tab(check, &CheckModeModel::tabChanged);
  ASSERT_TRUE(waitFor([&] { return check->hasVerdict(); }));
  EXPECT_EQ(verdict.count(), 1);
  EXPECT_FALSE(check->checking());
  EXPECT_EQ(check->tab(), "overview");
  check->setTab("files");
  check->setTab("files");
  check->setTab("nonsense");
  EXPECT_EQ(tab.count(), 1);
  EXPECT_EQ(factory.memory().lastTab.at((*studio->project)->id().uuidString()), CheckTab::files);
  delete check;  // the workspace leaves

  // A focus with a file, sent while Check shows, selects it at once.
  auto* again = qobject_cast<CheckModeModel*>(factory.make(&owner));
  EXPECT_EQ(again->tab(), "files");
  EXPECT_TRUE(again->hasVerdict());  // the cached analysis at once
  QSignalSpy selected(again, &CheckModeModel::selectedFileChanged);
  StudioFocus focus;
  focus.path = "map.json#name";
  studio->focus.set(focus);
  EXPECT_EQ(again->selectedFile(), "map.json");
  EXPECT_EQ(selected.count(), 1);
  EXPECT_FALSE(*studio->focus);
}

TEST_F(CheckAdapters, MenuItemsFollowTheOpenMap) {
  StudioCommandsModel commands(*studio, {});
  QSignalSpy items(&commands, &StudioCommandsModel::itemsChanged);
  auto enabled = [&](const QString& key) { return commands.items()[key].toMap()["enabled"].toBool(); };
  EXPECT_FALSE(enabled("save"));
  EXPECT_FALSE(enabled("mode.check"));
  EXPECT_EQ(commands.items()["mode.check"].toMap()["shortcut"].toString(), "Ctrl+4");
  auto hill = own("hill", "Hill Loop");
  ASSERT_TRUE(openChecked(hill));
  EXPECT_TRUE(enabled("save"));
  EXPECT_TRUE(enabled("mode.check"));
  EXPECT_GE(items.count(), 1);
  EXPECT_EQ(commands.recent(), QStringList{"Hill Loop"});
  (*studio->project)->set({{"notes.txt", share(toBytes("x"))}}, "Edit Notes");
  EXPECT_EQ(commands.items()["undo"].toMap()["title"].toString(), "Undo Edit Notes");
  EXPECT_TRUE(enabled("revert"));
  commands.perform("mode.look");
  EXPECT_EQ(*studio->mode, WorkspaceMode::look);
  commands.perform("undo");
  EXPECT_FALSE(enabled("revert"));
}

TEST_F(CheckAdapters, TheSettingsAdapterFollowsTheKeyFromElsewhere) {
  QStringList copied;
  StudioSettingsModel settings(*authorKey, *defaults, mapsRoot(),
                               {{}, [&](const QString& text) { copied.append(text); }});
  QSignalSpy hasKey(&settings, &StudioSettingsModel::hasKeyChanged);
  settings.copyPublicKey();  // no key: nothing to copy
  EXPECT_TRUE(copied.isEmpty());
  authorKey->make();  // made by signing a map, say
  EXPECT_TRUE(settings.hasKey());
  EXPECT_EQ(hasKey.count(), 1);
  settings.copyPublicKey();
  ASSERT_EQ(copied.size(), 1);
  EXPECT_EQ(copied.front().size(), 64);
  EXPECT_NE(copied.front().toStdString(),
            AuthorKey::keyText(*authorKey->current()));  // never the private half
  settings.setName("Ann");
  EXPECT_EQ(defaults->string("zaza.author.name"), "Ann");
  EXPECT_TRUE(settings.nameProblem().isEmpty());
}

}  // namespace
}  // namespace tavik
