#include "TavikCore/Books/CityKit.h"

#include <gtest/gtest.h>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

const auto read = readBook<CityKit>;
const auto expectKitRefusals = expectBookRefusals<CityKit>;

const std::string oneStyle = R"({"styles": [{"name": "brick", "colors": ["#808080"]}]})";

std::string withKit(const std::string& members) {
  return withMembers(oneStyle, members);
}

Vec3f linear(const char* hex) {
  return *ModelMaterials::colour(hex);
}

TEST(CityKit, ReadsEveryPart) {
  const auto k = read(R"({
    "styles": [{"name": "Brick", "colors": ["#aa0000", "#00FF00"], "roof": null, "slate": "#101010"},
               {"name": "glass", "colors": ["#ffffff"], "windows": false, "roof": "#202020",
                "parades": true, "period": true}],
    "colours": {"wall": "#808080", "Shop.Paint-2": "#123456"},
    "numbers": {"bridge.half": 10000, "terrace.stucco": -10000, "parade.height": 4, "parade.pavement": 3,
                "parade.depth.min": 8, "parade.depth.max": 12, "parade.unit": 6, "parade.join": 1,
                "parade.run": 5, "parade.terrace.low": 2, "parade.terrace.high": 3,
                "period.low": 2, "period.high": 5, "period.depth": 9, "period.length": 40},
    "parts": {"lamp": "lamp-post", "bench": "base:bench-1", "island.willow": "willow-1"},
    "traffic": {"bus": "city:bus"},
    "trees": [{"model": "plane-tree", "tint": [0, 4, 1.5]}, {"model": "lime"}],
    "bridges": [{"name": "Tower Bridge", "half": 100}],
    "palettes": {"market": [["#ff0000", "stripes"], ["#ABCDEF"]], "empty": []}})");
  ASSERT_EQ(k.styles.size(), 2u);
  EXPECT_EQ(k.styles[0], (CityKit::Style{"Brick",
                                         {linear("#aa0000"), linear("#00ff00")},
                                         true,
                                         std::nullopt,
                                         linear("#101010"),
                                         false,
                                         false}));
  EXPECT_EQ(
      k.styles[1],
      (CityKit::Style{"glass", {linear("#ffffff")}, false, linear("#202020"), std::nullopt, true, true}));
  EXPECT_EQ(k.c("wall"), CityKit().c("wall"));
  EXPECT_EQ(k.c("Shop.Paint-2"), linear("#123456"));
  EXPECT_EQ(k.n("bridge.half", 6.4f), 10000.0f);
  EXPECT_EQ(k.n("terrace.stucco", -1), -10000.0f);
  EXPECT_EQ(k.parts.at("bench"), "base:bench-1");
  EXPECT_EQ(k.traffic.at("bus"), "city:bus");
  EXPECT_EQ(k.trees, (std::vector<CityKit::Tree>{{"plane-tree", {0, 4, 1.5f}}, {"lime", {1, 1, 1}}}));
  EXPECT_EQ(k.bridges, (std::vector<CityKit::Bridge>{{"Tower Bridge", 100}}));
  EXPECT_EQ(k.palettes.at("market"), (CityKit::Palette{{"#ff0000", "stripes"}, {"#ABCDEF"}}));
  EXPECT_TRUE(k.palettes.at("empty").empty());
}

TEST(CityKit, LookupsFallBack) {
  const CityKit empty;
  const Vec3f grey = empty.c("anything");
  EXPECT_NEAR(grey.x, 0.2158605, 1e-6);
  EXPECT_EQ(grey, (Vec3f{grey.x, grey.x, grey.x}));
  EXPECT_EQ(empty.c("anything", 2), grey * 2);
  EXPECT_EQ(empty.n("shade.per", 2.5f), 2.5f);
  EXPECT_EQ(empty.style(0), std::nullopt);
  const auto two =
      read(R"({"styles": [{"name": "a", "colors": ["#000000"]}, {"name": "b", "colors": ["#000000"]}]})");
  for (const auto& [index, name] : std::vector<std::pair<std::int64_t, std::string>>{
           {-3, "a"}, {0, "a"}, {1, "b"}, {7, "b"}, {INT64_MIN, "a"}, {INT64_MAX, "b"}})
    EXPECT_EQ(two.style(index)->name, name) << index;
}

TEST(CityKit, CountsAndRanges) {
  const std::string style = R"({"name": "s", "colors": ["#000000"]})";
  EXPECT_EQ(read(R"({"styles": [)" + repeated(style, 64) + "]}").styles.size(), 64u);
  EXPECT_EQ(read(R"({"styles": [{"name": "s", "colors": [)" + repeated(R"("#000000")", 16) + "]}]}")
                .styles[0]
                .colors.size(),
            16u);
  EXPECT_NO_THROW(read(paddedTo(oneStyle, 1'048'576)));
  const std::string entry = R"(["a"])";
  EXPECT_EQ(read(withKit(R"("palettes": {"p": [)" + repeated(entry, 256) + "]}")).palettes.at("p").size(),
            256u);
  const std::string twoUp = "up to 256 entries of 1\u20138 short strings";
  expectKitRefusals({
      {paddedTo(oneStyle, 1'048'577), "", "city-kit.json is over 1 MB"},
      {"{}", "styles", "is missing (it's required)"},
      {R"({"styles": []})", "styles", "1\u201364 styles"},
      {R"({"styles": [)" + repeated(style, 65) + "]}", "styles", "1\u201364 styles"},
      {R"({"styles": [{"name": "s", "colors": [)" + repeated(R"("#000000")", 17) + "]}]}", "styles[0].colors",
       "1\u201316 colours"},
      {R"({"styles": [{"name": "s", "colors": []}]})", "styles[0].colors", "1\u201316 colours"},
      {withKit(R"("numbers": {"a": 10000.5})"), "numbers.a", "a number within \u00b110,000"},
      {withKit(R"("numbers": {"a": -10001})"), "numbers.a", "a number within \u00b110,000"},
      {withKit(R"("palettes": {"p": [)" + repeated(entry, 257) + "]}"), "palettes.p", twoUp},
      {withKit(R"("palettes": {"p": [["a", "b", "c", "d", "e", "f", "g", "h", "i"]]})"), "palettes.p", twoUp},
      {withKit(R"("palettes": {"p": [[]]})"), "palettes.p", twoUp},
      {withKit(R"("palettes": {"p": [[""]]})"), "palettes.p", twoUp},
      {withKit(R"("palettes": {"p": [[")" + std::string(65, 'a') + R"("]]})"), "palettes.p", twoUp},
      {withKit(R"("palettes": {"p": [["#abc"]]})"), "palettes.p", "#abc isn't a colour"},
      {withKit(R"("palettes": {"p": [["red", "#12345g"]]})"), "palettes.p", "#12345g isn't a colour"},
      {withKit(R"("bridges": [{"name": "", "half": 5}])"), "bridges[0]",
       "a name, and a half width of 0\u2013100 m"},
      {withKit(R"("bridges": [{"name": "b", "half": 100.5}])"), "bridges[0]",
       "a name, and a half width of 0\u2013100 m"},
      {withKit(R"("bridges": [{"name": "b", "half": -1}])"), "bridges[0]",
       "a name, and a half width of 0\u2013100 m"},
      {withKit(R"("bridges": [{"name": ")" + std::string(65, 'b') + R"(", "half": 1}])"), "bridges[0]",
       "a name, and a half width of 0\u2013100 m"},
      {withKit(R"("trees": [{"model": "oak", "tint": [1, 1]}])"), "trees[0].tint", "three numbers, 0\u20134"},
      {withKit(R"("trees": [{"model": "oak", "tint": [1, 5, 1]}])"), "trees[0].tint",
       "three numbers, 0\u20134"},
      {withKit(R"("trees": [{"model": "oak", "tint": [1, "1", 1]}])"), "trees[0].tint[1]",
       "expected a number, found a string"},
  });
}

TEST(CityKit, RefusesNamesModelsAndShapes) {
  const std::string nameRule = "a name is 1\u201364 letters, digits, dots and hyphens";
  const std::string modelRule = "a model is its name, or \"library:name\"";
  EXPECT_EQ(read(withKit(R"("colours": {"Wall.2": "#000000"})")).colours.size(), 1u);
  expectKitRefusals({
      {"[]", "", "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {R"({"styles": [{"colors": ["#000000"]}]})", "styles[0].name", "is missing (it's required)"},
      {R"({"styles": [{"name": "s", "colors": ["red"]}]})", "styles[0].colors[0]", "a colour is \"#rrggbb\""},
      {R"({"styles": [{"name": "s", "colors": [1]}]})", "styles[0].colors[0]",
       "expected a string, found a number"},
      {R"({"styles": [{"name": "s", "colors": ["#000000"], "roof": "#00000"}]})", "styles[0].roof",
       "a colour is \"#rrggbb\""},
      {R"({"styles": [{"name": "s", "colors": ["#000000"], "tall": true}]})", "styles[0].tall",
       "isn't a field of a style (name, colors, windows, roof, slate, parades, period)"},
      {withKit(R"("colours": ["#000000"])"), "colours", "expected { \"name\": \"#rrggbb\" }"},
      {withKit(R"("colours": {"wall_1": "#000000"})"), "colours.wall_1", nameRule},
      {withKit(R"("colours": {"wall": "grey"})"), "colours.wall", "a colour is \"#rrggbb\""},
      {withKit(R"("colours": {"wall": 5})"), "colours.wall", "expected a string, found a number"},
      {withKit(R"("numbers": 5)"), "numbers", "expected { \"name\": number }"},
      {withKit(R"("numbers": {"a b": 1})"), "numbers.a b", nameRule},
      {withKit(R"("numbers": {"a": "1"})"), "numbers.a", "expected a number, found a string"},
      {withKit(R"("parts": [])"), "parts", "expected { \"name\": \"model\" }"},
      {withKit(R"("traffic": "bus")"), "traffic", "expected { \"name\": \"model\" }"},
      {withKit(R"("parts": {"lamp": "a:b:c"})"), "parts.lamp", modelRule},
      {withKit(R"("parts": {"lamp": "Lamp"})"), "parts.lamp", modelRule},
      {withKit(R"("parts": {"lamp": ":lamp"})"), "parts.lamp", modelRule},
      {withKit(R"("traffic": {"bus": ""})"), "traffic.bus", modelRule},
      {withKit(R"("trees": [{"model": "Oak"}])"), "trees[0].model", "one of the base's trees, by name"},
      {withKit(R"("trees": [{"model": "oak", "colour": 1}])"), "trees[0].colour",
       "isn't a field of a tree (model, tint)"},
      {withKit(R"("bridges": [{"name": "b"}])"), "bridges[0].half", "is missing (it's required)"},
      {withKit(R"("bridges": [{"name": "b", "half": 1, "long": 1}])"), "bridges[0].long",
       "isn't a field of a bridge (name, half)"},
      {withKit(R"("palettes": {"p": {}})"), "palettes.p",
       "expected a list [ \u2026 ], found an object { \u2026 }"},
      {withKit(R"("palettes": {"p": ["#000000"]})"), "palettes.p[0]",
       "expected a list [ \u2026 ], found a string"},
      {withKit(R"("palettes": {"p": [[1]]})"), "palettes.p[0][0]", "expected a string, found a number"},
      {withKit(R"("palettes": {"p_1": []})"), "palettes.p_1", nameRule},
      {withKit(R"("palettes": 1)"), "palettes", "expected { \"name\": [[\"#rrggbb\", \u2026], \u2026] }"},
      {withKit(R"("street": 1, "avenue": 2)"), "avenue",
       "isn't a field of city-kit.json (styles, colours, numbers, parts, trees, traffic, bridges, palettes)"},
  });
}

TEST(CityKit, StylesThatBuildParadesOrPeriodBlocksNeedTheirMeasures) {
  const std::string parades = R"({"styles": [{"name": "s", "colors": ["#000000"], "parades": true}]})";
  const std::string period = R"({"styles": [{"name": "s", "colors": ["#000000"], "period": true}]})";
  std::string paradeNumbers;
  for (auto name : CityKit::paradeNumbers)
    paradeNumbers += (paradeNumbers.empty() ? "\"" : ", \"") + std::string(name) + "\": 1";
  EXPECT_NO_THROW(read(withMembers(parades, R"("numbers": {)" + paradeNumbers + "}")));
  expectKitRefusals({
      {parades, "numbers", "a kit with parades gives their measures: parade.height is missing"},
      {withMembers(parades, R"("numbers": {"parade.height": 1, "parade.pavement": 1})"), "numbers",
       "a kit with parades gives their measures: parade.depth.min is missing"},
      {withMembers(period, R"("numbers": {"period.low": 1, "period.high": 1, "period.depth": 1})"), "numbers",
       "a kit with period blocks gives their measures: period.length is missing"},
  });
}

TEST(CityKitCheck, LooksUpPartsThenTrafficByName) {
  const CityKit::Names models = {"lamp-post"};
  const auto missing = [](const std::string& key, const std::string& name, const std::string& model) {
    return MapIssue::error("city-kit.json " + key + "." + name,
                           "\u201c" + model + "\u201d isn't in models/ (or a library's, \"library:name\")");
  };
  auto fine = CityKit::check(asBytes(withKit(R"("parts": {"lamp": "lamp-post", "island.willow": "reed-bed"},
                                                "traffic": {"bus": "city:bus"})")),
                             models);
  ASSERT_TRUE(fine.book);
  EXPECT_TRUE(fine.issues.empty());

  auto bad = CityKit::check(asBytes(withKit(R"("traffic": {"cab": "taxi"},
      "parts": {"b": "bin", "a": "arch", "lamp": "lamp-post", "island.oak": "reed-bed"})")),
                            models);
  EXPECT_TRUE(bad.book);
  EXPECT_EQ(bad.issues, (std::vector<MapIssue>{missing("parts", "a", "arch"), missing("parts", "b", "bin"),
                                               missing("parts", "island.oak", "reed-bed"),
                                               missing("traffic", "cab", "taxi")}));
  // A plant's name only excuses a part, not a kind of traffic.
  auto traffic = CityKit::check(asBytes(withKit(R"("traffic": {"island.willow": "willow"})")), {});
  EXPECT_EQ(traffic.issues, std::vector<MapIssue>{missing("traffic", "island.willow", "willow")});

  auto unread = CityKit::check(asBytes(R"({"parts": {}})"), models);
  EXPECT_FALSE(unread.book);
  EXPECT_EQ(unread.issues,
            std::vector<MapIssue>{MapIssue::error("city-kit.json styles", "is missing (it's required)")});
  auto big = CityKit::check(asBytes(paddedTo(oneStyle, 1'048'577)), models);
  EXPECT_EQ(big.issues,
            std::vector<MapIssue>{MapIssue::error("city-kit.json", "city-kit.json is over 1 MB")});
}

}  // namespace
}  // namespace tavik
