#include "TavikCore/Models/ModelVariation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

ModelVary readVary(const std::string& json) {
  return ModelVary::read(JSONValue::parse(json), "herds.deer.vary");
}

MapDecodeError refusal(const std::string& json) {
  try {
    readVary(json);
  } catch (const MapDecodeError& e) {
    return e;
  }
  return MapDecodeError("(read)", "");
}

std::string colours(int n) {
  std::string list = "[";
  for (int i = 0; i < n; ++i) list += std::string(i ? "," : "") + "\"#10a0Ff\"";
  return list + "]";
}

TEST(ModelVary, AnEmptyObjectMeansNoVariationAndDrawsNothing) {
  for (const char* json : {"{}", "{\"scale\": null, \"tint\": null}"}) {
    ModelVary vary = readVary(json);
    EXPECT_TRUE(vary.isEmpty()) << json;
    SeededRNG rng(3);
    EXPECT_EQ(vary.draw(rng), ModelVary::Draw{});
    EXPECT_EQ(rng, SeededRNG(3));
  }
}

TEST(ModelVary, ReadsScaleRangesAndRefusesAnythingElse) {
  EXPECT_EQ(readVary("{\"scale\": [0.1, 10]}").scale, (ModelVary::Range{0.1f, 10}));
  for (const char* bad : {"[0.05, 1]", "[1, 12]", "[2, 1]", "[1]", "[1, \"2\"]", "1.5", "[1, 2, 3]"}) {
    auto e = refusal(std::string("{\"scale\": ") + bad + "}");
    EXPECT_EQ(e.path, "herds.deer.vary.scale") << bad;
    EXPECT_EQ(e.message, "scale is [smallest, largest], each 0.1\u201310") << bad;
  }
}

TEST(ModelVary, ReadsTintPalettesOfTintMaterials) {
  ModelVary vary = readVary(
      "{\"tint\": {\"kit-2\": [\"#FF0000\"], \"shorts\": [\"#00ff00\"], \"socks\": " + colours(64) + "}}");
  EXPECT_EQ(vary.tint.size(), 3u);
  EXPECT_EQ(vary.tint["kit-2"], (ModelVary::Palette{*ModelMaterials::colour("#ff0000")}));
  EXPECT_EQ(vary.tint["socks"].size(), 64u);

  struct Case {
    std::string tint;
    std::string path;
    std::string message;
  };
  const std::string materials =
      "only tint materials (kit, accent, skin, hair, clothes, paint, and those with a -word) vary";
  const std::string palette = "a palette is 1\u201364 colours, \"#rrggbb\"";
  const std::string tintShape = "tint is { \"material\": [\"#rrggbb\", \u2026] }";
  for (const Case& c : std::vector<Case>{
           {"{\"kit-\": [\"#ffffff\"]}", "herds.deer.vary.tint.kit-", materials},
           {"{\"metal\": [\"#ffffff\"]}", "herds.deer.vary.tint.metal", materials},
           {"{\"paint\": " + colours(65) + "}", "herds.deer.vary.tint.paint", palette},
           {"{\"paint\": []}", "herds.deer.vary.tint.paint", palette},
           {"{\"paint\": \"#ffffff\"}", "herds.deer.vary.tint.paint", palette},
           {"{\"paint\": [\"#fff\"]}", "herds.deer.vary.tint.paint", "a colour is \"#rrggbb\""},
           {"{\"paint\": [\"ffffff\"]}", "herds.deer.vary.tint.paint", "a colour is \"#rrggbb\""},
           {"{\"paint\": [\"#fffffg\"]}", "herds.deer.vary.tint.paint", "a colour is \"#rrggbb\""},
           {"{\"paint\": [7]}", "herds.deer.vary.tint.paint", "a colour is \"#rrggbb\""},
           {"[\"paint\"]", "herds.deer.vary.tint", tintShape},
           {"\"paint\"", "herds.deer.vary.tint", tintShape},
       }) {
    auto e = refusal("{\"tint\": " + c.tint + "}");
    EXPECT_EQ(e.path, c.path) << c.tint;
    EXPECT_EQ(e.message, c.message) << c.tint;
  }
}

TEST(ModelVary, RefusesTheFirstUnknownKeyAfterTheKnownOnes) {
  auto e = refusal("{\"zebra\": 1, \"colour\": 2}");
  EXPECT_EQ(e.path, "herds.deer.vary.colour");
  EXPECT_EQ(e.message, "isn't a field of vary (scale, tint)");
  EXPECT_EQ(refusal("{\"zebra\": 1, \"scale\": [3, 2]}").path, "herds.deer.vary.scale");
  EXPECT_EQ(refusal("[]").message, "expected an object { \u2026 }, found a list [ \u2026 ]");
}

TEST(ModelVary, DrawsTheScaleThenEachPaletteInNameOrder) {
  // Figures from an independent rendering of the seeded draws.
  ModelVary vary = readVary(R"({"tint": {"paint": ["#000000", "#808080", "#ffffff"], "kit": ["#ff0000"]},
                                "scale": [0.5, 2]})");
  SeededRNG rng(7);
  ModelVary::Draw drawn = vary.draw(rng);
  EXPECT_EQ(drawn.scale, 1.9310699701309204f);
  EXPECT_EQ(drawn.tints.at("paint"), *ModelMaterials::colour("#ffffff"));
  EXPECT_EQ(drawn.tints.at("kit"), *ModelMaterials::colour("#ff0000"));
  EXPECT_EQ(rng.next(), 0x953aeb70673e29cbULL);
}

TEST(ModelVary, EqualEndsAndSingleColoursDrawNothingAndEmptyPalettesAreLeftOut) {
  ModelVary vary{ModelVary::Range{1, 1}, {{"kit", {{1, 0, 0}}}, {"paint", {}}}};
  SeededRNG rng(11);
  ModelVary::Draw drawn = vary.draw(rng);
  EXPECT_EQ(drawn.scale, 1.0f);
  EXPECT_EQ(drawn.tints, (std::map<std::string, Vec3f>{{"kit", {1, 0, 0}}}));
  EXPECT_EQ(rng, SeededRNG(11));
}

TEST(ModelVary, KeyOrderInTheFileDoesNotChangeTheDraws) {
  ModelVary a =
      readVary(R"({"tint": {"paint": ["#000000", "#111111", "#222222"], "kit": ["#333333", "#444444"]}})");
  ModelVary b =
      readVary(R"({"tint": {"kit": ["#333333", "#444444"], "paint": ["#000000", "#111111", "#222222"]}})");
  SeededRNG ra(99), rb(99);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a.draw(ra), b.draw(rb));
}

}  // namespace
}  // namespace tavik
