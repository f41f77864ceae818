#include "TavikCore/Books/ChartBook.h"

#include <gtest/gtest.h>

#include "TavikCore/Books/JPEGHeader.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

const auto read = readBook<ChartBook>;
const auto expectChartRefusals = expectBookRefusals<ChartBook>;

const std::string painted = R"({"title": "Isle", "painted": true})";

std::string withLandmark(const std::string& members) {
  return withMembers(painted, R"("landmarks": {"castle": {)" + members + "}}");
}

TEST(ChartBook, ReadsEveryFieldWithItsDefaults) {
  ChartBook plain("Isle");
  plain.painted = true;
  EXPECT_EQ(read(painted), plain);
  EXPECT_EQ(read(painted).card, (ChartBook::Tone{1, 1, false}));

  const auto b =
      read(R"({"title": "Isle of Tavik", "subtitle": "{route} \u00b7 North", "picture": "chart.jpg",
      "brightness": 1.5, "saturation": 0, "shade": null, "card": {"shade": true},
      "labels": {"regions": "#A0b0c0", "hide": ["Old Town", "Quay"]},
      "squares": ["hamlet", "market-town"],
      "landmarks": {"castle": {"name": "Keep", "color": "#102030", "badge": ["building.columns", "star"],
                                "mark": "tower", "rope": "wall_walk", "turning": {"Sail.1": "windmill"}},
                    "mill": {}}})");
  EXPECT_EQ(b.title, "Isle of Tavik");
  EXPECT_EQ(b.subtitle, "{route} \u00b7 North");
  EXPECT_EQ(b.picture, "chart.jpg");
  EXPECT_FALSE(b.painted);
  EXPECT_EQ(b.tone, (ChartBook::Tone{1.5, 0, false}));
  EXPECT_EQ(b.card, (ChartBook::Tone{1.5, 0, true}));
  EXPECT_EQ(b.regions, 0xA0B0C0u);
  EXPECT_EQ(b.villages, std::nullopt);
  EXPECT_EQ(b.hide, (std::vector<std::string>{"Old Town", "Quay"}));
  EXPECT_EQ(b.squares, (std::vector<std::string>{"hamlet", "market-town"}));
  ASSERT_EQ(b.landmarks.size(), 2u);
  EXPECT_EQ(
      b.landmarks.at("castle"),
      (ChartBook::Landmark{
          "Keep", 0x102030, {"building.columns", "star"}, "tower", "wall_walk", {{"Sail.1", "windmill"}}}));
  EXPECT_EQ(b.landmarks.at("mill"), ChartBook::Landmark());
  EXPECT_EQ(b.subtitleFor("Loop a"), "LOOP A \u00b7 North");
  EXPECT_EQ(read(painted).subtitleFor("Loop"), std::nullopt);
  // Nulls count as absent everywhere.
  EXPECT_EQ(read(withMembers(painted, R"("card": null, "labels": null, "squares": null, "landmarks": null)")),
            plain);
  EXPECT_EQ(read(withMembers(painted, R"("squares": [])")).squares, std::vector<std::string>{});
}

TEST(ChartBook, CountsCharactersBytesAndNames) {
  EXPECT_NO_THROW(read(paddedTo(painted, ChartBook::maxBytes)));
  EXPECT_EQ(read(R"({"title": "abcdefghijklmnopqrstuvwx", "painted": true})").title.size(), 24u);
  EXPECT_EQ(read(withMembers(painted, R"("squares": [)" + repeated(R"("k")", 64) + "]")).squares->size(),
            64u);
  EXPECT_EQ(
      read(withMembers(painted, R"("labels": {"hide": [)" + repeated(R"("A")", 256) + "]}")).hide.size(),
      256u);
  const std::string sixtyFive(65, 'a');
  const auto kinds = [](int n) {
    return withMembers(painted, R"("landmarks": {)" + numberedMembers("k", n, "{}") + "}");
  };
  EXPECT_EQ(read(kinds(256)).landmarks.size(), 256u);
  expectChartRefusals({
      {kinds(257), "landmarks", "at most 256 kinds"},
      {paddedTo(painted, ChartBook::maxBytes + 1), "", "chart.json is 262145 bytes; it may be 262144"},
      {R"({"title": "abcdefghijklmnopqrstuvwxy", "painted": true})", "title",
       "24 characters at most (this is 25)"},
      {withMembers(painted, R"("squares": [)" + repeated(R"("k")", 65) + "]"), "squares", "at most 64 kinds"},
      // Every name is tested before the count.
      {withMembers(painted, R"("squares": ["a", "b", "Kc", )" + repeated(R"("k")", 62) + "]"), "squares",
       "\u201cKc\u201d isn't a kind of village's name"},
      {withMembers(painted, R"("squares": [")" + sixtyFive + R"("])"), "squares",
       "\u201c" + sixtyFive + "\u201d isn't a kind of village's name"},
      {withMembers(painted, R"("labels": {"hide": [)" + repeated(R"("A")", 257) + "]}"), "labels.hide",
       "at most 256 names"},
      {withLandmark(R"("badge": ["a", "b", "c", "d", "e"])"), "landmarks.castle.badge",
       "1\u20134 symbols' names, the first the system has"},
      {withMembers(painted, R"("landmarks": {"-keep": {}})"), "landmarks.-keep",
       "\u201c-keep\u201d isn't a landmark's kind (a\u2013z, 0\u20139, - and _)"},
  });
}

TEST(ChartBook, RefusesFaultsAtTheirPaths) {
  const std::string marks =
      "arch, castle, chapel, dishes, domes, dot, lighthouse, none, observatory, quay, tower, turbine, "
      "waterfall, windmill";
  expectChartRefusals({
      {"[]", "", "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {R"({"painted": true})", "title", "is missing (it's required)"},
      {R"({"title": null, "painted": true})", "title", "is missing (it's required)"},
      {R"({"title": 5, "painted": true})", "title", "expected a string, found a number"},
      {R"({"title": "", "painted": true})", "title", "can't be empty"},
      {R"({"title": "Isle"})", "picture",
       "a chart has a picture (chart.png or chart.jpg), or is painted (\"painted\": true), or both"},
      {R"({"title": "Isle", "painted": false})", "picture",
       "a chart has a picture (chart.png or chart.jpg), or is painted (\"painted\": true), or both"},
      {R"({"title": "Isle", "picture": "chart.gif"})", "picture",
       "is chart.png or chart.jpg, beside chart.json"},
      {R"({"title": "Isle", "picture": "Chart.png"})", "picture",
       "is chart.png or chart.jpg, beside chart.json"},
      {withMembers(painted, R"("subtitle": "{route}  North")"), "subtitle",
       "has extra spaces (at the ends, or two in a row)"},
      {withMembers(painted, R"("subtitle": "{Route}")"), "subtitle",
       "\u201c{\u201d isn't allowed: Latin letters, digits, spaces and -'\u2019.&,()/ only"},
      {withMembers(painted, R"("brightness": 0.2)"), "brightness", "0.2 is outside 0.25\u20132"},
      {withMembers(painted, R"("saturation": 3.5)"), "saturation", "3.5 is outside 0\u20133"},
      {withMembers(painted, R"("card": {"brightness": 2.5})"), "card.brightness",
       "2.5 is outside 0.25\u20132"},
      {withMembers(painted, R"("card": [])"), "card",
       "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {withMembers(painted, R"("card": {"tone": 1})"), "card.tone",
       "isn't a field of card (brightness, saturation, shade)"},
      {withMembers(painted, R"("labels": 1)"), "labels", "expected an object { \u2026 }, found a number"},
      {withMembers(painted, R"("labels": {"regions": "red"})"), "labels.regions",
       "\u201cred\u201d isn't a colour: write it as \"#rrggbb\""},
      {withMembers(painted, R"("labels": {"hide": ["Old  Town"]})"), "labels.hide",
       "\u201cOld  Town\u201d: has extra spaces (at the ends, or two in a row)"},
      {withMembers(painted, R"("labels": {"colour": "#000000"})"), "labels.colour",
       "isn't a field of labels (regions, villages, hide)"},
      {withMembers(painted, R"("squares": "hamlet")"), "squares",
       "expected a list [ \u2026 ], found a string"},
      {withMembers(painted, R"("landmarks": [])"), "landmarks", "expected an object of landmarks by kind"},
      {withMembers(painted, R"("landmarks": {"castle": 1})"), "landmarks.castle",
       "expected an object { \u2026 }, found a number"},
      {withLandmark(R"("name": " Keep")"), "landmarks.castle.name",
       "has extra spaces (at the ends, or two in a row)"},
      {withLandmark(R"("color": "#fff")"), "landmarks.castle.color",
       "\u201c#fff\u201d isn't a colour: write it as \"#rrggbb\""},
      {withLandmark(R"("badge": ["Star"])"), "landmarks.castle.badge",
       "\u201cStar\u201d isn't a symbol's name (a\u2013z, 0\u20139 and dots, as SF Symbols names them)"},
      {withLandmark(R"("mark": "fort")"), "landmarks.castle.mark", "\u201cfort\u201d isn't a mark: " + marks},
      {withLandmark(R"("rope": "Wall")"), "landmarks.castle.rope",
       "\u201cWall\u201d isn't a path's name (a\u2013z, 0\u20139, - and _)"},
      {withLandmark(R"("turning": ["sail"])"), "landmarks.castle.turning",
       "expected an object: a mark for each turning part, by name"},
      {withLandmark(R"("turning": {"sail": 3})"), "landmarks.castle.turning.sail",
       "expected a string, found a number"},
      {withLandmark(R"("turning": {"sail arm": "dot"})"), "landmarks.castle.turning",
       "\u201csail arm\u201d isn't a part's name"},
      {withLandmark(R"("turning": {"sail": "Dot"})"), "landmarks.castle.turning.sail",
       "\u201cDot\u201d isn't a mark"},
      {withLandmark(R"("label": "x")"), "landmarks.castle.label",
       "isn't a field of a landmark (name, color, badge, mark, rope, turning)"},
      {withMembers(painted, R"("tone": 1, "colour": 2)"), "colour",
       "isn't a field of chart.json (title, subtitle, picture, painted, brightness, saturation, shade, card, "
       "labels, "
       "squares, landmarks)"},
  });
}

TEST(ChartBook, SymbolNames) {
  const std::string sixtyFour(64, 'a');
  for (const std::string& good : {std::string("star"), std::string("building.2.fill"), sixtyFour})
    EXPECT_TRUE(ChartBook::isSymbol(good)) << good;
  for (const std::string& bad : {std::string(), std::string(".star"), std::string("Star"), std::string("a-b"),
                                 std::string("a_b"), sixtyFour + "a"})
    EXPECT_FALSE(ChartBook::isSymbol(bad)) << bad;
}

}  // namespace
}  // namespace tavik
