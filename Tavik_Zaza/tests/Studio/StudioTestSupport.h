#pragma once
// A studio over a library in temporary folders, on the manual loop; failed
// saves nobody waits for are collected instead of printed.
#include "../Library/LibraryTestSupport.h"
#include "TavikCore/Container/MapWad.h"
#include "Tavik_Zaza/Studio/Studio.h"

namespace tavik {

struct StudioTest : LibraryTest {
  std::unique_ptr<Studio> studio;
  std::vector<std::string> lostSaves;

  void SetUp() override {
    LibraryTest::SetUp();
    make();
    makeStudio();
  }
  void makeStudio() {
    studio = std::make_unique<Studio>(*library);
    studio->lostSave = [this](const std::string& name, const std::string& error) {
      lostSaves.push_back(name + ": " + error);
    };
  }
  void TearDown() override {
    studio.reset();
    LibraryTest::TearDown();
  }

  Library::Entry own(const std::string& folderName, const std::string& name) {
    addMap(mapsRoot() / folderName, name);
    library->reload();
    return *library->entryForFolder(mapsRoot() / folderName);
  }
  Library::Entry example(const std::string& file, const std::string& name) {
    fs::create_directories(root / "examples");
    MapWad{{{"map.json", mapJSON(name)}}}.write(root / "examples" / file);
    library->reload();
    for (const auto& entry : *library->examples)
      if (fs::path(entry.location).filename() == file) return entry;
    throw std::runtime_error("no example " + file);
  }
  // Opens an entry and lets its load and first check finish.
  std::shared_ptr<MapProject> openNow(const Library::Entry& entry) {
    studio->open(entry);
    settle();
    settle(*studio->project);
    return *studio->project;
  }
  std::string error() const { return studio->openError->value_or(""); }
  std::string noticeText() const { return *studio->notice ? (*studio->notice)->text : ""; }
};

}  // namespace tavik
