#include <gtest/gtest.h>

#include <filesystem>

#include "TavikCore/tests/MapCheckSupport.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

const fs::path shippedPacks =
    fs::path(TAVIK_TEST_DATA).parent_path().parent_path().parent_path() / "Content" / "Zaza";

// The packs that ship with the game pass every rule; read as a folder, a
// format 1 pack files only the format error of a map that isn't a .tavikwad.
TEST(ShippedPackCheck, EveryPackPassesTheRules) {
  int packs = 0;
  for (const auto& entry : fs::directory_iterator(shippedPacks)) {
    if (!entry.is_directory()) continue;
    ++packs;
    auto wad = MapWad::read(entry.path(), MapWadLimits::standard);
    auto report = MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, {});
    ASSERT_TRUE(report.file) << entry.path();
    auto rules = MapValidation::validate(*report.file, std::nullopt, MapLimits::standard, true, true,
                                         std::nullopt, std::nullopt);
    std::vector<MapIssue> errors;
    for (const auto& issue : rules.issues)
      if (issue.severity == MapIssue::Severity::error) errors.push_back(issue);
    EXPECT_TRUE(errors.empty()) << entry.path();
    EXPECT_FALSE(rules.routes.empty()) << entry.path();
    std::vector<MapIssue> folderErrors = report.errors();
    if (report.file->format == MapWad::format) {
      EXPECT_TRUE(folderErrors.empty()) << entry.path();
    } else {
      ASSERT_EQ(folderErrors.size(), 1u) << entry.path();
      EXPECT_EQ(folderErrors[0].path, "format");
    }
  }
  EXPECT_GT(packs, 0);
}

// A built-in pack is a format 1 map, the kind a .tavikmap carries: packed with
// its lumps, it passes the whole package check with no error.
TEST(ShippedPackCheck, EveryPackPassesThePackageCheck) {
  int packs = 0;
  for (const auto& entry : fs::directory_iterator(shippedPacks)) {
    if (!entry.is_directory()) continue;
    ++packs;
    auto wad = MapWad::read(entry.path(), MapWadLimits::standard);
    std::vector<MapIssue> warnings;
    MapFile file = MapFile::fromData(ByteView(wad.files.at("map.json")), warnings);
    std::map<std::string, Bytes> lumps;
    for (const auto& lump : file.world.lumps) lumps[lump.name] = wad.files.at(lump.name);
    auto report = MapValidation::check(MapPackage::fromFile(file, lumps), MapLimits::standard, true);
    EXPECT_TRUE(report.errors().empty()) << entry.path() << ": " << report.errors().front().description();
    EXPECT_FALSE(report.routes.empty()) << entry.path();
  }
  EXPECT_GT(packs, 0);
}

}  // namespace
}  // namespace tavik
