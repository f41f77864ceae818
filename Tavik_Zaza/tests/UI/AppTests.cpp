// The whole application over folders of its own: the launch flags on its
// command line put the window in a state, as a person reproduces a screen.
#include <stdlib.h>

#include <QGuiApplication>
#include <map>

#include "Tavik_Zaza/UI/TavikZazaApp.h"
#include "UITestSupport.h"

namespace tavik {
namespace {

struct App : ::testing::Test {
  fs::path root;
  std::map<std::string, std::optional<std::string>> saved;

  void setEnv(const std::string& name, const fs::path& value) {
    if (!saved.count(name)) {
      const char* old = std::getenv(name.c_str());
      saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void SetUp() override {
    char pattern[] = "/tmp/tavik-app-XXXXXX";
    root = ::mkdtemp(pattern);
    setEnv("XDG_CONFIG_HOME", root / "config");
    setEnv("XDG_DATA_HOME", root / "data");
    setEnv("XDG_RUNTIME_DIR", root / "runtime");
    fs::create_directories(root / "runtime");
    fs::permissions(root / "runtime", fs::perms::owner_all);
    // The documents folder, and so the library, inside the test's folder.
    writeFile(root / "config" / "user-dirs.dirs",
              "XDG_DOCUMENTS_DIR=\"" + (root / "Documents").string() + "\"\n");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved)
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    fs::remove_all(root);
  }
};

TEST_F(App, LaunchFlagsOpenAMapInAModeWithANotice) {
  writeFile(root / "Documents" / "Tavik Zaza" / "hill" / "map.json", mapText("Hill Loop"));
  TavikZazaApp app({"-zaza-open", "hill", "-zaza-mode", "look", "-zaza-notice", "Welcome back"});
  auto* window = app.window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(waitFor([&] { return window->title() == "Hill Loop"; }));
  ASSERT_TRUE(waitFor([&] { return shown(findItem(window, "LookMode")); }));
  ASSERT_TRUE(waitFor([&] { return shown(findItem(window, "NoticeBar.undo")); }));
  EXPECT_EQ(findItem(window, "NoticeBar.text")->property("text").toString(), "Welcome back");
  EXPECT_GE(window->minimumWidth(), 960);
  EXPECT_GE(window->minimumHeight(), 620);
  window->resize(1240, 720);
  QTest::qWait(0);
  screenshot(window, "launch-flags");
  // The window was sized once for this user.
  EXPECT_TRUE(readFile(root / "config" / "tavik" / "defaults.json").find("\"studio.windowSized\": true") !=
              std::string::npos);
}

TEST_F(App, FilesOfASecondLaunchOpenInTheRunningStudio) {
  writeFile(root / "elsewhere" / "map.json", mapText("Far Away"));
  TavikZazaApp app({});
  ASSERT_NE(app.window(), nullptr);
  EXPECT_TRUE(StudioInstance::handOver(StudioInstance::standardName(),
                                       {QString::fromStdString((root / "elsewhere").string())}));
  ASSERT_TRUE(waitFor([&] { return app.window()->title() == "Far Away"; }));
  EXPECT_EQ(app.studio().openEntry()->kind, Library::Entry::Kind::opened);
}

}  // namespace
}  // namespace tavik
