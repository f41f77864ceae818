#pragma once
// A library over temporary folders: the author's maps, the examples, the
// trash, the kept copies and the user defaults all live in one temporary
// folder, with English collation.
#include "../Project/ProjectTestSupport.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "Tavik_Zaza/Library/Library.h"

namespace tavik {

struct LibraryTest : ProjectTest {
  std::unique_ptr<UserDefaults> defaults;
  BuiltInPacks::Index index;
  std::unique_ptr<Library> library;

  fs::path mapsRoot() { return root / "Tavik Zaza"; }
  fs::path trashFolder() { return root / "Trash"; }

  void SetUp() override {
    ProjectTest::SetUp();
    defaults = std::make_unique<UserDefaults>(root / "config" / UserDefaults::fileName);
    fs::create_directories(mapsRoot());
  }

  Library::Environment libraryEnvironment() {
    Library::Environment env;
    env.project = environment();
    env.defaults = defaults.get();
    env.builtInIndex = [this] { return index; };
    env.examples = root / "examples";
    env.trash = Trash(trashFolder());
    env.keptCopies = root / "data" / "Recently Deleted";
    env.collation = "en";
    return env;
  }
  Library& make() {
    library = std::make_unique<Library>(mapsRoot(), libraryEnvironment());
    return *library;
  }
  // A map folder with a map.json naming it.
  fs::path addMap(const fs::path& folder, const std::string& name) {
    MapProject::write({{"map.json", share(mapJSON(name))}}, folder);
    return folder;
  }
  std::vector<std::string> names(const std::vector<Library::Entry>& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.name);
    return out;
  }
  void TearDown() override {
    library.reset();
    ProjectTest::TearDown();
  }
};

}  // namespace tavik
