#include <gtest/gtest.h>

#include "TavikCore/Container/MapWad.h"

namespace tavik {
namespace {

using Case = MapWad::Kind::Case;
using Level = MapWad::ModelLevel;

const std::string notPartOfAMap =
    "isn't part of a map: a map holds map.json, theme.json, props.json, materials.json, cast.json, "
    "preview.png, "
    "signatures.json, heights.png, roadside.json, villages.json, life.json, structures.json, landmarks.json, "
    "city-kit.json, signs.json, viewpoints.json, chart.json, chart.png or chart.jpg, crowds.json, "
    "models/<name>.obj (and its .far.obj, .mid.obj, .distant.obj and .hi.obj), textures/<name>.png, "
    "skins/<name>.json, scenes/<name>.json and billboards/<name>.jpg or .png (names of a–z, 0–9, - and _)";

TEST(MapWadFiles, KindsOfPaths) {
  const std::pair<const char*, MapWad::Kind> known[] = {
      {"map.json", {Case::map, {}}},
      {"city-kit.json", {Case::cityKit, {}}},
      {"chart.png", {Case::chartPicture, {}}},
      {"chart.jpg", {Case::chartPicture, {}}},
      {"crowds.json", {Case::crowds, {}}},
      {"models/oak.obj", {Case::model, "oak", Level::near}},
      {"models/oak.far.obj", {Case::model, "oak", Level::far}},
      {"models/oak.distant.obj", {Case::model, "oak", Level::distant}},
      {"models/oak.hi.obj", {Case::model, "oak", Level::hi}},
      {"models/oak--route1.obj", {Case::model, "oak--route1", Level::near}},
      {"textures/barn_red.png", {Case::texture, "barn_red"}},
      {"skins/9lives.json", {Case::skin, "9lives"}},
      {"scenes/square.json", {Case::scene, "square"}},
      {"billboards/shop.jpg", {Case::billboard, "shop"}},
      {"billboards/shop.png", {Case::billboard, "shop"}},
  };
  for (const auto& [path, kind] : known) EXPECT_EQ(MapWad::kind(path), kind) << path;
  for (const char* path : {"models/oak.png", "models/trees/oak.obj", "textures/Oak.png", "textures/oak.jpg",
                           "models/.far.obj", "Map.json", "forests.json", "models/", "/map.json",
                           "skins/a.json/", "tools/x.json", "models/._oak.obj"})
    EXPECT_FALSE(MapWad::kind(path)) << path;
  EXPECT_EQ(MapWad::topFiles.size(), 20u);
  for (const char* path : MapWad::topFiles) EXPECT_TRUE(MapWad::kind(path)) << path;
}

TEST(MapWadFiles, Names) {
  EXPECT_TRUE(MapWad::isName(std::string(64, 'a')));
  EXPECT_FALSE(MapWad::isName(std::string(65, 'a')));
  for (const char* good : {"oak-2", "barn_red", "9lives", "a"}) EXPECT_TRUE(MapWad::isName(good)) << good;
  for (const char* bad : {"Oak", "-x", "_x", "a.b", "a b", "", "é"}) EXPECT_FALSE(MapWad::isName(bad)) << bad;
  EXPECT_EQ(MapWad::family("oak--route1"), "oak");
  EXPECT_EQ(MapWad::family("oak"), "oak");
  EXPECT_EQ(MapWad::modelLevel(".mid"), Level::mid);
  EXPECT_EQ(MapWad::modelLevel(""), Level::near);
  EXPECT_FALSE(MapWad::modelLevel(".low"));
}

TEST(MapWadFiles, PathProblems) {
  EXPECT_EQ(MapWad::pathProblem("models/oak.obj"), std::nullopt);
  EXPECT_EQ(MapWad::pathProblem("Models/Oak.obj"), "names are lower case: models/oak.obj");
  EXPECT_EQ(MapWad::pathProblem("Map.json"), "names are lower case: map.json");
  EXPECT_EQ(MapWad::pathProblem("Notes.txt"), notPartOfAMap);
  EXPECT_EQ(MapWad::pathProblem("notes.txt"), notPartOfAMap);
}

TEST(MapWadFiles, SkippedPaths) {
  for (const char* p : {"tools", "tools/notes.txt", "preview-map.png", "preview-profile.png", ".DS_Store",
                        "models/.DS_Store", "__MACOSX/models/._oak.obj"})
    EXPECT_TRUE(MapWad::isSkipped(p)) << p;
  for (const char* p : {"tools2/x", "models/._oak.obj", "toolsx", "preview.png"})
    EXPECT_FALSE(MapWad::isSkipped(p)) << p;
}

}  // namespace
}  // namespace tavik
