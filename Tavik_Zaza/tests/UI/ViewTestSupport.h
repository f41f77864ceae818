#pragma once
// The studio window over a studio in a temporary folder: the real QML over
// the adapters, shown offscreen, with the clipboard and the file manager
// caught by the test.
#include "Tavik_Zaza/UI/StudioWindow.h"
#include "UITestSupport.h"

namespace tavik {

struct StudioViews : UITest {
  std::unique_ptr<StudioWindow> studioWindow;
  QQuickWindow* window = nullptr;
  QStringList copied;
  std::vector<fs::path> revealed;
  // Set before SetUp to give the GPX wizard sources of the test's own.
  std::function<GPXWizardModel::Services()> gpxServices;

  void SetUp() override {
    UITest::SetUp();
    StudioWindow::Platform platform;
    platform.copy = [this](const QString& text) { copied.append(text); };
    platform.reveal = [this](const fs::path& p) { revealed.push_back(p); };
    platform.defaults = defaults.get();
    platform.authorKey = authorKey.get();
    platform.libraryFolder = mapsRoot();
    platform.builtInMaps = [this] { return std::optional<fs::path>(root / "built-in"); };
    platform.gpxServices = gpxServices;
    studioWindow = std::make_unique<StudioWindow>(*studio, main, std::move(platform));
    window = studioWindow->window();
    ASSERT_NE(window, nullptr);
    window->resize(1240, 720);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  void TearDown() override {
    studioWindow.reset();
    UITest::TearDown();
  }

  QQuickItem* item(const QString& name) { return findItem(window, name); }
  bool showsItem(const QString& name) {
    return waitFor([&] { return shown(item(name)); });
  }
  QString rowName(const Library::Entry& entry) {
    return "LibrarySidebar.row." + QString::fromStdString(entry.id());
  }
  // Chooses a menu command as the menu bar would.
  void commandsPerform(const QString& key) { studioWindow->commands().perform(key); }
  // Lets bindings and drawing catch up before a screenshot.
  void settleView() { QTest::qWait(0); }
};

}  // namespace tavik
