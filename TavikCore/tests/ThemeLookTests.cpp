#include <gtest/gtest.h>

#include "TavikCore/tests/ThemeTestSupport.h"

namespace tavik {
namespace {

const std::string plantKinds =
    "pine, pine-snow, fir, broadleaf-tree, autumn-tree, birch, poplar, willow, olive, cypress, palm, cactus, "
    "dead-tree, bush, fern, reeds, hay-bale, rock, boulder, snow-rock, mars-rock, mars-boulder, deer";

void expectRefusals(std::initializer_list<ThemeRefusal> cases) {
  for (const auto& c : cases) expectThemeError(c.text, "theme.json " + c.path, c.message);
}

TEST(ThemeLookTest, ValuesOutOfTheirRangesOrKinds) {
  expectRefusals({
      {R"({"music":"Bright"})", "music", q("Bright") + " isn't bright, driving, dark or spacey"},
      {R"({"music":1})", "music", "expected a string, found a number"},
      {R"({"fog":{"near":500,"far":500}})", "fog.near", "must be nearer than far"},
      {R"({"fog":{"near":500,"far":10}})", "fog.far", "10 is outside 20\u201350000"},
      {R"({"fog":{"near":20001}})", "fog.near", "20001 is outside 0\u201320000"},
      {R"({"sun":{"from":360.5}})", "sun.from", "360.5 is outside 0\u2013360"},
      {R"({"sun":{"strength":-0.5}})", "sun.strength", "-0.5 is outside 0\u20132"},
      {R"({"sun":{"height":"high"}})", "sun.height", "expected a number, found a string"},
      {R"({"ambient":{"strength":2.5}})", "ambient.strength", "2.5 is outside 0\u20132"},
      {R"({"sky":{"stars":1}})", "sky.stars", "expected true or false, found a number"},
      {R"({"sky":{"height":1.5}})", "sky.height", "1.5 is outside 2\u201390"},
      {R"({"sky":{"zenith":"#abc"}})", "sky.zenith", q("#abc") + " isn't a colour: write it as \"#rrggbb\""},
      {R"({"sky":{"texture":"clouds"}})", "sky.texture", q("clouds") + " isn't in textures/"},
      {R"({"sky":{"texture":"../sky"}})", "sky.texture", q("../sky") + " isn't in textures/"},
      {R"({"sky":[]})", "sky", "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {R"({"water":{"glow":4.5}})", "water.glow", "4.5 is outside 0\u20134"},
      {R"({"water":{"color":255}})", "water.color", "expected a string, found a number"},
      {R"({"ground":"green"})", "ground", "expected an object { \u2026 }, found a string"},
  });
}

TEST(ThemeLookTest, NullsAndLoneValues) {
  const auto theme =
      readGood(R"({"sky":{"stars":null,"texture":"sky"},"fog":{"near":19000},"sun":{"from":360},
                                  "ground":null,"road":null,"music":null,"water":null})");
  EXPECT_FALSE(theme.sky.stars);
  EXPECT_EQ(theme.sky.texture, "sky");
  EXPECT_EQ(theme.fog.near, 19000);
  EXPECT_FALSE(theme.fog.far);
  EXPECT_EQ(theme.sun.from, 360);
  EXPECT_EQ(theme.ground, MapTheme::Surface());
  EXPECT_FALSE(theme.music);
  EXPECT_EQ(readGood(R"({"fog":{"far":20}})").fog.far, 20);
}

TEST(ThemeLookTest, SubObjectWarningsFollowTheirReadingOrderAndOnlyWithoutAnError) {
  const auto result = readTheme(R"({"water":{"x":1},"sky":{"clouds":1,"Blue":2},"fog":{"thick":true},
                                    "sun":{"size":3}})");
  EXPECT_EQ(warnings(result), (std::vector<MapIssue>{themeWarning("sky.Blue"), themeWarning("sky.clouds"),
                                                     themeWarning("sun.size"), themeWarning("fog.thick"),
                                                     themeWarning("water.x")}));
  expectThemeError(readTheme(R"({"sky":{"clouds":1,"height":100}})"), "theme.json sky.height",
                   "100 is outside 2\u201390");
  EXPECT_EQ(readTheme(R"({"sky":{"clouds":1,"height":100}})").issues.size(), 1u);
}

TEST(ThemeLookTest, Plants) {
  const auto result = readTheme(R"({"plants":{"oak":3,"birch":"none","pine":"pine_2","deer":"stag-01"}})");
  ASSERT_TRUE(result.theme);
  EXPECT_EQ(result.theme->plants, (std::map<std::string, std::optional<std::string>>{
                                      {"birch", std::nullopt}, {"pine", "pine_2"}, {"deer", "stag-01"}}));
  EXPECT_EQ(result.issues,
            std::vector<MapIssue>{themeWarning(
                "plants.oak", "isn't a kind of the ground's scenery (" + plantKinds + "); it's ignored")});
  EXPECT_TRUE(readGood(R"({"plants":null})").plants.empty());
  EXPECT_TRUE(readGood(R"({"plants":{"birch":null}})").plants.empty());
  const std::string notAName = "\u201D isn't a model's name in models/ (or \"none\")";
  expectRefusals({
      {R"({"plants":["pine"]})", "plants", "must be an object: a kind and its model"},
      {R"({"plants":"none"})", "plants", "must be an object: a kind and its model"},
      {R"({"plants":{"birch":"Birch"}})", "plants.birch",
       "\u201C"
       "Birch" +
           notAName},
      {R"({"plants":{"birch":"None"}})", "plants.birch",
       "\u201C"
       "None" +
           notAName},
      {R"({"plants":{"birch":"../birch"}})", "plants.birch",
       "\u201C"
       "../birch" +
           notAName},
      {R"({"plants":{"birch":""}})", "plants.birch", "\u201C" + notAName},
      {R"({"plants":{"birch":"-b"}})", "plants.birch",
       "\u201C"
       "-b" +
           notAName},
      {R"({"plants":{"birch":7}})", "plants.birch", "expected a string, found a number"},
  });
  // Entries go in key order: the warning for aaa stands before the error for pine.
  const auto ordered = readTheme(R"({"plants":{"pine":"X","aaa":1}})");
  ASSERT_EQ(ordered.issues.size(), 2u);
  EXPECT_EQ(ordered.issues[0].path, "theme.json plants.aaa");
  EXPECT_EQ(ordered.issues[1], MapIssue::error("theme.json plants.pine",
                                               "\u201C"
                                               "X" +
                                                   notAName));
}

TEST(ThemeLookTest, ShadingWarnsAboutItsOwnKeysBeforeTheBuildPhotos) {
  const auto result = readTheme(R"({"shading":{"zz":1,"build":{"photos":"base:a","atlas":1}}})");
  ASSERT_TRUE(result.theme);
  EXPECT_EQ(result.issues,
            (std::vector<MapIssue>{
                themeWarning("shading.zz"),
                themeWarning("shading.build.atlas", "isn't a field of shading.build; it's ignored")}));
  // An error in the build photos drops what they had gathered.
  const auto failed =
      readTheme(R"({"shading":{"build":{"atlas":1,"materials":{"marble":{}},"photos":"a.png"}}})");
  EXPECT_FALSE(failed.theme);
  ASSERT_EQ(failed.issues.size(), 1u);
  EXPECT_EQ(failed.issues[0].path, "theme.json shading.build.materials.marble");
  expectThemeError(R"({"shading":[]})", "theme.json shading",
                   "expected an object { \u2026 }, found a list [ \u2026 ]");
  EXPECT_FALSE(readGood(R"({"shading":{"build":null}})").shading.build);
}

}  // namespace
}  // namespace tavik
