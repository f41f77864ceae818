#include "TavikCore/Books/SignKit.h"

#include <gtest/gtest.h>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

const std::string text1 =
    R"({"color": "#FFaa00", "x": 4, "y": 32, "width": 120, "fit": 110, "font": 40, "least": 12})";
const std::string exit1 =
    R"({"plate": "green.png", "size": [128, 64], "text": )" + text1 + R"(, "board": [1.2, 0.6]})";

SignKit read(const std::string& json) {
  return SignKit::read(asBytes(json));
}

// A kit whose one style "exit" is `style`.
std::string kitWith(const std::string& style, const std::string& more = "") {
  return R"({"signs": {"exit": )" + style + "}" + (more.empty() ? "" : ", " + more) + "}";
}
// exit1 with its "text" members replaced or added.
std::string withText(const std::string& members) {
  return R"({"plate": "green.png", "size": [128, 64], "board": [1, 1], "text": )" +
         withMembers(text1, members) + "}";
}
std::string areas(const std::string& entries) {
  return R"({"signs": {}, "areas": {)" + entries + "}}";
}

void expectSignRefusals(const std::vector<Refusal>& cases) {
  expectRefusals([](ByteView data) { SignKit::read(data); }, cases);
}

TEST(SignKit, ReadsAStyleWithItsDefaults) {
  const SignKit kit = read(kitWith(exit1));
  ASSERT_EQ(kit.styles.size(), 1u);
  const auto& s = kit.styles.at("exit");
  EXPECT_EQ(s.plate, "green.png");
  EXPECT_EQ(s.size, (std::pair<std::int64_t, std::int64_t>{128, 64}));
  EXPECT_EQ(s.post, 3);
  EXPECT_EQ(s.above, 0.5);
  EXPECT_EQ(s.board, (std::pair{1.2, 0.6}));
  EXPECT_EQ(s.text.x, 4);
  EXPECT_EQ(s.text.y, 32);
  EXPECT_EQ(s.text.width, 120);
  EXPECT_EQ(s.text.fit, 110);
  EXPECT_EQ(s.text.font, 40);
  EXPECT_EQ(s.text.least, 12);
  EXPECT_EQ(s.text.step, 4);
  EXPECT_EQ(s.text.align, "center");
  EXPECT_FALSE(s.text.upper);
  EXPECT_EQ(s.text.nudge, 0);
  EXPECT_EQ(s.text.pad, 0);
  EXPECT_EQ(s.text.hex, "#FFaa00");
  EXPECT_EQ(s.text.color, *ModelMaterials::colour("#ffaa00"));
  EXPECT_EQ(kit.postColor, (Vec3f{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(kit.postWidth, 0.12);
  EXPECT_EQ(kit.foot, (std::pair{0.5, 0.16}));
  EXPECT_FALSE(kit.street);
  EXPECT_TRUE(kit.areas.empty());

  const auto full =
      read(kitWith(withText(R"("step": 2, "align": "left", "upper": true, "nudge": -3, "pad": 5)")))
          .styles.at("exit")
          .text;
  EXPECT_EQ(full.step, 2);
  EXPECT_EQ(full.align, "left");
  EXPECT_TRUE(full.upper);
  EXPECT_EQ(full.nudge, -3);
  EXPECT_EQ(full.pad, 5);
  EXPECT_EQ(read(R"({"signs": {"exit-2": )" + exit1 + "}}").styles.count("exit-2"), 1u);
  const auto dropped = read(kitWith(R"({"plate": "a.png", "size": [100.7, 64], "text": )" + text1 +
                                    R"(, "post": 2, "above": 0, "board": [0, 4096]})"))
                           .styles.at("exit");
  EXPECT_EQ(dropped.size, (std::pair<std::int64_t, std::int64_t>{100, 64}));
  EXPECT_EQ(dropped.post, 2);
  EXPECT_EQ(dropped.above, 0);
}

TEST(SignKit, ReadsThePostStreetAndAreas) {
  const SignKit bare = read(R"({"signs": {}})");
  EXPECT_EQ(bare, SignKit());

  const SignKit kit = read(R"({"post": {"color": "#000000"}, "signs": {},
      "street": {"plate": "#ffffff", "edge": "#000000", "ink": "#101010", "area": "#ff0000"},
      "areas": {"Rue de l'\u00c9glise, 3": "N 12", "High Street": " ", "Long Lane": "AB 12 C9"}})");
  EXPECT_EQ(kit.postColor, (Vec3f{0, 0, 0}));
  EXPECT_EQ(kit.postWidth, 0.12);
  EXPECT_EQ(kit.foot, (std::pair{0.5, 0.16}));
  ASSERT_TRUE(kit.street);
  EXPECT_EQ(kit.street->corners, "round");
  EXPECT_EQ(kit.street->area, *ModelMaterials::colour("#ff0000"));
  EXPECT_EQ(kit.areas,
            (std::map<std::string, std::string>{
                {"Rue de l'\u00c9glise, 3", "N 12"}, {"High Street", " "}, {"Long Lane", "AB 12 C9"}}));

  const SignKit post = read(R"({"post": {"color": "#808080", "width": 0.2, "foot": [1, 0.3]}, "signs": {},
                                "street": {"plate": "#ffffff", "edge": "#000000", "ink": "#101010", "area": "#ff0000",
                                           "corners": "notched"}})");
  EXPECT_EQ(post.postWidth, 0.2);
  EXPECT_EQ(post.foot, (std::pair{1.0, 0.3}));
  EXPECT_EQ(post.street->corners, "notched");
}

TEST(SignKit, ReadsUpToTheByteCap) {
  EXPECT_NO_THROW(read(paddedTo(R"({"signs": {}})", 262'144)));
  expectSignRefusals({{paddedTo(R"({"signs": {}})", 262'145), "", "signs.json is over 256 KB"}});
}

TEST(SignKit, RefusesTheKitsFaults) {
  std::string many = R"({"signs": {)";
  for (int i = 0; i < 33; ++i) many += (i ? ", \"s" : "\"s") + std::to_string(i) + "\": {}";
  const std::string styleName = "a style's name is a name (a\u2013z 0\u20139 - _)";
  const std::string plate = "a texture in textures/: name.png";
  const std::string sizeMessage = "16\u20131,024 pixels each way";
  const std::string twoNumbers = "two numbers, 0\u20134,096";
  const std::string colour = "a colour is \"#rrggbb\"";
  auto style = [](const std::string& members) {
    return kitWith(R"({"text": )" + text1 + ", " + members + "}");
  };
  expectSignRefusals({
      {"{}", "signs", "is missing (it's required)"},
      {R"({"signs": []})", "signs", "expected { \"style\": { \u2026 } }"},
      {many + "}}", "signs", "up to 32 styles"},
      {R"({"signs": {"Exit": {}}})", "signs.Exit", styleName},
      {R"({"signs": {"_exit": {}}})", "signs._exit", styleName},
      {R"({"post": {}, "signs": {}})", "post.color", "is missing (it's required)"},
      {R"({"post": {"color": "grey"}, "signs": {}})", "post.color", colour},
      {R"({"post": {"color": "#000000", "foot": [1]}, "signs": {}})", "post.foot", twoNumbers},
      {R"({"post": {"color": "#000000", "height": 1}, "signs": {}})", "post.height",
       "isn't a field of the post (color, width, foot)"},
      {style(R"("plate": "green.PNG", "size": [16, 16], "board": [1, 1])"), "signs.exit.plate", plate},
      {style(R"("plate": "green.jpg", "size": [16, 16], "board": [1, 1])"), "signs.exit.plate", plate},
      {style(R"("plate": "Green.png", "size": [16, 16], "board": [1, 1])"), "signs.exit.plate", plate},
      {style(R"("plate": ".png", "size": [16, 16], "board": [1, 1])"), "signs.exit.plate", plate},
      {style(R"("plate": "a.png", "size": [15, 100], "board": [1, 1])"), "signs.exit.size", sizeMessage},
      {style(R"("plate": "a.png", "size": [100, 1025], "board": [1, 1])"), "signs.exit.size", sizeMessage},
      {style(R"("plate": "a.png", "size": [100], "board": [1, 1])"), "signs.exit.size", twoNumbers},
      {style(R"("plate": "a.png", "size": [1, 2, 3], "board": [1, 1])"), "signs.exit.size", twoNumbers},
      {style(R"("plate": "a.png", "size": [-1, 100], "board": [1, 1])"), "signs.exit.size", twoNumbers},
      {style(R"("plate": "a.png", "size": ["16", 100], "board": [1, 1])"), "signs.exit.size[0]",
       "expected a number, found a string"},
      {style(R"("plate": "a.png", "size": 16, "board": [1, 1])"), "signs.exit.size",
       "expected a list [ \u2026 ], found a number"},
      {style(R"("plate": "a.png", "size": [16, 16], "board": [1, 4097])"), "signs.exit.board", twoNumbers},
      {style(R"("plate": "a.png", "size": [16, 16])"), "signs.exit.board", "is missing (it's required)"},
      {kitWith(R"({"plate": "a.png", "size": [16, 16], "board": [1, 1]})"), "signs.exit.text",
       "is missing (it's required)"},
      {style(R"("plate": "a.png", "size": [16, 16], "board": [1, 1], "lit": true)"), "signs.exit.lit",
       "isn't a field of a sign (plate, size, text, post, above, board)"},
  });
}

TEST(SignKit, RefusesATextsFaults) {
  const std::string font = "align is left, center or right; the font's sizes above 0";
  expectSignRefusals({
      {kitWith(withText(R"("color": "#ffaa0")")), "signs.exit.text.color", "a colour is \"#rrggbb\""},
      {kitWith(withText(R"("color": 3)")), "signs.exit.text.color", "expected a string, found a number"},
      {kitWith(withText(R"("align": "justify")")), "signs.exit.text.align", font},
      {kitWith(withText(R"("font": 0)")), "signs.exit.text.align", font},
      {kitWith(withText(R"("least": -1)")), "signs.exit.text.align", font},
      {kitWith(withText(R"("step": 0)")), "signs.exit.text.align", font},
      {kitWith(withText(R"("x": null)")), "signs.exit.text.x", "is missing (it's required)"},
      // The colour is tested after the required numbers are read.
      {kitWith(withText(R"("color": "red", "least": null)")), "signs.exit.text.least",
       "is missing (it's required)"},
      {kitWith(withText(R"("bold": true)")), "signs.exit.text.bold", "isn't a field of a sign's text"},
      {R"({"signs": {}, "street": {"plate": "#ffffff", "edge": "#000000", "ink": "#101010", "area": "#ff0000",
           "corners": "bevel"}})",
       "street.corners", "notched, round or square"},
      {R"({"signs": {}, "street": {"plate": "#ffffff", "edge": "#000000", "area": "#ff0000"}})", "street.ink",
       "is missing (it's required)"},
      {R"({"signs": {}, "street": {"plate": "#ffffff", "edge": "black", "ink": "#000000", "area": "#ff0000"}})",
       "street.edge", "a colour is \"#rrggbb\""},
      {R"({"signs": {}, "street": {"plate": "#ffffff", "edge": "#000000", "ink": "#000000", "area": "#ff0000",
           "font": 1}})",
       "street.font", "isn't a field of the street plate (plate, edge, ink, area, corners)"},
      {R"({"signs": {}, "zones": 1, "signz": 2})", "signz",
       "isn't a field of signs.json (post, signs, street, areas)"},
  });
}

TEST(SignKit, AreasAreShortCapitalsDigitsAndSpaces) {
  const std::string message =
      "a street's name (1\u201364 characters) and its area (1\u20138 capitals, digits or spaces)";
  std::vector<Refusal> cases;
  for (const std::string area :
       {"Ab", "A-1", "N.", "A\\tB", "\u00C9", "E\u0301", "\uFF11", "A\u00A0B", "A\\r\\nB", "", "ABCDEFGHI"})
    cases.push_back({areas(R"("Main Street": ")" + area + "\""), "areas.Main Street", message});
  const std::string long65(65, 'a');
  cases.push_back({areas(R"("": "N")"), "areas.", message});
  cases.push_back({areas("\"" + long65 + R"(": "N")"), "areas." + long65, message});
  cases.push_back({areas(R"("Main Street": 12)"), "areas.Main Street", "an area is a string"});
  cases.push_back({R"({"signs": {}, "areas": []})", "areas", "expected { \"street\": \"area\" }"});
  std::string many = R"({"signs": {}, "areas": {)";
  for (int i = 0; i < 4'097; ++i) many += (i ? ", \"s" : "\"s") + std::to_string(i) + "\": \"N\"";
  cases.push_back({many + "}}", "areas", "up to 4,096 streets"});
  expectSignRefusals(cases);

  // 64 user-perceived characters, each a letter and a combining mark.
  std::string accented;
  for (int i = 0; i < 64; ++i) accented += "e\u0301";
  EXPECT_EQ(read(areas("\"" + accented + R"(": "N")")).areas.at(accented), "N");
}

TEST(SignKitCheck, ReportsMissingAndTooSmallPlatesInStyleOrder) {
  const std::string json = R"({"signs": {
      "wide": {"plate": "wood.png", "size": [512, 256], "text": )" +
                           text1 + R"(, "board": [1, 1]},
      "fits": {"plate": "wood.png", "size": [256, 256], "text": )" +
                           text1 + R"(, "board": [1, 1]},
      "lost": {"plate": "gone.png", "size": [16, 16], "text": )" +
                           text1 + R"(, "board": [1, 1]}}})";
  const auto checked = SignKit::check(asBytes(json), {{"wood.png", 256}});
  ASSERT_TRUE(checked.book);
  EXPECT_EQ(checked.issues,
            (std::vector<MapIssue>{
                MapIssue::error("signs.json signs.lost.plate", "\u201Cgone.png\u201D isn't in textures/"),
                MapIssue::error("signs.json signs.wide.size",
                                "512 \u00D7 256 px doesn't fit in wood.png, whose width is 256 px")}));

  const auto bad = SignKit::check(asBytes("{}"), {});
  EXPECT_FALSE(bad.book);
  EXPECT_EQ(bad.issues,
            std::vector<MapIssue>{MapIssue::error("signs.json signs", "is missing (it's required)")});
  const auto big = SignKit::check(asBytes(paddedTo("{}", 262'145)), {});
  EXPECT_EQ(big.issues, std::vector<MapIssue>{MapIssue::error("signs.json", "signs.json is over 256 KB")});
}

}  // namespace
}  // namespace tavik
