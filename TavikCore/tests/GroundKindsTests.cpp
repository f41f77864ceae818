#include <gtest/gtest.h>

#include "TavikCore/tests/ThemeTestSupport.h"

namespace tavik {
namespace {

using Kind = GroundKinds::Kind;
using Picture = GroundKinds::Picture;

MapTheme::ReadResult readKinds(const std::string& kinds) {
  return readThemeAt("ground.kinds", kinds);
}

GroundKinds kindsOf(const std::string& kinds) {
  const auto result = readKinds(kinds);
  EXPECT_TRUE(warnings(result).empty()) << kinds;
  const auto theme = themeOf(result);
  return theme.ground.kinds.value_or(GroundKinds());
}

TEST(GroundKindsTest, NoneOrAnObject) {
  const auto none = kindsOf(R"("none")");
  EXPECT_TRUE(none.none);
  EXPECT_TRUE(none.looks.empty());
  const auto empty = kindsOf("{}");
  EXPECT_FALSE(empty.none);
  EXPECT_TRUE(empty.looks.empty());
  EXPECT_FALSE(readGood(R"({"ground":{"kinds":null}})").ground.kinds);
  const std::string notNone = "\u201D isn't \"none\" or an object of kinds";
  expectThemeError(readKinds(R"("None")"), "theme.json ground.kinds",
                   "\u201C"
                   "None" +
                       notNone);
  expectThemeError(readKinds(R"("")"), "theme.json ground.kinds", "\u201C" + notNone);
  for (const char* value : {"3", "true", "[]"})
    expectThemeError(readKinds(value), "theme.json ground.kinds", "must be \"none\" or an object of kinds");
}

TEST(GroundKindsTest, OneTextureIsOnePictureWithDefaults) {
  const auto kinds = kindsOf(R"({"grass":{"texture":"grass"},"sand":null})");
  ASSERT_EQ(kinds.looks.size(), 1u);
  const auto& look = kinds.looks.at(Kind::grass);
  EXPECT_EQ(look.pictures, (std::vector<Picture>{{"grass", std::nullopt, 2, 1}}));
  EXPECT_EQ(look, GroundKinds::Look(look.pictures));
  EXPECT_EQ(look.contrast, 1);
  EXPECT_EQ(look.own, 0);
  EXPECT_EQ(look.bump, 1);
  EXPECT_EQ(look.patches, 30);
  EXPECT_FALSE(look.tint);
  EXPECT_EQ(look.tintAmount, 0);
  EXPECT_EQ(look.from, 44);
  EXPECT_EQ(look.blend, 8);
}

TEST(GroundKindsTest, EveryFieldOfALook) {
  const auto kinds = kindsOf(R"({"rock":{"pictures":[{"texture":"rock","normal":"n","tile":100,"share":0},
      {"texture":"a","tile":0.25,"share":0.5}],"contrast":3,"own":1,"bump":0,"patches":2000,
      "tint":{"color":"#808080"},"from":89,"blend":0.5}})");
  const auto& rock = kinds.looks.at(Kind::rock);
  EXPECT_EQ(rock.pictures, (std::vector<Picture>{{"rock", "n", 100, 0}, {"a", std::nullopt, 0.25, 0.5}}));
  EXPECT_EQ(rock.contrast, 3);
  EXPECT_EQ(rock.own, 1);
  EXPECT_EQ(rock.bump, 0);
  EXPECT_EQ(rock.patches, 2000);
  EXPECT_EQ(rock.tint, 0x808080u);
  EXPECT_EQ(rock.tintAmount, 0.3);
  EXPECT_EQ(rock.from, 89);
  EXPECT_EQ(rock.blend, 0.5);
  EXPECT_EQ(kindsOf(R"({"rock":{"texture":"rock","blend":30}})").looks.at(Kind::rock).blend, 30);
  EXPECT_EQ(kindsOf(R"({"rock":{"texture":"rock","tint":{"color":"#000000","amount":1}}})")
                .looks.at(Kind::rock)
                .tintAmount,
            1);
  EXPECT_EQ(kindsOf(R"({"snow":{"pictures":null,"texture":"a"}})").looks.at(Kind::snow).pictures.size(), 1u);
}

TEST(GroundKindsTest, Refusals) {
  const std::string p = "theme.json ground.kinds";
  const ThemeRefusal cases[] = {
      {R"({"grass":"grass"})", ".grass", "expected an object { \u2026 }, found a string"},
      {R"({"grass":{}})", ".grass.texture", "is needed: the picture"},
      {R"({"grass":{"texture":"mud"}})", ".grass.texture", q("mud") + " isn't in textures/"},
      {R"({"grass":{"texture":"grass","normal":"nn"}})", ".grass.normal", q("nn") + " isn't in textures/"},
      {R"({"grass":{"pictures":[]}})", ".grass.pictures", "has 0 pictures; 1 to 3"},
      {R"({"grass":{"pictures":[{"texture":"a"},{"texture":"a"},{"texture":"a"},{"texture":"a"}]}})",
       ".grass.pictures", "has 4 pictures; 1 to 3"},
      {R"({"grass":{"pictures":{"texture":"a"}}})", ".grass.pictures",
       "expected a list [ \u2026 ], found an object { \u2026 }"},
      {R"({"grass":{"pictures":["a"]}})", ".grass.pictures[0]",
       "expected an object { \u2026 }, found a string"},
      {R"({"grass":{"pictures":[{"texture":"a"},{"tile":2}]}})", ".grass.pictures[1].texture",
       "is needed: the picture"},
      {R"({"grass":{"pictures":[{"texture":"a","share":0},{"texture":"b","share":0}]}})", ".grass.pictures",
       "every picture's share is 0: give at least one a share"},
      {R"({"grass":{"pictures":[{"texture":"a","share":1.5}]}})", ".grass.pictures[0].share",
       "1.5 is outside 0\u20131"},
      {R"({"grass":{"texture":"a","tile":0.2}})", ".grass.tile", "0.2 is outside 0.25\u2013100"},
      {R"({"grass":{"texture":"a","contrast":3.5}})", ".grass.contrast", "3.5 is outside 0\u20133"},
      {R"({"grass":{"texture":"a","patches":1}})", ".grass.patches", "1 is outside 2\u20132000"},
      {R"({"grass":{"texture":"a","tint":{"amount":0.5}}})", ".grass.tint.color",
       "is needed: the colour its patches are shaded toward"},
      {R"({"grass":{"texture":"a","tint":"#ffffff"}})", ".grass.tint",
       "expected an object { \u2026 }, found a string"},
      {R"({"rock":{"texture":"a","from":90}})", ".rock.from", "90 is outside 1\u201389"},
      {R"({"rock":{"texture":"a","blend":0.4}})", ".rock.blend", "0.4 is outside 0.5\u201330"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expectThemeError(readKinds(c.text), p + c.path, c.message);
  }
}

TEST(GroundKindsTest, EveryKindWithThreePicturesStaysWithinTheBoundInAll) {
  // Eight kinds of three pictures is the most an object can name, and it passes.
  std::string all = "{";
  for (auto raw : GroundKinds::rawValues)
    all += "\"" + std::string(raw) + R"(":{"pictures":[{"texture":"a"},{"texture":"a"},{"texture":"a"}]},)";
  all.back() = '}';
  const auto kinds = kindsOf(all);
  EXPECT_EQ(kinds.looks.size(), 8u);
  EXPECT_EQ(kinds.textures().size(), 24u);
}

TEST(GroundKindsTest, WarningsInReadingOrder) {
  const auto result = readKinds(R"({"gravel":7,"grass":{"texture":"grass","from":30,"share":1,
      "tint":{"color":"#ffffff","hue":1}},"rock":{"pictures":[{"texture":"a","x":1}],"texture":"rock","tile":2}})");
  ASSERT_TRUE(result.theme);
  const std::string kindField = "isn't a field of a kind of ground; it's ignored";
  EXPECT_EQ(
      result.issues,
      (std::vector<MapIssue>{
          themeWarning("ground.kinds.grass.tint.hue"),
          themeWarning("ground.kinds.grass.from", kindField),
          themeWarning("ground.kinds.grass.share", kindField),
          themeWarning("ground.kinds.gravel",
                       "isn't a kind of ground (grass, forest, soil, shoulder, sand, "
                       "snow, paving, rock); it's ignored"),
          themeWarning("ground.kinds.rock.pictures[0].x", "isn't a field of a ground picture; it's ignored"),
          themeWarning("ground.kinds.rock.texture", kindField),
          themeWarning("ground.kinds.rock.tile", kindField),
      }));
  EXPECT_EQ(result.theme->ground.kinds->looks.at(Kind::grass).from, 44);
}

TEST(GroundKindsTest, LayingKindsOverABase) {
  const GroundKinds::Look grass(std::vector<Picture>{{"g", {}, 2, 1}}),
      baseSand(std::vector<Picture>{{"s", {}, 2, 1}}), mapSand(std::vector<Picture>{{"m", {}, 2, 1}});
  const GroundKinds base({{Kind::grass, grass}, {Kind::sand, baseSand}}, false);
  const GroundKinds mine({{Kind::sand, mapSand}}, false);
  EXPECT_EQ(mine.over(base), GroundKinds({{Kind::grass, grass}, {Kind::sand, mapSand}}, false));
  EXPECT_EQ(mine.over(std::nullopt), mine);
  EXPECT_EQ(mine.over(GroundKinds({}, true)), mine);
  const GroundKinds none({}, true);
  EXPECT_EQ(none.over(base), none);
  EXPECT_EQ(GroundKinds().over(base), base);
}

TEST(GroundKindsTest, TextureNamesFollowTheKindOrder) {
  const GroundKinds::Look rock(std::vector<Picture>{{"a", "n", 2, 1}, {"b", {}, 2, 1}});
  EXPECT_EQ(rock.textures(), (std::vector<std::string>{"a", "n", "b"}));
  const GroundKinds kinds(
      {{Kind::rock, rock}, {Kind::grass, GroundKinds::Look(std::vector<Picture>{{"a", {}, 2, 1}})}}, false);
  EXPECT_EQ(kinds.textures(), (std::vector<std::string>{"a", "a", "n", "b"}));
  EXPECT_EQ(GroundKinds::kind("paving"), Kind::paving);
  EXPECT_FALSE(GroundKinds::kind("Paving"));
}

}  // namespace
}  // namespace tavik
