#pragma once
// A studio over a library in a temporary folder, on Qt's loop: the adapter
// and view tests wait for the loop (never sleep), find controls by object
// name, click them and save screenshots.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Runtime/SerialQueue.h"
#include "TavikFoundation/Secrets/MemoryKeyring.h"
#include "Tavik_Zaza/Keys/AuthorKey.h"
#include "Tavik_Zaza/Library/Library.h"
#include "Tavik_Zaza/Studio/Studio.h"
#include "Tavik_Zaza/UI/QtMainQueue.h"

namespace tavik {

namespace fs = std::filesystem;

inline std::string mapText(const std::string& name) {
  return R"({"format":2,"id":"hill-loop","name":")" + name +
         R"(","blurb":"Round the hill.","version":1,"author":{"name":"Ann"},)"
         R"("world":{"box":{"origin":[0,0],"size":10000}},"routes":[{"id":"main","name":"Main",)"
         R"("points":[[1000,1000],[2000,1000],[2000,2000],[1000,2000]],"legs":[{"length":4200,"grade":0}]}]})";
}

inline void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs Qt's loop until `done` holds or 10 s have passed.
inline bool waitFor(const std::function<bool()>& done, int ms = 10000) {
  return QTest::qWaitFor(done, ms);
}

struct UITest : ::testing::Test {
  fs::path root;
  QtMainQueue main;
  SerialQueue background{"ui.background"};
  std::unique_ptr<UserDefaults> defaults;
  std::unique_ptr<Library> library;
  std::unique_ptr<Studio> studio;
  std::vector<std::string> lostSaves;
  MemoryKeyring keyring;
  std::unique_ptr<SecretStore> secrets;
  std::unique_ptr<AuthorKey> authorKey;

  fs::path mapsRoot() { return root / "Tavik Zaza"; }
  const fs::path& rootFolder() const { return root; }

  void SetUp() override {
    char pattern[] = "/tmp/tavik-ui-XXXXXX";
    root = ::mkdtemp(pattern);
    defaults = std::make_unique<UserDefaults>(root / "config" / UserDefaults::fileName);
    secrets = std::make_unique<SecretStore>(keyring, root / "keys");
    authorKey = std::make_unique<AuthorKey>(*secrets);
    Library::Environment env;
    env.project.runtime = {&main, &background};
    env.project.builtInMaps = [this] { return std::optional<fs::path>(root / "built-in"); };
    env.defaults = defaults.get();
    env.builtInIndex = [] { return BuiltInPacks::Index{}; };
    env.examples = root / "examples";
    env.trash = Trash(root / "Trash");
    env.keptCopies = root / "data" / "Recently Deleted";
    env.collation = "en";
    fs::create_directories(mapsRoot());
    library = std::make_unique<Library>(mapsRoot(), std::move(env));
    studio = std::make_unique<Studio>(*library);
    studio->lostSave = [this](const std::string& name, const std::string& error) {
      lostSaves.push_back(name + ": " + error);
    };
  }
  void TearDown() override {
    studio.reset();
    background.drain();
    QCoreApplication::processEvents();
    library.reset();
    fs::remove_all(root);
  }

  Library::Entry own(const std::string& folder, const std::string& name) {
    writeFile(mapsRoot() / folder / "map.json", mapText(name));
    library->reload();
    return *library->entryForFolder(mapsRoot() / folder);
  }
  Library::Entry example(const std::string& file, const std::string& name) {
    fs::create_directories(root / "examples");
    MapWad{{{"map.json", toBytes(mapText(name))}}}.write(root / "examples" / file);
    library->reload();
    for (const auto& entry : *library->examples)
      if (fs::path(entry.location).filename() == file) return entry;
    throw std::runtime_error("no example " + file);
  }
  // Opens an entry and waits for its load and first check.
  bool openChecked(const Library::Entry& entry) {
    studio->open(entry);
    return waitFor(
        [&] { return *studio->project && *(*studio->project)->report && !*(*studio->project)->checking; });
  }
};

// A control of the window by object name, looked for through the item tree
// (popups live in the window's overlay) and the object tree.
inline QObject* findNamed(QObject* from, const QString& name, std::set<QObject*>& seen) {
  if (!from || !seen.insert(from).second) return nullptr;
  if (from->objectName() == name) return from;
  if (auto* window = qobject_cast<QQuickWindow*>(from))
    if (auto* found = findNamed(window->contentItem(), name, seen)) return found;
  if (auto* item = qobject_cast<QQuickItem*>(from))
    for (auto* child : item->childItems())
      if (auto* found = findNamed(child, name, seen)) return found;
  for (auto* child : from->children())
    if (auto* found = findNamed(child, name, seen)) return found;
  return nullptr;
}

inline QObject* findNamed(QQuickWindow* window, const QString& name) {
  std::set<QObject*> seen;
  return findNamed(window, name, seen);
}

inline QQuickItem* findItem(QQuickWindow* window, const QString& name) {
  return qobject_cast<QQuickItem*>(findNamed(window, name));
}

// Whether an item is on screen: it and every item above it visible.
inline bool shown(QQuickItem* item) {
  return item && item->isVisible() && item->opacity() > 0;
}

inline void click(QQuickWindow* window, QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) {
  auto centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  QTest::mouseClick(window, button, Qt::NoModifier, centre);
}

// Saves the window as screenshots/studio-<name>.png in the build folder.
inline void screenshot(QQuickWindow* window, const std::string& name) {
  fs::create_directories(TAVIK_SCREENSHOTS);
  auto image = window->grabWindow();
  EXPECT_FALSE(image.isNull()) << name;
  auto file = fs::path(TAVIK_SCREENSHOTS) / ("studio-" + name + ".png");
  EXPECT_TRUE(image.save(QString::fromStdString(file.string()))) << file;
}

}  // namespace tavik
