#include "TavikCore/Models/ModelNames.h"

#include <gtest/gtest.h>

#include <string>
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
  EXPECT_EQ(ModelNames::libraryFile("kit:tree", ModelLevel::far), (File{"kit", "tree.far"}));
  EXPECT_EQ(ModelNames::libraryFile("tree", ModelLevel::near), (File{"base", "tree"}));
  EXPECT_EQ(ModelNames::libraryFile("base:oak", ModelLevel::distant), (File{"base", "oak.distant"}));
  EXPECT_EQ(ModelNames::libraryFile("kit:a:b", ModelLevel::near), std::nullopt);
  for (const char* bad : {"kit:my tree", ":tree", "kit:", "", "kit/x:tree"})
    EXPECT_EQ(ModelNames::libraryFile(bad, ModelLevel::hi), std::nullopt) << bad;
}

TEST(ModelLevels, AreTakenFromTheEndOfTheFileName) {
  struct Case {
    const char* file;
    const char* name;
    ModelLevel level;
  };
  for (Case c : {Case{"tree.obj", "tree", ModelLevel::near},
                 {"tree.far.obj", "tree", ModelLevel::far},
                 {"tree.mid.obj", "tree", ModelLevel::mid},
                 {"tree.distant.obj", "tree", ModelLevel::distant},
                 {"tree.hi.obj", "tree", ModelLevel::hi},
                 {"tree.far.far.obj", "tree.far", ModelLevel::far},
                 {"tree--loop.obj", "tree--loop", ModelLevel::near},
                 {".far.obj", "", ModelLevel::far},
                 {"tree.fa.obj", "tree.fa", ModelLevel::near}}) {
    auto stem = splitModelFile(c.file);
    ASSERT_TRUE(stem) << c.file;
    EXPECT_EQ(stem->name, c.name) << c.file;
    EXPECT_EQ(stem->level, c.level) << c.file;
  }
  for (const char* file : {"tree.OBJ", "tree.objz", "tree", "obj"})
    EXPECT_FALSE(splitModelFile(file)) << file;
  std::string names;
  for (ModelLevel level : allModelLevels) names += std::string(suffix(level)) + "|";
  EXPECT_EQ(names, "|.far|.mid|.distant|.hi|");
}

TEST(ModelLevels, ChooseTheirLimitPresets) {
  EXPECT_EQ(OBJLimits::model.triangles, 50'000);
  EXPECT_EQ(OBJLimits::far.triangles, 5'000);
  EXPECT_EQ(OBJLimits::far.vertices, OBJLimits::model.vertices);
  EXPECT_EQ(OBJLimits::far.bytes, 16'777'216);
  struct Case {
    ModelLevel level;
    std::int64_t checking, loading;
  };
  for (Case c : {Case{ModelLevel::near, 50'000, 50'000},
                 {ModelLevel::far, 5'000, 5'000},
                 {ModelLevel::mid, 5'000, 50'000},
                 {ModelLevel::distant, 5'000, 5'000},
                 {ModelLevel::hi, 50'000, 50'000}}) {
    EXPECT_EQ(OBJLimits::checking(c.level).triangles, c.checking);
    EXPECT_EQ(OBJLimits::loading(c.level).triangles, c.loading);
  }
}

}  // namespace
}  // namespace tavik
