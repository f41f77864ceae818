#include <gtest/gtest.h>

#include "TavikFoundation/Text/DigitGrouping.h"
#include "TavikCore/tests/ThemeTestSupport.h"

namespace tavik {
namespace {

MapTheme::ReadResult readLayers(const std::string& layers) {
  return readThemeAt("ground.layers", layers);
}

std::vector<GroundLayer> layersOf(const std::string& layers) {
  const auto theme = themeOf(readLayers(layers));
  return theme.ground.layers.value_or(std::vector<GroundLayer>{});
}

TEST(GroundLayerTest, OneLayerTakesTheDefaults) {
  const GroundLayer expected{"grass", std::nullopt, 4, 0, 5, false, std::nullopt, 1, 1};
  EXPECT_EQ(layersOf(R"([{"texture":"grass"}])"), std::vector<GroundLayer>{expected});
  EXPECT_FALSE(readGood(R"({"ground":{"layers":null}})").ground.layers);
  EXPECT_EQ(layersOf(R"([{"texture":"grass","from":null}])").at(0).from, 0);
}

TEST(GroundLayerTest, EveryField) {
  const auto layers = layersOf(R"([{"texture":"grass","normal":"n","tile":1000,"blend":30,"own":true,
      "color":"#102030","contrast":3,"bump":0},{"texture":"rock","from":20,"tile":0.25,"blend":0.5},
      {"texture":"a","from":90,"own":true}])");
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0], (GroundLayer{"grass", "n", 1000, 0, 30, true, 0x102030, 3, 0}));
  EXPECT_EQ(layers[1], (GroundLayer{"rock", {}, 0.25, 20, 0.5, false, {}, 1, 1}));
  EXPECT_EQ(layers[2], (GroundLayer{"a", {}, 4, 90, 5, true, {}, 1, 1}));
  EXPECT_EQ(layers[0].textures(), (std::vector<std::string>{"grass", "n"}));
  EXPECT_EQ(layers[1].textures(), std::vector<std::string>{"rock"});
}

TEST(GroundLayerTest, Refusals) {
  const ThemeRefusal cases[] = {
      {"[]", "", "has 0 layers; 1 to 3"},
      {R"([{"texture":"a"},{"texture":"a","from":1},{"texture":"a","from":2},{"texture":"a","from":3}])", "",
       "has 4 layers; 1 to 3"},
      {R"({"texture":"a"})", "", "expected a list [ \u2026 ], found an object { \u2026 }"},
      {R"([3])", "[0]", "expected an object { \u2026 }, found a number"},
      {R"([{}])", "[0].texture", "is needed: the layer's picture"},
      {R"([{"texture":"mud"}])", "[0].texture", q("mud") + " isn't in textures/"},
      {R"([{"texture":"a","normal":"mud"}])", "[0].normal", q("mud") + " isn't in textures/"},
      {R"([{"texture":"a","from":0}])", "[0].from", "the first layer is the level ground's: it has no from"},
      {R"([{"texture":"a"},{"texture":"b"}])", "[1].from",
       "is needed: the steepness (degrees) from which this layer takes over"},
      {R"([{"texture":"a"},{"texture":"b","from":0}])", "[1].from",
       "must be steeper than the layer before's (0\u00B0)"},
      {R"([{"texture":"a"},{"texture":"b","from":20},{"texture":"b","from":20}])", "[2].from",
       "must be steeper than the layer before's (20\u00B0)"},
      {R"([{"texture":"a"},{"texture":"b","from":12.5},{"texture":"b","from":3}])", "[2].from",
       "must be steeper than the layer before's (12.5\u00B0)"},
      {R"([{"texture":"a"},{"texture":"b","from":90.5}])", "[1].from", "90.5 is outside 0\u201390"},
      {R"([{"texture":"a","tile":1000.5}])", "[0].tile", "1000.5 is outside 0.25\u20131000"},
      {R"([{"texture":"a","blend":0.4}])", "[0].blend", "0.4 is outside 0.5\u201330"},
      {R"([{"texture":"a","own":"yes"}])", "[0].own", "expected true or false, found a string"},
      {R"([{"texture":"a","own":true,"color":"red"}])", "[0].color",
       q("red") + " isn't a colour: write it as \"#rrggbb\""},
      {R"([{"texture":"a","color":"#ff0000"}])", "[0].color",
       "is an own layer's colour: give \"own\": true too"},
      {R"([{"texture":"a","own":false,"color":"#ff0000"}])", "[0].color",
       "is an own layer's colour: give \"own\": true too"},
      {R"([{"texture":"a","contrast":-1}])", "[0].contrast", "-1 is outside 0\u20133"},
      {R"([{"texture":"a","bump":4}])", "[0].bump", "4 is outside 0\u20133"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    expectThemeError(readLayers(c.text), "theme.json ground.layers" + c.path, c.message);
  }
}

TEST(GroundLayerTest, SteepnessInTheMessagesLocale) {
  DigitGrouping::setLocale("de");
  const auto result = readLayers(R"([{"texture":"a"},{"texture":"b","from":12.5},{"texture":"b","from":3}])");
  DigitGrouping::setLocale(DigitGrouping::defaultLocale);
  expectThemeError(result, "theme.json ground.layers[2].from",
                   "must be steeper than the layer before's (12,5\u00B0)");
}

TEST(GroundLayerTest, UnknownKeysOfALayerAreWarnedAbout) {
  const auto result = readLayers(R"([{"texture":"a","share":1,"Mix":2},{"texture":"b","from":35,"z":0}])");
  ASSERT_TRUE(result.theme);
  const std::string message = "isn't a field of a ground layer; it's ignored";
  EXPECT_EQ(result.issues, (std::vector<MapIssue>{themeWarning("ground.layers[0].Mix", message),
                                                  themeWarning("ground.layers[0].share", message),
                                                  themeWarning("ground.layers[1].z", message)}));
  EXPECT_EQ(result.theme->ground.layers->size(), 2u);
}

}  // namespace
}  // namespace tavik
