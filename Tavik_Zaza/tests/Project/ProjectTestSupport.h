#pragma once
// A project over a map folder in a temporary folder, on a manual loop and a
// fake clock, and helpers to write and read its files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Runtime/ManualLoop.h"
#include "Tavik_Zaza/Project/MapProject.h"

namespace tavik {

namespace fs = std::filesystem;

// A small map that checks clean but for being unsigned.
inline Bytes mapJSON(const std::string& name = "Hill Loop") {
  return toBytes(
      R"({"format":2,"id":"hill-loop","name":")" + name +
      R"(","blurb":"Round the hill.","version":1,"author":{"name":"Ann"},)"
      R"("world":{"box":{"origin":[0,0],"size":10000}},"routes":[{"id":"main","name":"Main",)"
      R"("points":[[1000,1000],[2000,1000],[2000,2000],[1000,2000]],"legs":[{"length":4200,"grade":0}]}]})");
}

inline std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string text(const SharedBytes& bytes) {
  return bytes ? std::string(asText(*bytes)) : "<none>";
}

struct ProjectTest : ::testing::Test {
  FakeClock clock;
  ManualLoop loop{clock};
  SerialQueue background{"test.background"};
  fs::path root;
  fs::path folder;
  // Called by every write of the projects made here; tests set it to fail
  // or hold writes.
  std::shared_ptr<AtomicFile::WriteHook> hook = std::make_shared<AtomicFile::WriteHook>();

  void SetUp() override {
    char pattern[] = "/tmp/tavik-project-XXXXXX";
    root = ::mkdtemp(pattern);
    folder = root / "Hill Loop";
  }
  void TearDown() override { fs::remove_all(root); }

  MapProject::Environment environment() {
    MapProject::Environment env;
    env.runtime = {&loop, &background};
    env.builtInMaps = [this] { return std::optional<fs::path>(root / "built-in"); };
    env.writeHook = [hook = hook](const std::string& path, std::size_t written) {
      if (*hook) (*hook)(path, written);
    };
    return env;
  }

  // A folder project over `files`, written to `folder` first.
  std::shared_ptr<MapProject> project(const FileSet& files) {
    MapProject::write(files, folder);
    return MapProject::make(MapProject::Source::folder(folder), files, environment());
  }
  std::shared_ptr<MapProject> project() { return project({{"map.json", share(mapJSON())}}); }

  // Runs the loop and waits for the background work it hands over until
  // nothing is left; the clock does not move.
  void settle(const std::shared_ptr<MapProject>& project = nullptr) {
    for (;;) {
      background.drain();
      if (project) project->flushWrites();
      if (loop.run() == 0) break;
    }
  }
};

}  // namespace tavik
