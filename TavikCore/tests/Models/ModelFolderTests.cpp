#include "TavikCore/Models/ModelFolder.h"

#include <gtest/gtest.h>

#include "TavikCore/Models/ModelListing.h"
#include "TavikCore/Models/OBJModel.h"
#include "TempFolder.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";

std::string faces(int n) {
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  for (int i = 0; i < n; ++i) text += "f 1 2 3\n";
  return text;
}

std::string readFailure(const std::string& text, const OBJLimits& limits) {
  try {
    OBJModel::read(asBytes(text), limits);
  } catch (const OBJError& e) {
    return e.description();
  }
  return "(read)";
}

TEST(ModelFolder, IndexesRegularFilesByNameAndNotesNamesFoundTwice) {
  TempFolder t;
  fs::path a = t.put("a/chair.obj", triangle);
  t.put("b/chair.obj", triangle);
  t.put("b/deep/table.usdz", "usdz");
  t.put(".hidden.obj", triangle);
  t.put(".git/lamp.obj", triangle);
  t.put("c/.cache/lamp2.obj", triangle);
  fs::create_symlink(a, t.root() / "link.obj");
  fs::create_directory_symlink(t.root() / "a", t.root() / "z");
  ModelFolder folder(t.root());
  EXPECT_EQ(folder.root, t.root());
  ASSERT_EQ(folder.files.size(), 2u);
  EXPECT_EQ(folder.files.at("chair.obj"), a);
  EXPECT_EQ(folder.files.at("table.usdz"), t.root() / "b/deep/table.usdz");
  EXPECT_EQ(folder.twice, (std::set<std::string, std::less<>>{"chair.obj"}));

  EXPECT_EQ(folder.folder("chair"), t.root() / "a");
  EXPECT_EQ(folder.folder("table"), t.root() / "b/deep");
  EXPECT_EQ(folder.folder("lamp"), std::nullopt);
  EXPECT_EQ(folder.place("chair.far.obj", "chair", "props"), t.root() / "a/chair.far.obj");
  EXPECT_EQ(folder.place("lamp.obj", "lamp", "lights"), t.root() / "lights/lamp.obj");
  EXPECT_EQ(folder.place("lamp.obj", "lamp", ""), t.root() / "lamp.obj");

  EXPECT_TRUE(ModelFolder(t.root() / "missing").files.empty());
}

TEST(ModelListing, ListsEachModelWithItsLevelsTintsPartsAndTitle) {
  TempFolder t;
  t.put(
      "seats/chair.obj",
      "o body\nusemtl kit\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\no wheel\nusemtl paint-door\nf 1 2 3\no wheel\n"
      "usemtl paint-\nf 1 2 3\no wheel\nusemtl kit-\nf 1 2 3\n");
  t.put("seats/chair.far.obj", triangle);
  t.put("lamp.mid.obj", faces(1234));
  t.put("TABLE.OBJ", triangle);
  t.put("bad name.obj", triangle);
  t.put(
      "catalog.json",
      R"([{"id": "chair", "name": "Chair", "category": "Seats", "extra": 1}, {"id": "lamp"}, {"id": "chair-x"}])");
  auto listings = ModelListing::list(t.root());
  ASSERT_EQ(listings.size(), 2u);

  const ModelListing& chair = listings[0];
  EXPECT_EQ(chair.name, "chair");
  EXPECT_EQ(chair.title, "Chair");
  EXPECT_EQ(chair.category, "Seats");
  EXPECT_EQ(chair.triangles, (std::map<MapWad::ModelLevel, std::int64_t>{{MapWad::ModelLevel::near, 4},
                                                                         {MapWad::ModelLevel::far, 1}}));
  EXPECT_EQ(chair.tints, (std::vector<std::string>{"kit", "paint-door"}));
  EXPECT_EQ(chair.parts, (std::vector<ModelListing::PartCount>{{"body", 1}, {"wheel", 3}}));
  EXPECT_EQ(chair.size, (Vec3f{1, 1, 0}));
  EXPECT_EQ(chair.problem, std::nullopt);
  EXPECT_EQ(chair.line("base"),
            "base:chair  4 / 1 far triangles \u00b7 1.0 \u00d7 1.0 \u00d7 0.0 m \u00b7 tints kit, paint-door "
            "\u00b7 "
            "parts body, wheel \u00d73 \u00b7 \u201cChair\u201d (Seats)");

  const ModelListing& lamp = listings[1];
  EXPECT_EQ(lamp.name, "lamp");
  EXPECT_EQ(lamp.title, std::nullopt);
  EXPECT_TRUE(lamp.parts.empty());
  EXPECT_EQ(lamp.line("your-models"),
            "your-models:lamp  1,234 mid triangles \u00b7 0.0 \u00d7 0.0 \u00d7 0.0 m");
}

TEST(ModelListing, KeepsEachModelsProblem) {
  TempFolder t;
  t.put("big.obj", faces(50'001));
  t.put("small.far.obj", faces(5'001));
  t.put("small.obj", faces(5'001));
  t.put("a/twin.obj", triangle);
  t.put("b/twin.obj", triangle);
  t.put("broken.obj", "v 0 0\n");
  t.put("catalog.json", "{\"not\": \"a list\"}");
  fs::path huge = t.put("huge.obj", "");
  fs::resize_file(huge, 16'777'217);
  auto listings = ModelListing::list(t.root());
  std::map<std::string, ModelListing> byName;
  for (auto& l : listings) byName[l.name] = l;
  ASSERT_EQ(byName.size(), 5u);

  EXPECT_EQ(byName["big"].problem, "big.obj: " + readFailure(faces(50'001), OBJLimits::model));
  EXPECT_FALSE(byName["big"].triangles.contains(MapWad::ModelLevel::near));
  // A later good read leaves the earlier problem in place.
  EXPECT_EQ(byName["small"].problem, "small.far.obj: " + readFailure(faces(5'001), OBJLimits::far));
  EXPECT_EQ(byName["small"].triangles.at(MapWad::ModelLevel::near), 5'001);
  EXPECT_EQ(byName["twin"].problem, "twin.obj is in more than one folder");
  EXPECT_EQ(byName["broken"].problem, "broken.obj: line 1: v takes x y z, or x y z r g b");
  EXPECT_EQ(byName["huge"].problem, "huge.obj: the file is 16777217 bytes; a model may be 16777216");
  EXPECT_EQ(byName["broken"].line("base"),
            "base:broken  0.0 \u00d7 0.0 \u00d7 0.0 m \u00b7 doesn't read: broken.obj: line 1: v takes x y "
            "z, or x y z r g b");
}

TEST(ModelListing, AMissingFolderIsAnError) {
  TempFolder t;
  EXPECT_THROW(ModelListing::list(t.root() / "nothing"), fs::filesystem_error);
  EXPECT_TRUE(ModelListing::list(t.root()).empty());
}

}  // namespace
}  // namespace tavik
