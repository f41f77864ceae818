#include "TavikCore/Models/ModelNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Models/OBJLimits.h"

namespace tavik {
namespace {

TEST(ModelNames, AllowsOneNarrowAlphabet) {
  for (const std::string& name :
       std::vector<std::string>{"tree", "Tree_2", "oak-big.v2", "-", ".hidden", std::string(64, 'a')})
    EXPECT_TRUE(ModelNames::isValid(name)) << name;
  for (const std::string& name :
       std::vector<std::string>{"", std::string(65, 'a'), "my tree", "tree/1", "café", "base:tree", "tab\t"})
    EXPECT_FALSE(ModelNames::isValid(name)) << name;
  EXPECT_FALSE(ModelNames::isValid(std::string("a\0b", 3)));
  Bytes bytes = {'o', 'a', 'k'};
  EXPECT_TRUE(ModelNames::isValid(ByteView(bytes)));
  bytes.push_back(0xC3);
  EXPECT_FALSE(ModelNames::isValid(ByteView(bytes)));
}

TEST(ModelNames, TurnsAReferenceAndALevelIntoALibraryFile) {
  using File = ModelNames::LibraryFile;
  EXPECT_EQ(ModelNames::libraryFile("kit:tree", MapWad::ModelLevel::far), (File{"kit", "tree.far"}));
  EXPECT_EQ(ModelNames::libraryFile("tree", MapWad::ModelLevel::near), (File{"base", "tree"}));
  EXPECT_EQ(ModelNames::libraryFile("base:oak", MapWad::ModelLevel::distant), (File{"base", "oak.distant"}));
  EXPECT_EQ(ModelNames::libraryFile("kit:a:b", MapWad::ModelLevel::near), std::nullopt);
  for (const char* bad : {"kit:my tree", ":tree", "kit:", "", "kit/x:tree"})
    EXPECT_EQ(ModelNames::libraryFile(bad, MapWad::ModelLevel::hi), std::nullopt) << bad;
}

TEST(ModelLevels, AreTakenFromTheEndOfTheFileName) {
  using Level = MapWad::ModelLevel;
  struct Case {
    const char* file;
    std::optional<std::pair<std::string, Level>> model;
  };
  for (const Case& c : std::vector<Case>{{"tree.obj", {{"tree", Level::near}}},
                                         {"tree.far.obj", {{"tree", Level::far}}},
                                         {"tree.mid.obj", {{"tree", Level::mid}}},
                                         {"tree.distant.obj", {{"tree", Level::distant}}},
                                         {"tree.hi.obj", {{"tree", Level::hi}}},
                                         {"tree--loop.obj", {{"tree--loop", Level::near}}},
                                         // Never a model named "tree.far" at the far level.
                                         {"tree.far.far.obj", std::nullopt},
                                         {".far.obj", std::nullopt},
                                         {"tree.fa.obj", std::nullopt},
                                         {"tree.OBJ", std::nullopt},
                                         {"tree.objz", std::nullopt}}) {
    auto kind = MapWad::kind(std::string("models/") + c.file);
    ASSERT_EQ(kind.has_value(), c.model.has_value()) << c.file;
    if (!kind) continue;
    EXPECT_EQ(kind->name, c.model->first) << c.file;
    EXPECT_EQ(kind->level, c.model->second) << c.file;
  }
  std::string names;
  for (Level level : MapWad::allModelLevels) names += std::string(MapWad::rawValue(level)) + "|";
  EXPECT_EQ(names, "|.far|.mid|.distant|.hi|");
}

TEST(ModelLevels, ChooseTheirLimitPresets) {
  EXPECT_EQ(OBJLimits::model.triangles, 50'000);
  EXPECT_EQ(OBJLimits::far.triangles, 5'000);
  EXPECT_EQ(OBJLimits::far.vertices, OBJLimits::model.vertices);
  EXPECT_EQ(OBJLimits::far.bytes, 16'777'216);
  struct Case {
    MapWad::ModelLevel level;
    std::int64_t checking, loading;
  };
  for (Case c : {Case{MapWad::ModelLevel::near, 50'000, 50'000},
                 {MapWad::ModelLevel::far, 5'000, 5'000},
                 {MapWad::ModelLevel::mid, 5'000, 50'000},
                 {MapWad::ModelLevel::distant, 5'000, 5'000},
                 {MapWad::ModelLevel::hi, 50'000, 50'000}}) {
    EXPECT_EQ(OBJLimits::checking(c.level).triangles, c.checking);
    EXPECT_EQ(OBJLimits::loading(c.level).triangles, c.loading);
  }
}

}  // namespace
}  // namespace tavik
