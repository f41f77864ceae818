// The adapters over a studio on a temporary library: their properties, the
// signals they send (only for real changes) and what they write through.
#include <QDir>
#include <QSignalSpy>

#include "Tavik_Zaza/UI/LibrarySidebarModel.h"
#include "Tavik_Zaza/UI/StudioInstance.h"
#include "Tavik_Zaza/UI/StudioRootModel.h"
#include "Tavik_Zaza/UI/TavikZazaApp.h"
#include "Tavik_Zaza/UI/WorkspaceModel.h"
#include "UITestSupport.h"

namespace tavik {
namespace {

struct Adapters : UITest {
  std::unique_ptr<StudioRootModel> root;
  std::unique_ptr<WorkspaceModel> workspace;
  std::unique_ptr<LibrarySidebarModel> sidebar;
  QStringList copied;
  std::vector<fs::path> revealed;

  void SetUp() override {
    UITest::SetUp();
    root = std::make_unique<StudioRootModel>(*studio, main);
    workspace =
        std::make_unique<WorkspaceModel>(*studio, [this](const QString& text) { copied.append(text); });
    sidebar =
        std::make_unique<LibrarySidebarModel>(*studio, [this](const fs::path& p) { revealed.push_back(p); });
  }
  void TearDown() override {
    sidebar.reset();
    workspace.reset();
    root.reset();
    UITest::TearDown();
  }
};

TEST_F(Adapters, OpeningAMapNotifiesOnceForEachChange) {
  auto hill = own("hill", "Hill Loop");
  QSignalSpy title(root.get(), &StudioRootModel::windowTitleChanged);
  QSignalSpy opening(root.get(), &StudioRootModel::openingNameChanged);
  QSignalSpy mode(root.get(), &StudioRootModel::modeChanged);
  EXPECT_EQ(root->windowTitle(), "Tavik Zaza");
  studio->open(hill);
  EXPECT_EQ(root->openingName(), "Hill Loop");
  ASSERT_TRUE(waitFor([&] { return root->hasProject(); }));
  EXPECT_EQ(root->windowTitle(), "Hill Loop");
  EXPECT_EQ(title.count(), 1);
  EXPECT_EQ(opening.count(), 2);  // set, then cleared
  root->setMode("check");
  root->setMode("check");
  root->setMode("Check");  // not a mode
  EXPECT_EQ(mode.count(), 1);
  EXPECT_EQ(*studio->mode, WorkspaceMode::check);
}

TEST_F(Adapters, TheToolbarFollowsTheCheckAndCopiesTheID) {
  auto hill = own("hill", "Hill Loop");
  studio->open(hill);
  ASSERT_TRUE(waitFor([&] { return root->hasProject(); }));
  if (!workspace->hasReport()) {
    EXPECT_EQ(workspace->checkLabel(), "Checking\u2026");
    EXPECT_FALSE(workspace->hasMapID());
    EXPECT_EQ(workspace->mapIDLabel(), "\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7");
  }
  QSignalSpy idChanged(workspace.get(), &WorkspaceModel::mapIDLabelChanged);
  ASSERT_TRUE(waitFor([&] { return workspace->hasMapID(); }));
  EXPECT_EQ(workspace->mapIDLabel().size(), 8);
  EXPECT_FALSE(workspace->readOnly());
  EXPECT_EQ(workspace->saveWord(), "Saved");
  workspace->copyMapID();
  auto id = QString::fromStdString(*(*studio->project)->checkedID());
  EXPECT_EQ(copied, QStringList{id});
  EXPECT_EQ(root->noticeText(), "Copied the map's ID: " + id.left(12) + "\u2026");
  EXPECT_FALSE(root->noticeUndo());

  QSignalSpy modeChanged(root.get(), &StudioRootModel::modeChanged);
  workspace->showCheck();
  workspace->showCheck();
  EXPECT_EQ(modeChanged.count(), 1);
}

TEST_F(Adapters, AReadOnlyMapOffersEditACopy) {
  auto coast = example("coast.tavikwad", "Coast");
  studio->open(coast);
  ASSERT_TRUE(waitFor([&] { return root->hasProject(); }));
  EXPECT_TRUE(workspace->readOnly());
  EXPECT_EQ(workspace->saveWord(), "Read-only");
  QSignalSpy readOnly(workspace.get(), &WorkspaceModel::readOnlyChanged);
  workspace->editCopy();
  EXPECT_FALSE(workspace->readOnly());
  EXPECT_EQ(readOnly.count(), 1);
  EXPECT_TRUE(root->noticeText().endsWith("is now one of your maps: your changes save in My Zaza."));
}

TEST_F(Adapters, RenameGoesThroughTheStudioAndClosesTheAlert) {
  auto hill = own("hill", "Hill Loop");
  sidebar->perform(QString::fromStdString(hill.id()), "rename");
  EXPECT_TRUE(root->renaming());
  EXPECT_EQ(root->renamingName(), "Hill Loop");
  root->cancelRename();
  EXPECT_FALSE(root->renaming());
  EXPECT_EQ(library->mine->front().name, "Hill Loop");
  sidebar->perform(QString::fromStdString(hill.id()), "rename");
  root->renameTo("Valley Loop");
  EXPECT_FALSE(root->renaming());
  EXPECT_EQ(library->mine->front().name, "Valley Loop");
}

TEST_F(Adapters, DropsOpenEachFileInTurnAndTheOpenPanelTakesAFolderByItsMapFile) {
  EXPECT_FALSE(root->drop({}));
  writeFile(rootFolder() / "a.txt", "x");
  writeFile(rootFolder() / "b.gpx", "<gpx/>");
  EXPECT_TRUE(root->drop({QUrl::fromLocalFile(QString::fromStdString((rootFolder() / "a.txt").string())),
                          QUrl::fromLocalFile(QString::fromStdString((rootFolder() / "b.gpx").string()))}));
  EXPECT_TRUE(root->openError().contains("a.txt"));
  EXPECT_TRUE(root->showingNewFromGPX());
  EXPECT_EQ(root->pendingGPXName(), "b.gpx");
  root->closeNewMapSheets();
  EXPECT_EQ(root->pendingGPXName(), "");

  writeFile(rootFolder() / "far" / "map.json", mapText("Far Away"));
  studio->showingOpenPanel.set(true);
  root->openPanelChose(
      QUrl::fromLocalFile(QString::fromStdString((rootFolder() / "far" / "map.json").string())));
  EXPECT_FALSE(root->showingOpenPanel());
  ASSERT_TRUE(waitFor([&] { return root->hasProject(); }));
  EXPECT_EQ(root->windowTitle(), "Far Away");
  EXPECT_EQ(library->opened->front().location, (rootFolder() / "far").string());
}

TEST_F(Adapters, ExportWritesTheFileAndSaysSo) {
  auto hill = own("hill", "Hill Loop");
  ASSERT_TRUE(openChecked(hill));
  studio->exportOpenMap();
  ASSERT_TRUE(waitFor([&] { return root->exporting(); }));
  EXPECT_EQ(root->exportFileName(), "hill-loop.tavikwad");
  auto target = rootFolder() / "out" / "mine.tavikwad";
  fs::create_directories(target.parent_path());
  root->exportTo(QUrl::fromLocalFile(QString::fromStdString(target.string())));
  EXPECT_FALSE(root->exporting());
  EXPECT_EQ(root->noticeText(), "Exported \u201Cmine.tavikwad\u201D.");
  EXPECT_TRUE(readFile(target).starts_with("PK"));

  studio->exportOpenMap();
  ASSERT_TRUE(waitFor([&] { return root->exporting(); }));
  root->exportTo(
      QUrl::fromLocalFile(QString::fromStdString((rootFolder() / "gone" / "x.tavikwad").string())));
  EXPECT_FALSE(root->exporting());
  EXPECT_TRUE(root->openError().startsWith("The map couldn't be exported: "))
      << root->openError().toStdString();
}

TEST_F(Adapters, TheSidebarListsSectionsAndFollowsTheSelection) {
  auto hill = own("hill", "Hill Loop");
  auto roles = sidebar->roleNames();
  auto kindAt = [&](int row) {
    return sidebar->data(sidebar->index(row), LibrarySidebarModel::RowKind).toString();
  };
  auto titleAt = [&](int row) {
    return sidebar->data(sidebar->index(row), LibrarySidebarModel::Title).toString();
  };
  ASSERT_EQ(sidebar->rowCount(), 3);
  EXPECT_EQ(kindAt(0), "header");
  EXPECT_EQ(titleAt(0), "My Zaza");
  EXPECT_EQ(kindAt(1), "entry");
  EXPECT_EQ(titleAt(1), "Hill Loop");
  EXPECT_EQ(titleAt(2), "Tavik's Zaza");

  QSignalSpy selection(sidebar.get(), &LibrarySidebarModel::selectionChanged);
  QSignalSpy reset(sidebar.get(), &QAbstractItemModel::modelReset);
  auto id = QString::fromStdString(hill.id());
  sidebar->select(id);
  sidebar->select(id);
  EXPECT_EQ(selection.count(), 1);
  EXPECT_EQ(sidebar->selection(), id);
  ASSERT_TRUE(waitFor([&] { return root->hasProject(); }));
  EXPECT_EQ(reset.count(), 0);  // no row changed
  (*studio->project)->set({{"notes.txt", share(toBytes("x"))}}, "Edit");
  EXPECT_TRUE(sidebar->data(sidebar->index(1), LibrarySidebarModel::Dot).toBool());

  auto items = sidebar->menuItems(id);
  ASSERT_EQ(items.size(), 8);
  EXPECT_EQ(items.front().toMap()["title"].toString(), "Open");
  EXPECT_TRUE(items.back().toMap()["destructive"].toBool());
  sidebar->perform(id, "reveal");
  EXPECT_EQ(revealed, (std::vector<fs::path>{hill.location}));
}

TEST_F(Adapters, ASecondLaunchHandsItsFilesOver) {
  auto name = QString::fromStdString((rootFolder() / "studio.socket").string());
  QStringList received;
  StudioInstance first([&](const QStringList& files) { received = files; });
  ASSERT_TRUE(first.listen(name));
  EXPECT_TRUE(StudioInstance::handOver(name, {"/maps/a.tavikwad", "relative/b.gpx", "/maps/c"}));
  ASSERT_TRUE(waitFor([&] { return !received.isEmpty(); }));
  EXPECT_EQ(received, (QStringList{"/maps/a.tavikwad", "/maps/c"}));
  EXPECT_FALSE(
      StudioInstance::handOver(QString::fromStdString((rootFolder() / "nobody.socket").string()), {"/x"}));
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

TEST(TavikZazaApp, FilesAreTheArgumentsThatAreNoKeyOrValue) {
  auto cwd = QDir::currentPath();
  EXPECT_EQ(TavikZazaApp::files({"-zaza-mode", "check", "/maps/a.tavikwad", "b.gpx", "-zaza-rename", "true"}),
            (QStringList{"/maps/a.tavikwad", cwd + "/b.gpx"}));
  EXPECT_EQ(TavikZazaApp::files({}), QStringList{});
  EXPECT_EQ(TavikZazaApp::files({"-zaza-open"}), QStringList{});
}

}  // namespace
}  // namespace tavik
