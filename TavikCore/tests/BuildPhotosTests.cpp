#include <gtest/gtest.h>

#include "TavikCore/tests/ThemeTestSupport.h"

namespace tavik {
namespace {

const std::string materialNames =
    "brick, flint, ashlar, rubble, render, limewash, weatherboard, logs, battens, adobe, pantile, slate, "
    "shingle, "
    "stone-slab, plain-tile, screed";

MapTheme::ReadResult readBuild(const std::string& build) {
  return readThemeAt("shading.build", build);
}

BuildPhotos buildOf(const std::string& build) {
  return themeOf(readBuild(build)).shading.build.value_or(BuildPhotos{});
}

TEST(BuildPhotosTest, AtlasNamesAndDefaults) {
  EXPECT_EQ(buildOf(R"({"photos":"base:walls/atlas"})"), (BuildPhotos{"base:walls/atlas", std::nullopt, {}}));
  EXPECT_EQ(buildOf(R"({"photos":"atlas.png","normals":"atlas-n.png","materials":null})"),
            (BuildPhotos{"atlas.png", "atlas-n.png", {}}));
  const auto build = buildOf(R"({"photos":"a.png","materials":{"brick":{},"screed":{"tile":50,"contrast":3,
      "chroma":0,"bump":0},"slate":{"tile":0.1},"logs":null}})");
  EXPECT_EQ(build.materials, (std::map<std::string, BuildPhoto>{
                                 {"brick", BuildPhoto{2, 1, 0.5, 1}},
                                 {"screed", BuildPhoto{50, 3, 0, 0}},
                                 {"slate", BuildPhoto{0.1}},
                             }));
  EXPECT_EQ(BuildPhotos::grid * BuildPhotos::tile, 1024);
}

TEST(BuildPhotosTest, Refusals) {
  const std::string notATexture =
      "\u201D isn't a texture: a .png in textures/, or one of Tavik's own (base:)";
  const ThemeRefusal cases[] = {
      {"[]", "", "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {"{}", ".photos", "is needed: the atlas of the materials' photographs"},
      {R"({"photos":null})", ".photos", "is needed: the atlas of the materials' photographs"},
      {R"({"photos":"atlas.jpg"})", ".photos",
       "\u201C"
       "atlas.jpg" +
           notATexture},
      {R"({"photos":"../atlas.png"})", ".photos",
       "\u201C"
       "../atlas.png" +
           notATexture},
      {R"({"photos":"a/b.png"})", ".photos",
       "\u201C"
       "a/b.png" +
           notATexture},
      {R"({"photos":"Atlas.png"})", ".photos",
       "\u201C"
       "Atlas.png" +
           notATexture},
      {R"({"photos":"a.png","normals":"n.PNG"})", ".normals",
       "\u201C"
       "n.PNG" +
           notATexture},
      {R"({"photos":"a.png","materials":["brick"]})", ".materials",
       "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {R"({"photos":"a.png","materials":{"marble":{}}})", ".materials.marble",
       "isn't a building material (" + materialNames + ")"},
      {R"({"photos":"a.png","materials":{"Brick":null}})", ".materials.Brick",
       "isn't a building material (" + materialNames + ")"},
      {R"({"photos":"a.png","materials":{"brick":2}})", ".materials.brick",
       "expected an object { \u2026 }, found a number"},
      {R"({"photos":"a.png","materials":{"brick":{"tile":0.05}}})", ".materials.brick.tile",
       "0.05 is outside 0.1\u201350"},
      {R"({"photos":"a.png","materials":{"brick":{"chroma":1.1}}})", ".materials.brick.chroma",
       "1.1 is outside 0\u20131"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expectThemeError(readBuild(c.text), "theme.json shading.build" + c.path, c.message);
  }
}

TEST(BuildPhotosTest, UnknownKeysOfEntriesThenOfTheBuildObject) {
  const auto result =
      readBuild(R"({"photos":"a.png","atlas":1,"materials":{"flint":{"scale":2},"brick":{"grain":1}}})");
  ASSERT_TRUE(result.theme);
  const std::string entry = "isn't a field of a building material's photograph; it's ignored";
  EXPECT_EQ(result.issues,
            (std::vector<MapIssue>{
                themeWarning("shading.build.materials.brick.grain", entry),
                themeWarning("shading.build.materials.flint.scale", entry),
                themeWarning("shading.build.atlas", "isn't a field of shading.build; it's ignored")}));
}

}  // namespace
}  // namespace tavik
