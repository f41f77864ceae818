#include <gtest/gtest.h>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Theme/MapColour.h"
#include "TavikCore/Theme/ThemeFields.h"
#include "TavikCore/tests/MapTestSupport.h"

namespace tavik {
namespace {

TEST(MapColourTest, ParsesOnlyHashAndSixDigits) {
  EXPECT_EQ(MapColour::parse("#A0b1C2"), 0xA0B1C2u);
  EXPECT_EQ(MapColour::parse("#000000"), 0u);
  EXPECT_EQ(MapColour::hex(*MapColour::parse("#A0b1C2")), "#a0b1c2");
  for (const char* bad :
       {"#abc", "abcdef", " #abcdef", "#abcdef ", "#abcdef00", "0xabcdef", "#ghijkl", "", "#ab\u00e9de"})
    EXPECT_FALSE(MapColour::parse(bad)) << bad;
  EXPECT_EQ(MapColour::hex(0xFF123456u), "#123456");
  EXPECT_EQ(MapColour::hex(0x0000ffu), "#0000ff");
}

struct ThemeFieldsTest : ::testing::Test {
  JSONValue doc =
      parseJSON(R"({"c":"#ff0000","bad":"red","num":255,"lo":0.25,"hi":100,"over":100.5,"nil":null,
      "tex":"grass.png","photo":"base:brick","photos":"brick.png","nest":{"a":1,"b":2,"Z":3},"empty":{}})");
  JSONFields fields{doc, "ground"};
};

TEST_F(ThemeFieldsTest, Colours) {
  EXPECT_EQ(ThemeFields::colour(fields, "c"), 0xFF0000u);
  EXPECT_FALSE(ThemeFields::colour(fields, "nil"));
  EXPECT_FALSE(ThemeFields::colour(fields, "absent"));
  expectDecodeError([&] { ThemeFields::colour(fields, "bad"); }, "ground.bad",
                    "\u201Cred\u201D isn't a colour: write it as \"#rrggbb\"");
  expectDecodeError([&] { ThemeFields::colour(fields, "num"); }, "ground.num",
                    "expected a string, found a number");
}

TEST_F(ThemeFieldsTest, RangedNumbersIncludeBothEndsAndAreNeverClamped) {
  EXPECT_EQ(ThemeFields::ranged(fields, "lo", 0.25, 100), 0.25);
  EXPECT_EQ(ThemeFields::ranged(fields, "hi", 0.25, 100), 100);
  EXPECT_FALSE(ThemeFields::ranged(fields, "nil", 0, 1));
  expectDecodeError([&] { ThemeFields::ranged(fields, "over", 0.25, 100); }, "ground.over",
                    "100.5 is outside 0.25\u2013100");
  expectDecodeError([&] { ThemeFields::ranged(fields, "lo", 0.5, 3); }, "ground.lo",
                    "0.25 is outside 0.5\u20133");
  expectDecodeError([&] { ThemeFields::ranged(fields, "c", 0, 1); }, "ground.c",
                    "expected a number, found a string");
  const auto unknown = fields.unknownKeys();
  EXPECT_EQ(std::find(unknown.begin(), unknown.end(), "nil"), unknown.end());
}

TEST_F(ThemeFieldsTest, NestedObjectsWarnAboutUnreadKeysInOrder) {
  std::vector<MapIssue> issues;
  int calls = 0;
  ThemeFields::object(fields, "nil", issues, [&](JSONFields&) { ++calls; });
  ThemeFields::object(fields, "absent", issues, [&](JSONFields&) { ++calls; });
  EXPECT_EQ(calls, 0);
  ThemeFields::object(fields, "nest", issues, [&](JSONFields& f) {
    ++calls;
    EXPECT_EQ(f.path(), "ground.nest");
    f.number("a");
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(issues,
            (std::vector<MapIssue>{MapIssue::warning("theme.json ground.nest.Z", unknownKeyMessage),
                                   MapIssue::warning("theme.json ground.nest.b", unknownKeyMessage)}));
  expectDecodeError(
      [&] { ThemeFields::object(fields, "empty", issues, [](JSONFields& f) { f.number("size"); }); },
      "ground.empty.size", "is missing (it's required)");
  expectDecodeError([&] { ThemeFields::object(fields, "num", issues, [](JSONFields&) {}); }, "ground.num",
                    "expected an object { … }, found a number");
  EXPECT_EQ(issues.size(), 2u);
}

TEST_F(ThemeFieldsTest, TextureNames) {
  const std::set<std::string, std::less<>> textures{"grass.png"};
  EXPECT_EQ(ThemeFields::texture(fields, "tex", textures), "grass.png");
  EXPECT_FALSE(ThemeFields::texture(fields, "nil", textures));
  expectDecodeError([&] { ThemeFields::texture(fields, "photos", textures); }, "ground.photos",
                    "\u201C"
                    "brick.png\u201D isn't in textures/");
  EXPECT_EQ(ThemeFields::buildPhoto(fields, "photo"), "base:brick");
  EXPECT_EQ(ThemeFields::buildPhoto(fields, "photos"), "brick.png");
}

TEST(ThemeBuildPhotoTest, RefusesNamesThatAreNoPNGInTextures) {
  for (const char* name : {"Photos.png", "-a.png", "photos.jpg", ".png", "_a.png", "a b.png"}) {
    const JSONValue doc = JSONValue::object({{"p", JSONValue::string(name)}});
    JSONFields f(doc, "");
    expectDecodeError([&] { ThemeFields::buildPhoto(f, "p"); }, "p",
                      "\u201C" + std::string(name) +
                          "\u201D isn't a texture: a .png in textures/, or one of Tavik's own (base:)");
  }
  const JSONValue doc = JSONValue::object({{"p", JSONValue::string("base:Anything at all")}});
  JSONFields f(doc, "");
  EXPECT_EQ(ThemeFields::buildPhoto(f, "p"), "base:Anything at all");
}

TEST(MapTextTest, Identifiers) {
  for (const char* good : {"a1", "my-map-", "0a"}) EXPECT_TRUE(MapText::isIdentifier(good)) << good;
  EXPECT_TRUE(MapText::isIdentifier(std::string(40, 'a')));
  for (const char* bad : {"a", "-map", "My-Map", "my_map", "", "caf\u00e9"})
    EXPECT_FALSE(MapText::isIdentifier(bad)) << bad;
  EXPECT_FALSE(MapText::isIdentifier(std::string(41, 'a')));
}

}  // namespace
}  // namespace tavik
