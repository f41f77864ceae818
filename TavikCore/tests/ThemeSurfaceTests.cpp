#include <gtest/gtest.h>

#include "TavikCore/tests/ThemeTestSupport.h"

namespace tavik {
namespace {

using Blocks = MapTheme::Blocks;

MapTheme::ReadResult readBlocks(const std::string& blocks) {
  return readThemeAt("ground.blocks", blocks);
}

Blocks blocksOf(const std::string& blocks) {
  return themeOf(readBlocks(blocks)).ground.blocks.value_or(Blocks{});
}

TEST(ThemeSurfaceTest, GroundAndRoadReadTheirOwnKeys) {
  const auto result = readTheme(R"({"ground":{"color":"#010101","edge":"#020202","lines":"#030303","tile":5},
      "road":{"edge":"#040404","lines":"#050505","layers":[],"kinds":"x","blocks":{},"texture":"t2"}})");
  ASSERT_TRUE(result.theme);
  const auto& t = *result.theme;
  EXPECT_EQ(t.ground, (MapTheme::Surface{0x010101, {}, {}, {}, 5, {}, {}, {}}));
  EXPECT_EQ(t.road, (MapTheme::Surface{{}, 0x040404, 0x050505, "t2", {}, {}, {}, {}}));
  EXPECT_EQ(result.issues, (std::vector<MapIssue>{themeWarning("ground.edge"), themeWarning("ground.lines"),
                                                  themeWarning("road.blocks"), themeWarning("road.kinds"),
                                                  themeWarning("road.layers")}));
  EXPECT_EQ(readGood("{}").road, MapTheme::Surface());
}

TEST(ThemeSurfaceTest, SurfaceRefusals) {
  const ThemeRefusal cases[] = {
      {R"({"road":[]})", "road", "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {R"({"ground":{"tile":0.2}})", "ground.tile", "0.2 is outside 0.25\u20131000"},
      {R"({"road":{"tile":1000.5}})", "road.tile", "1000.5 is outside 0.25\u20131000"},
      {R"({"road":{"texture":"mud"}})", "road.texture", q("mud") + " isn't in textures/"},
      {R"({"road":{"lines":"#12345"}})", "road.lines",
       q("#12345") + " isn't a colour: write it as \"#rrggbb\""},
      {R"({"road":{"edge":true}})", "road.edge", "expected a string, found true or false"},
      {R"({"ground":{"blocks":3}})", "ground.blocks", "expected an object { \u2026 }, found a number"},
      {R"({"ground":{"blocks":{"size":1}}})", "ground.blocks.size", "1 is outside 2\u201332"},
      {R"({"ground":{"blocks":{"step":0.2}}})", "ground.blocks.step", "0.2 is outside 0.25\u201364"},
      {R"({"ground":{"blocks":{"side":"mud"}}})", "ground.blocks.side", q("mud") + " isn't in textures/"},
      {R"({"ground":{"blocks":{"sideTile":2000}}})", "ground.blocks.sideTile",
       "2000 is outside 0.25\u20131000"},
      {R"({"ground":{"blocks":{"own":"no"}}})", "ground.blocks.own",
       "expected true or false, found a string"},
      {R"({"ground":{"blocks":{"stone":{}}}})", "ground.blocks.stone.top",
       "is needed: the texture on its blocks' tops"},
      {R"({"ground":{"blocks":{"snow":{"top":"mud"}}}})", "ground.blocks.snow.top",
       q("mud") + " isn't in textures/"},
      {R"({"ground":{"blocks":{"sand":[]}}})", "ground.blocks.sand",
       "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {R"({"ground":{"blocks":{"stone":{"top":"a","steep":1.5}}}})", "ground.blocks.stone.steep",
       "1.5 is outside 0\u20131"},
      {R"({"ground":{"blocks":{"stone":{"top":"a","deep":0.25}}}})", "ground.blocks.stone.deep",
       "0.25 is outside 0.5\u2013200"},
      {R"({"ground":{"blocks":{"sand":{"top":"a","above":21}}}})", "ground.blocks.sand.above",
       "21 is outside 0\u201320"},
      {R"({"ground":{"blocks":{"sand":{"top":"a","tile":0}}}})", "ground.blocks.sand.tile",
       "0 is outside 0.25\u20131000"},
  };
  for (const auto& c : cases) expectThemeError(c.text, std::string("theme.json ") + c.path, c.message);
}

TEST(ThemeSurfaceTest, EmptyBlocksAreCubesOfFourMetres) {
  const auto blocks = blocksOf("{}");
  EXPECT_EQ(blocks, Blocks{});
  EXPECT_EQ(blocks.size, 4);
  EXPECT_FALSE(blocks.step);
  EXPECT_EQ(blocks.stepHeight(), 4);
  EXPECT_FALSE(blocks.own || blocks.stone || blocks.sand || blocks.snow);
  EXPECT_FALSE(readGood(R"({"ground":{"blocks":null}})").ground.blocks);
}

TEST(ThemeSurfaceTest, BlocksAndTheirKinds) {
  const auto blocks = blocksOf(R"({"size":32,"step":0.25,"side":"a","sideTile":1000,"own":true,
      "stone":{"top":"t1","side":"t2"},"sand":{"top":"s1","tile":0.25},"snow":{"top":"b"}})");
  EXPECT_EQ(blocks.size, 32);
  EXPECT_EQ(blocks.stepHeight(), 0.25);
  EXPECT_EQ(blocks.side, "a");
  EXPECT_EQ(blocks.sideTile, 1000);
  EXPECT_TRUE(blocks.own);
  EXPECT_EQ(blocks.stone, (Blocks::Kind{"t1", "t2", {}, 0.5, {}, {}}));
  EXPECT_EQ(blocks.sand, (Blocks::Kind{"s1", {}, 0.25, {}, {}, 2}));
  EXPECT_EQ(blocks.snow, (Blocks::Kind{"b", {}, {}, {}, {}, {}}));
  EXPECT_EQ(blocks.kindTextures(), (std::vector<std::string>{"t1", "t2", "s1", "b"}));
  EXPECT_EQ(blocksOf(R"({"stone":{"top":"a","steep":0,"deep":200}})").stone,
            (Blocks::Kind{"a", {}, {}, 0, 200, {}}));
}

TEST(ThemeSurfaceTest, WarningsOfAGroundInTheirOrder) {
  const auto result = readTheme(R"({"ground":{"zz":1,"edge":"#000000",
      "layers":[{"texture":"a","x":1}],
      "blocks":{"stone":{"top":"a","above":1},"snow":{"top":"b","steep":1},"sand":{"top":"b","steep":0},"gap":1}},
      "road":{"kinds":1}})");
  // Layers beside blocks are refused afterwards; read the warnings from a ground without layers too.
  EXPECT_FALSE(result.theme);
  const auto blocksOnly = readTheme(R"({"ground":{"zz":1,"edge":"#000000",
      "blocks":{"stone":{"top":"a","above":1},"snow":{"top":"b","steep":1},"sand":{"top":"b","steep":0},"gap":1}},
      "road":{"kinds":1}})");
  ASSERT_TRUE(blocksOnly.theme);
  EXPECT_EQ(blocksOnly.issues,
            (std::vector<MapIssue>{
                themeWarning("ground.edge"), themeWarning("ground.zz"), themeWarning("ground.blocks.gap"),
                themeWarning("ground.blocks.stone.above"), themeWarning("ground.blocks.sand.steep"),
                themeWarning("ground.blocks.snow.steep"), themeWarning("road.kinds")}));
  EXPECT_FALSE(blocksOnly.theme->ground.blocks->snow->steep);
  EXPECT_EQ(warnings(result),
            (std::vector<MapIssue>{
                themeWarning("ground.edge"), themeWarning("ground.zz"),
                themeWarning("ground.layers[0].x", "isn't a field of a ground layer; it's ignored"),
                themeWarning("ground.blocks.gap"), themeWarning("ground.blocks.stone.above"),
                themeWarning("ground.blocks.sand.steep"), themeWarning("ground.blocks.snow.steep"),
                themeWarning("road.kinds")}));
}

TEST(ThemeSurfaceTest, AnErrorInsideAGroundDropsTheWarningsItGathered) {
  const auto result = readTheme(R"({"sky":{"x":1},"ground":{"zz":1,"layers":[{"texture":"a","x":1}],
      "blocks":{"size":40}}})");
  EXPECT_EQ(result.issues,
            (std::vector<MapIssue>{themeWarning("sky.x"), MapIssue::error("theme.json ground.blocks.size",
                                                                          "40 is outside 2\u201332")}));
}

}  // namespace
}  // namespace tavik
