#include <gtest/gtest.h>

#include "TavikCore/tests/ThemeTestSupport.h"

namespace tavik {
namespace {

// An empty object padded with white space to exactly `size` bytes.
std::string bookOfSize(std::size_t size) {
  return "{}" + std::string(size - 2, ' ');
}

TEST(ThemeReadTest, SizeCapIsInclusive) {
  const auto fits = readTheme(bookOfSize(65'536));
  EXPECT_TRUE(fits.theme);
  EXPECT_TRUE(fits.issues.empty());
  const auto over = readTheme(bookOfSize(65'537));
  EXPECT_FALSE(over.theme);
  EXPECT_EQ(over.issues,
            std::vector<MapIssue>{MapIssue::error("theme.json", "is 65,537 bytes; at most 65,536")});
}

TEST(ThemeReadTest, ParseFaultsAndLimits) {
  for (const char* text : {"", "   ", "{", "{\"a\":1,}"}) {
    const auto result = readTheme(text);
    EXPECT_FALSE(result.theme);
    ASSERT_EQ(result.issues.size(), 1u);
    EXPECT_EQ(result.issues[0].path, "theme.json");
    EXPECT_TRUE(result.issues[0].message.starts_with("isn't valid JSON (line ")) << result.issues[0].message;
    EXPECT_TRUE(result.issues[0].message.ends_with(")"));
  }
  // Depth 8, 256 bytes a string, 6,000 values.
  EXPECT_TRUE(readTheme(R"({"a":{"b":{"c":{"d":{"e":{"f":{"g":{}}}}}}}})").theme);
  EXPECT_FALSE(readTheme(R"({"a":{"b":{"c":{"d":{"e":{"f":{"g":{"h":{}}}}}}}}})").theme);
  EXPECT_TRUE(readTheme(R"({"x":")" + std::string(256, 'a') + "\"}").theme);
  EXPECT_FALSE(readTheme(R"({"x":")" + std::string(257, 'a') + "\"}").theme);
  // The object, the list and 5,998 numbers are 6,000 values.
  std::string many = R"({"x":[0)";
  for (int i = 1; i < 5'998; ++i) many += ",0";
  EXPECT_TRUE(readTheme(many + "]}").theme);
  EXPECT_FALSE(readTheme(many + ",0]}").theme);
}

TEST(ThemeReadTest, EmptyObjectIsTheEmptyTheme) {
  const auto result = readTheme("{}");
  ASSERT_TRUE(result.theme);
  EXPECT_EQ(*result.theme, MapTheme());
  EXPECT_TRUE(result.issues.empty());
}

TEST(ThemeReadTest, RootMustBeAnObjectAndErrorsAtTheRootCarryThePathAlone) {
  expectThemeError("[1]", "theme.json", "expected an object { \u2026 }, found a list [ \u2026 ]");
  expectThemeError("3", "theme.json", "expected an object { \u2026 }, found a number");
}

TEST(ThemeReadTest, TimesAndWeathers) {
  const std::string timeChoices = "sunrise, day, sunset, night or any";
  EXPECT_TRUE(readGood(R"({"time":"any"})").timesOfDay.empty());
  EXPECT_TRUE(readGood(R"({"time":null,"weather":null})").timesOfDay.empty());
  const auto listed = readGood(R"({"time":["night","day","night"]})");
  EXPECT_EQ(listed.timesOfDay, (std::vector<TimeOfDay>{TimeOfDay::night, TimeOfDay::day}));
  EXPECT_FALSE(listed.time());
  EXPECT_EQ(readGood(R"({"time":"sunset"})").time(), TimeOfDay::sunset);
  EXPECT_EQ(readGood(R"({"weather":["rain"]})").weather(), Weather::rain);

  const ThemeRefusal cases[] = {
      {R"({"time":[]})", "theme.json time", "lists none (leave it out, or say \"any\")"},
      {R"({"time":["any"]})", "theme.json time[0]", q("any") + " isn't " + timeChoices},
      {R"({"time":"noon"})", "theme.json time", q("noon") + " isn't " + timeChoices},
      {R"({"time":["day","Day"]})", "theme.json time[1]", q("Day") + " isn't " + timeChoices},
      {R"({"time":["day",2,"noon"]})", "theme.json time[1]", "expected a string, found a number"},
      {R"({"weather":3})", "theme.json weather", "expected a list [ \u2026 ], found a number"},
      {R"({"weather":"snow"})", "theme.json weather", q("snow") + " isn't clear, rain or any"},
  };
  for (const auto& c : cases) expectThemeError(c.text, c.path, c.message);
}

TEST(ThemeReadTest, PixelArtAndYouWear) {
  EXPECT_FALSE(readGood(R"({"pixelArt":null})").pixelArt);
  EXPECT_TRUE(readGood(R"({"pixelArt":true})").pixelArt);
  EXPECT_EQ(readGood(R"({"youWear":"team-red_2"})").youWear, "team-red_2");
  expectThemeError(R"({"pixelArt":1})", "theme.json pixelArt", "expected true or false, found a number");
  for (const char* name : {"Red", "-red", "_red", "", "a/b", "..", "a.json"})
    expectThemeError(R"({"youWear":")" + std::string(name) + "\"}", "theme.json youWear",
                     q(name) + " isn't a skin's name");
  expectThemeError(R"({"youWear":["red"]})", "theme.json youWear",
                   "expected a string, found a list [ \u2026 ]");
}

TEST(ThemeReadTest, UnknownTopLevelKeysComeLastInKeyOrder) {
  const auto result = readTheme(R"({"zebra":1,"Apple":2,"sky":{"clouds":1},"post":{"bloom":1}})");
  ASSERT_TRUE(result.theme);
  EXPECT_EQ(result.issues, (std::vector<MapIssue>{themeWarning("sky.clouds"), themeWarning("post.bloom"),
                                                  themeWarning("Apple"), themeWarning("zebra")}));
}

TEST(ThemeReadTest, SectionsThatHoldNothing) {
  const auto result =
      readTheme(R"({"biomes":{"b":1},"textures":{"t":1},"times":{"x":1,"a":null},"rain":{},"worlds":{"w":[]},
                    "post":{"p":{}}})");
  ASSERT_TRUE(result.theme);
  EXPECT_EQ(result.issues, (std::vector<MapIssue>{themeWarning("textures.t"), themeWarning("times.a"),
                                                  themeWarning("times.x"), themeWarning("worlds.w"),
                                                  themeWarning("post.p"), themeWarning("biomes.b")}));
  for (const char* key : {"textures", "times", "rain", "worlds", "post", "biomes"})
    expectThemeError("{\"" + std::string(key) + "\":[1]}", "theme.json " + std::string(key),
                     "expected an object { \u2026 }, found a list [ \u2026 ]");
  expectThemeError(R"({"post":3})", "theme.json post", "expected an object { \u2026 }, found a number");
}

TEST(ThemeReadTest, WarningsBeforeAnErrorStayAndTopLevelWarningsAreNotRaised) {
  const auto result = readTheme(R"({"stray":1,"sky":{"clouds":1},"sun":{"from":400}})");
  EXPECT_FALSE(result.theme);
  EXPECT_EQ(result.issues,
            (std::vector<MapIssue>{themeWarning("sky.clouds"),
                                   MapIssue::error("theme.json sun.from", "400 is outside 0\u2013360")}));
}

TEST(ThemeReadTest, TheCallersPathOpensErrorsButNotWarningsInside) {
  const auto result = readTheme(R"({"stray":1,"sky":{"clouds":1}})", std::nullopt, "Base/theme.json");
  ASSERT_TRUE(result.theme);
  EXPECT_EQ(result.issues,
            (std::vector<MapIssue>{themeWarning("sky.clouds"),
                                   MapIssue::warning("Base/theme.json stray", unknownKeyMessage)}));
  expectThemeError(readTheme(R"({"fog":{"near":-1}})", std::nullopt, "Base/theme.json"),
                   "Base/theme.json fog.near", "-1 is outside 0\u201320000");
  expectThemeError(readTheme("[]", std::nullopt, "Base/theme.json"), "Base/theme.json",
                   "expected an object { \u2026 }, found a list [ \u2026 ]");
  expectThemeError(readTheme(R"({"sky":{"height":1}})", std::nullopt, ""), "sky.height",
                   "1 is outside 2\u201390");
}

TEST(ThemeReadTest, GroundChecksAcrossKeys) {
  const std::string wholeMap = " is the whole map's: give it at the top level, not in a zone";
  const std::string layers = R"("layers":[{"texture":"grass"}])";
  const std::string kinds = R"("kinds":{"grass":{"texture":"grass"}})";
  const ThemeRefusal cases[] = {
      {R"({"zones":[{"route":"r","ground":{"blocks":{}}}]})", "theme.json zones", "ground.blocks" + wholeMap},
      {R"({"zones":[{"route":"r","ground":{)" + layers + "}}]}", "theme.json zones",
       "ground.layers" + wholeMap},
      {R"({"zones":[{"route":"r","ground":{)" + kinds + "}}]}", "theme.json zones",
       "ground.kinds" + wholeMap},
      {R"({"zones":[{"route":"r","ground":{"kinds":"none"}}]})", "theme.json zones",
       "ground.kinds" + wholeMap},
      // Blocks in a zone are refused before layers anywhere.
      {R"({"ground":{"blocks":{},)" + layers + R"(},"zones":[{"route":"r","ground":{"blocks":{}}}]})",
       "theme.json zones", "ground.blocks" + wholeMap},
      {R"({"ground":{"blocks":{},)" + layers + "}}", "theme.json ground.layers",
       "is the smooth ground's: a ground of blocks has its own kinds (blocks.stone, sand, snow)"},
      {R"({"ground":{"texture":"grass",)" + kinds + "}}", "theme.json ground.kinds",
       "is the smooth ground's own photographs: a ground with a texture, layers or blocks of its own doesn't "
       "draw "
       "them"},
      {R"({"ground":{"blocks":{},)" + kinds + "}}", "theme.json ground.kinds",
       "is the smooth ground's own photographs: a ground with a texture, layers or blocks of its own doesn't "
       "draw "
       "them"},
      {R"({"ground":{)" + layers + "," + kinds + "}}", "theme.json ground.kinds",
       "is the smooth ground's own photographs: a ground with a texture, layers or blocks of its own doesn't "
       "draw "
       "them"},
  };
  for (const auto& c : cases) expectThemeError(c.text, c.path, c.message);
  EXPECT_TRUE(readGood(R"({"ground":{"texture":"grass","kinds":"none"}})").ground.kinds->none);
  EXPECT_TRUE(readGood(R"({"ground":{"blocks":{},"kinds":"none"}})").ground.blocks);
  EXPECT_TRUE(readGood(R"({"ground":{)" + layers + R"(,"kinds":"none"}})").ground.layers);
}

TEST(ThemeReadTest, AFullThemeReadsEveryField) {
  const auto result = readTheme(R"({
    "time":"night","weather":["clear"],"pixelArt":true,"youWear":"knight",
    "music":"spacey",
    "sky":{"zenith":"#010203","horizon":"#A0B0C0","stars":false,"texture":"sky","height":90},
    "sun":{"color":"#ffffff","strength":2,"height":0,"from":360},
    "ambient":{"color":"#101010","strength":0},
    "fog":{"color":"#202020","near":0,"far":50000},
    "ground":{"color":"#00ff00","texture":"grass","tile":1000,"kinds":"none"},
    "road":{"color":"#333333","edge":"#ffffff","lines":"#ff0000","texture":"t1","tile":0.25},
    "water":{"color":"#0000ff","glow":4,"flow":0},
    "plants":{"birch":"none","pine":"my-pine"},
    "zones":[{"route":"r","from":0.9,"to":0.1,"blend":0,"music":"dark","indoors":{},"gate":{"at":"both"}}],
    "shading":{"build":{"photos":"atlas.png","normals":"base:normals","materials":{"brick":{"tile":0.1}}}}
  })");
  ASSERT_TRUE(result.theme);
  EXPECT_TRUE(result.issues.empty());
  const MapTheme& t = *result.theme;
  EXPECT_EQ(t.time(), TimeOfDay::night);
  EXPECT_EQ(t.weather(), Weather::clear);
  EXPECT_TRUE(t.pixelArt);
  EXPECT_EQ(t.youWear, "knight");
  EXPECT_EQ(t.music, MapTheme::Music::spacey);
  EXPECT_EQ(t.sky, (MapTheme::Sky{0x010203, 0xA0B0C0, false, "sky", 90}));
  EXPECT_EQ(t.sun, (MapTheme::Sun{0xffffff, 2, 0, 360}));
  EXPECT_EQ(t.ambient, (MapTheme::Light{0x101010, 0}));
  EXPECT_EQ(t.fog, (MapTheme::Fog{0x202020, 0, 50000}));
  EXPECT_EQ(t.ground.color, 0x00ff00u);
  EXPECT_EQ(t.ground.tile, 1000);
  EXPECT_EQ(t.road, (MapTheme::Surface{0x333333, 0xffffff, 0xff0000, "t1", 0.25, {}, {}, {}}));
  EXPECT_EQ(t.water, (MapTheme::Water{0x0000ff, 4, 0}));
  EXPECT_EQ(t.plants, (std::map<std::string, std::optional<std::string>>{{"birch", std::nullopt},
                                                                         {"pine", "my-pine"}}));
  ASSERT_EQ(t.zones.size(), 1u);
  EXPECT_EQ(t.zones[0].look.music, MapTheme::Music::dark);
  EXPECT_EQ(t.zones[0].indoors, MapTheme::Indoors());
  EXPECT_EQ(t.zones[0].gate->at, MapTheme::Gate::At::both);
  EXPECT_EQ(t.shading.build, (BuildPhotos{"atlas.png", "base:normals", {{"brick", BuildPhoto{0.1}}}}));
}

}  // namespace
}  // namespace tavik
