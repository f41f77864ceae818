#include <gtest/gtest.h>

#include "TavikCore/Racing/JerseyCatalogue.h"
#include "TavikCore/Theme/MapSkin.h"
#include "TavikCore/tests/MapTestSupport.h"

namespace tavik {
namespace {

using Part = MapSkin::Part;
using Piece = MapSkin::Piece;

const MapSkin::TextureNames skinTextures{"crest", "tint"};
const std::string file = "skins/red.json";
const std::string parts =
    "helmet, torso, shoulder-left, shoulder-right, forearm-left, forearm-right, thigh-left, thigh-right, "
    "shin-left, shin-right";

MapSkin::ReadResult readSkin(std::string_view text,
                             const std::vector<JerseyPattern>& patterns = MapSkin::patterns()) {
  return MapSkin::read(asBytes(text), "red", skinTextures, MapWadLimits::standard, patterns);
}

// A skin with a good name and colour and these further members.
std::string skinText(const std::string& members) {
  return R"({"name":"Red Rocket","color":"#ff0000")" + (members.empty() ? "" : "," + members) + "}";
}

void expectError(const MapSkin::ReadResult& result, const std::string& path, const std::string& message) {
  EXPECT_FALSE(result.skin);
  ASSERT_FALSE(result.issues.empty());
  EXPECT_EQ(result.issues.back(), MapIssue::error(path, message));
}

TEST(MapSkinTest, TheLeastSkin) {
  const auto result = readSkin(R"({"name":"Blue","color":"#0000ff"})");
  ASSERT_TRUE(result.skin);
  EXPECT_TRUE(result.issues.empty());
  MapSkin expected;
  expected.id = "red";
  expected.name = "Blue";
  expected.color = 0x0000FF;
  EXPECT_EQ(*result.skin, expected);
  EXPECT_EQ(result.skin->pattern, JerseyPattern::solid());
}

TEST(MapSkinTest, EveryField) {
  const auto result = readSkin(skinText(
      R"("pattern":"stripes","accent":"#ffffff","helmet":"#000001","shorts":"#000002","socks":"#000003",
      "shoes":"#000004","bike":"#000005","skin":"#000006","jerseyTexture":"crest","jerseyTint":"tint",
      "attach":{"helmet":"space-helmet","shin-right":"greave_2","torso":null},"hides":"rider")"));
  ASSERT_TRUE(result.skin) << result.issues.back().description();
  const MapSkin& s = *result.skin;
  EXPECT_EQ(s.pattern, JerseyPattern::stripes());
  EXPECT_EQ(s.accent, 0xFFFFFFu);
  EXPECT_EQ(s.skin, 6u);
  EXPECT_EQ(s.jerseyTexture, "crest");
  EXPECT_EQ(s.jerseyTint, "tint");
  EXPECT_EQ(s.attach,
            (std::map<Part, std::string>{{Part::helmet, "space-helmet"}, {Part::shinRight, "greave_2"}}));
  EXPECT_EQ(s.hides, MapSkin::Hides::rider);
  EXPECT_EQ(s.kit(), (Kit{JerseyPattern::stripes(), 0xFF0000, 0xFFFFFF, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(
      MapSkinHash()(s),
      MapSkinHash()(
          *readSkin(
               skinText(
                   R"("pattern":"stripes","accent":"#ffffff","helmet":"#000001","shorts":"#000002","socks":"#000003",
      "shoes":"#000004","bike":"#000005","skin":"#000006","jerseyTexture":"crest","jerseyTint":"tint",
      "attach":{"helmet":"space-helmet","shin-right":"greave_2"},"hides":"rider")"))
               .skin));
}

TEST(MapSkinTest, SizeCap) {
  std::string exact = skinText("");
  exact += std::string(65'536 - exact.size(), ' ');
  EXPECT_TRUE(readSkin(exact).skin);
  const auto over = readSkin(exact + " ");
  EXPECT_EQ(over.issues, (std::vector<MapIssue>{MapIssue::error(file, "is 65,537 bytes; at most 65,536")}));
}

TEST(MapSkinTest, WholeBookFaults) {
  const auto broken = readSkin("{");
  EXPECT_FALSE(broken.skin);
  ASSERT_EQ(broken.issues.size(), 1u);
  EXPECT_EQ(broken.issues[0].path, file);
  EXPECT_TRUE(broken.issues[0].message.starts_with("isn't valid JSON (line 1, column "))
      << broken.issues[0].message;
  const auto deep = readSkin(skinText(R"("attach":{"helmet":[[["x"]]]})"));
  EXPECT_TRUE(deep.issues.back().message.starts_with("isn't valid JSON (")) << deep.issues.back().message;
  expectError(readSkin("[]"), file, "expected an object { \u2026 }, found a list [ \u2026 ]");
}

TEST(MapSkinTest, RefusedFields) {
  const std::string r = file + " ";
  const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
      {R"({"color":"#ff0000"})", {r + "name", "is missing (it's required)"}},
      {R"({"name":"Red","color":null})", {r + "color", "is missing (it's required)"}},
      {R"({"name":7,"color":"#ff0000"})", {r + "name", "expected a string, found a number"}},
      {R"({"name":"R","color":"#ff0000"})", {r + "name", "at least 2 characters"}},
      {R"({"name":"Red#1","color":"#ff0000"})",
       {r + "name", "\u201C#\u201D isn't allowed: Latin letters, digits, spaces and -'\u2019.&,()! only"}},
      {R"({"name":"Red","color":"red"})",
       {r + "color", "\u201Cred\u201D isn't a colour: write it as \"#rrggbb\""}},
      {skinText(R"("bike":"#12345")"),
       {r + "bike", "\u201C#12345\u201D isn't a colour: write it as \"#rrggbb\""}},
      {skinText(R"("pattern":"zebra")"),
       {r + "pattern",
        "\u201Czebra\u201D isn't one of solid, stripes, chevrons, checker, flames, lightning, centurion, "
        "summit, victor, series-champion, neon, polka, green"}},
      {skinText(R"("jerseyTexture":"nope")"), {r + "jerseyTexture", "\u201Cnope\u201D isn't in textures/"}},
      {skinText(R"("jerseyTint":"crest.png")"),
       {r + "jerseyTint", "\u201Ccrest.png\u201D isn't in textures/"}},
      {skinText(R"("attach":[])"), {r + "attach", "expected an object { \u2026 }, found a list [ \u2026 ]"}},
      {skinText(R"("attach":{"helmet":3})"), {r + "attach.helmet", "expected a string, found a number"}},
      {skinText(R"("attach":{"helmet":"Helmet"})"),
       {r + "attach.helmet", "\u201CHelmet\u201D isn't a model's name in models/"}},
      {skinText(R"("attach":{"helmet":"visor","tail":"x","Tail":"y"})"),
       {r + "attach.Tail", "isn't a part: " + parts}},
      {skinText(R"("hides":"body")"), {r + "hides", "\u201Cbody\u201D isn't one of rider"}},
  };
  for (const auto& [text, issue] : cases) {
    SCOPED_TRACE(text);
    expectError(readSkin(text), issue.first, issue.second);
  }
}

TEST(MapSkinTest, ArmourModelNames) {
  for (const std::string& name : {std::string(64, 'a'), std::string("a"), std::string("visor_2-b")})
    EXPECT_TRUE(readSkin(skinText(R"("attach":{"torso":")" + name + "\"}")).skin) << name;
  for (const std::string& name :
       {std::string(65, 'a'), std::string("_a"), std::string("-a"), std::string(""), std::string("a.obj")})
    expectError(readSkin(skinText(R"("attach":{"torso":")" + name + "\"}")), file + " attach.torso",
                "\u201C" + name + "\u201D isn't a model's name in models/");
}

TEST(MapSkinTest, RetiredPatterns) {
  const std::vector<JerseyPattern> catalogue{JerseyPattern::solid(), JerseyPattern::stripes()};
  const auto retired = readSkin(skinText(R"("pattern":"polka")"), catalogue);
  ASSERT_TRUE(retired.skin);
  EXPECT_EQ(retired.skin->pattern, JerseyPattern::solid());
  EXPECT_EQ(retired.issues,
            (std::vector<MapIssue>{MapIssue::warning(
                file + " pattern",
                "\u201Cpolka\u201D is no longer one of Tavik's jerseys; the skin wears the plain one")}));
  expectError(readSkin(skinText(R"("pattern":"Polka")"), catalogue), file + " pattern",
              "\u201CPolka\u201D isn't one of solid, stripes");
  // The warning stays when a later key ends the reading.
  const auto both = readSkin(skinText(R"("pattern":"polka","accent":"white")"), catalogue);
  EXPECT_FALSE(both.skin);
  ASSERT_EQ(both.issues.size(), 2u);
  EXPECT_EQ(both.issues[0].severity, MapIssue::Severity::warning);
  EXPECT_EQ(both.issues[1].path, file + " accent");
}

TEST(MapSkinTest, UnknownKeys) {
  const auto result = readSkin(skinText(R"("z":1,"a":2)"));
  ASSERT_TRUE(result.skin);
  EXPECT_EQ(result.issues, (std::vector<MapIssue>{MapIssue::warning(file + " a", unknownKeyMessage),
                                                  MapIssue::warning(file + " z", unknownKeyMessage)}));
  // Unknown keys are looked at only after every known key was read.
  const auto bad = readSkin(skinText(R"("z":1,"shoes":"#1")"));
  ASSERT_EQ(bad.issues.size(), 1u);
  EXPECT_EQ(bad.issues[0].path, file + " shoes");
}

TEST(MapSkinTest, Covers) {
  const auto cases = allCases<Part>();
  const std::set<Part> all(cases.begin(), cases.end());
  EXPECT_EQ(MapSkin::covers(all), (std::set<Piece>{Piece::body, Piece::thighLeft, Piece::thighRight,
                                                   Piece::shinLeft, Piece::shinRight}));
  EXPECT_EQ(MapSkin::covers(MapSkin::bodyParts), std::set<Piece>{Piece::body});
  std::set<Part> headless = MapSkin::bodyParts;
  headless.erase(Part::helmet);
  EXPECT_TRUE(MapSkin::covers(headless).empty());
  EXPECT_TRUE(MapSkin::covers({Part::torso}).empty());
  EXPECT_EQ(MapSkin::covers({Part::shinLeft}), std::set<Piece>{Piece::shinLeft});
  EXPECT_EQ(MapSkin::covers({Part::thighRight, Part::thighLeft}),
            (std::set<Piece>{Piece::thighLeft, Piece::thighRight}));
}

TEST(MapSkinTest, KitDefaults) {
  MapSkin s;
  s.color = 0x123456;
  EXPECT_EQ(s.kit(), (Kit{JerseyPattern::solid(), 0x123456, 0xFFFFFF, 0x123456, 0x16161C, 0xF4F4F6, 0xF2F2F2,
                          0x2A2D38, 0xE8B996}));
}

TEST(MapSkinTest, NameColour) {
  struct Case {
    std::uint32_t color;
    std::optional<std::uint32_t> accent;
    std::uint32_t name;
  };
  const Case cases[] = {
      {0x000000, 0xFFFFFF, 0xFFFFFF},                                      // dark jersey, brighter accent
      {0xFFFFFF, 0x000000, 0xFFFFFF},     {0x6E6E6E, 0xFFFFFF, 0x6E6E6E},  // luminance exactly 110
      {0x6D6D6D, 0xFFFFFF, 0xFFFFFF},                                      // just below
      {0x202020, 0x101010, 0x202020},                                      // a darker accent
      {0x202020, std::nullopt, 0x202020},
  };
  for (const auto& c : cases) {
    MapSkin s;
    s.color = c.color;
    s.accent = c.accent;
    EXPECT_EQ(s.nameColour(), c.name) << std::hex << c.color;
  }
}

TEST(MapSkinTest, PartsAndPatterns) {
  EXPECT_EQ(rawValue(Part::shoulderLeft), "shoulder-left");
  EXPECT_EQ(fromRawValue<Part>("shin-right"), Part::shinRight);
  EXPECT_EQ(fromRawValue<Part>("shinRight"), std::nullopt);
  EXPECT_EQ(fromRawValue<MapSkin::Hides>("rider"), MapSkin::Hides::rider);
  EXPECT_EQ(rawValue(Piece::thighLeft), "thigh-left");
  // The shipped catalogue's designs, in file order.
  std::vector<JerseyPattern> shipped;
  for (const auto& design : JerseyCatalogue::shared().designs) shipped.push_back(design.id);
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(MapSkin::patterns(), shipped);
}

}  // namespace
}  // namespace tavik
