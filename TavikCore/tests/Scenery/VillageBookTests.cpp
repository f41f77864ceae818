#include "TavikCore/Scenery/VillageBook.h"

#include <gtest/gtest.h>

#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

using Skin = VillageBook::Skin;

const std::string style =
    R"({"walls": [{"material": "brick", "colours": ["#aa0000"]}], "roofs": [{"material": "slate", "colours": ["#333333"]}],
        "flat": {"material": "screed", "colours": ["#cccccc"]}, "forms": ["gable"], "pitch": [0.5, 1], "eaves": 0.4,
        "roof": "low", "trim": ["#ffffff"]})";
const std::string book = R"({"styles": {"old": )" + style + "}}";

VillageBook read(const std::string& json) {
  return VillageBook::read(asBytes(json));
}

void expectVillageRefusals(const std::vector<Refusal>& cases) {
  expectRefusals([](ByteView data) { VillageBook::read(data); }, cases);
}

// The description the parser gives for `json`.
std::string parseError(const std::string& json) {
  try {
    JSONValue::parse(json);
  } catch (const JSONParseError& e) {
    return e.description();
  }
  return "";
}

// `n` entries "<prefix><i>": value.
std::string entries(const std::string& prefix, const std::string& value, int n) {
  std::string out = "{";
  for (int i = 0; i < n; ++i) out += (i ? ", \"" : "\"") + prefix + std::to_string(i) + "\": " + value;
  return out + "}";
}

std::string styleWith(const std::string& members) {
  return R"({"styles": {"old": )" + withMembers(style, members) + "}}";
}
std::string kindWith(const std::string& kind) {
  return withMembers(book, R"("kinds": {"k": )" + kind + "}");
}

const std::string materials =
    "brick, flint, ashlar, rubble, render, limewash, weatherboard, logs, battens, adobe, pantile, slate, "
    "shingle, "
    "stone-slab, plain-tile, screed";

TEST(VillageBook, ReadsAPlainStyleWithItsDefaults) {
  const auto b = read(book);
  VillageBook::Style s;
  s.walls = {{"brick", {0xAA0000}}};
  s.roofs = {{"slate", {0x333333}}};
  s.flat = {"screed", {0xCCCCCC}};
  s.forms = {"gable"};
  s.pitch = {0.5, 1};
  s.eaves = 0.4;
  s.roof = "low";
  s.trim = {0xFFFFFF};
  VillageBook expected;
  expected.styles = {{"old", s}};
  EXPECT_EQ(b, expected);
  EXPECT_TRUE(b.otherwise.empty());
  EXPECT_FALSE(b.chalets || b.town);
}

TEST(VillageBook, ReadsEveryPart) {
  const auto b = read(
      withMembers(styleWith(R"("odd": [{"material": "flint", "colours": ["#AbCdEf"]}], "oddChance": 1,
                  "socle": {"material": "rubble", "colours": ["#010203"]}, "socleChance": 0.5,
                  "shutters": [], "surrounds": true, "chimney": {"material": "brick", "colours": ["#000000"]},
                  "pitch": [0, 3], "eaves": 3)"),
                  R"("styleOf": {"villages": {"Upton": "old"}, "regions": {"north": "old"}, "otherwise": ""},
         "chalets": "old",
         "kinds": {"market": {"core": [{"houses": ["base:inn", "shop"], "share": 0.5, "shop": true,
                                       "walls": ["brick", "slate"]}],
                              "shops": ["Baker"], "lamp": "base:lamp", "lane": "fence", "square": "market",
                              "quay": true, "cars": ["van"], "streetLife": false},
                   "empty": {}},
         "squares": {"Upton": "green"},
         "shops": {"base:inn": {"sign": [1, 2, 3], "size": [20, 5], "table": [4, 5], "fills": {"limewash": "#102030"}}},
         "town": {"colours": ["#000001", "#000002", "#000003", "#000004", "#000005", "#000006"], "below": 500,
                  "pitched": 1},
         "signs": {"fair": [{"text": "Fair", "size": [30, 10], "at": [1, 2, 3], "neon": true, "yaw": -720},
                            {"text": "Ice", "sub": "", "size": [1, 1], "at": [0, 0, 0], "fill": "#123456"}]})"));
  const auto& s = b.styles.at("old");
  EXPECT_EQ(s.odd, (std::vector<Skin>{{"flint", {0xABCDEF}}}));
  EXPECT_EQ(s.oddChance, 1);
  EXPECT_EQ(s.socle, (Skin{"rubble", {0x010203}}));
  EXPECT_EQ(s.socleChance, 0.5);
  EXPECT_TRUE(s.shutters.empty());
  EXPECT_TRUE(s.surrounds);
  EXPECT_EQ(s.chimney, (Skin{"brick", {0}}));
  EXPECT_EQ(s.pitch, (VillageBook::Pitch{0, 3}));
  EXPECT_EQ(b.villageStyles, (std::map<std::string, std::string>{{"Upton", "old"}}));
  EXPECT_EQ(b.regionStyles, (std::map<std::string, std::string>{{"north", "old"}}));
  EXPECT_EQ(b.chalets, "old");

  VillageBook::Kind empty;
  EXPECT_EQ(b.kinds.at("empty"), empty);
  EXPECT_TRUE(empty.bunting && empty.streetLife && empty.flowers && empty.washing);
  EXPECT_FALSE(empty.pier || empty.jetties || empty.quay || empty.boats);
  const auto& market = b.kinds.at("market");
  EXPECT_EQ(market.core,
            (std::vector<VillageBook::Choice>{{0.5, {"base:inn", "shop"}, true, {"brick", "slate"}}}));
  EXPECT_EQ(market.shops, (std::vector<std::string>{"Baker"}));
  EXPECT_EQ(market.lamp, "base:lamp");
  EXPECT_EQ(market.lane, "fence");
  EXPECT_EQ(market.square, "market");
  EXPECT_TRUE(market.quay);
  EXPECT_FALSE(market.streetLife);
  EXPECT_EQ(market.cars, (std::vector<std::string>{"van"}));

  EXPECT_EQ(b.squares, (std::map<std::string, std::string>{{"Upton", "green"}}));
  EXPECT_EQ(
      b.shopSigns.at("base:inn"),
      (VillageBook::Shop{{1, 2, 3}, {20, 5}, Point2{4, 5}, 0x2A2A2A, {{"limewash", 0x102030}}, 0xF4EFE2}));
  EXPECT_EQ(b.town, (VillageBook::Town{{1, 2, 3, 4, 5, 6}, 500, 1, 0}));
  ASSERT_EQ(b.signs.at("fair").size(), 2u);
  EXPECT_EQ(b.signs.at("fair")[0],
            (VillageBook::Sign{"Fair", std::nullopt, {1, 2, 3}, -720, {30, 10}, 0x2A2A2A, 0xFFFFFF, true}));
  EXPECT_EQ(b.signs.at("fair")[1],
            (VillageBook::Sign{"Ice", "", {0, 0, 0}, 0, {1, 1}, 0x123456, 0xFFFFFF, false}));
}

TEST(VillageBook, RefusesTheTopLevelAndItsRecords) {
  const std::string stylesMessage = "expected { \"name\": { \u2026 } }, 1\u201364 styles";
  const std::string badStyleName = "a style's name is 1\u201364 of a\u2013z 0\u20139 - _";
  const std::string top =
      "isn't a field of villages.json (styles, styleOf, chalets, kinds, squares, shops, signs, town)";
  auto shop = [](const std::string& body) { return withMembers(book, R"("shops": {"inn": )" + body + "}"); };
  auto sign = [](const std::string& members) {
    return withMembers(
        book, R"("signs": {"fair": [)" +
                  withMembers(R"({"text": "Fair", "size": [1, 1], "at": [0, 0, 0]})", members) + "]}");
  };
  auto town = [](const std::string& members) {
    return withMembers(book, R"("town": )" + withMembers(R"({"colours": ["#000000", "#000000", "#000000",
        "#000000", "#000000", "#000000"], "below": 10})",
                                                         members));
  };
  const std::string text32(32, 'x');
  EXPECT_EQ(read(paddedTo(book, 1'048'576)), read(book));
  EXPECT_EQ(read(withMembers(book, R"("styles": )" + entries("s", style, 64))).styles.size(), 64u);
  EXPECT_NO_THROW(
      read(withMembers(book, R"("styles": {"old-1": )" + style + R"(, "old_b": )" + style + "}")));
  EXPECT_NO_THROW(read(withMembers(book, R"("kinds": {})")));
  EXPECT_NO_THROW(read(shop(R"({"sign": [0, 0, 0], "size": [1, 1], "fills": {"limewash": "#000000"}})")));
  EXPECT_NO_THROW(read(withMembers(book, R"("shops": {"base:inn": {"sign": [0, 0, 0], "size": [1, 1]}})")));
  EXPECT_EQ(read(sign(R"("text": ")" + text32 + "\"")).signs.at("fair")[0].text, text32);
  // A flag made of two code points is one character.
  std::string flags(16, 'x');
  for (int i = 0; i < 16; ++i) flags += "\U0001F1EB\U0001F1F7";
  EXPECT_EQ(read(sign(R"("text": ")" + flags + "\"")).signs.at("fair")[0].text, flags);

  expectVillageRefusals({
      {paddedTo(book, 1'048'577), "", "villages.json is over 1 MB"},
      {"{", "", parseError("{")},
      {"{}", "styles", "is missing (it's required)"},
      {R"({"styles": {}})", "styles", stylesMessage},
      {withMembers(book, R"("styles": )" + entries("s", style, 65)), "styles", stylesMessage},
      {R"({"styles": {"Old": )" + style + "}}", "styles.Old", badStyleName},
      {R"({"styles": {"-old": )" + style + "}}", "styles.-old", badStyleName},
      {R"({"styles": {"_old": )" + style + "}}", "styles._old", badStyleName},
      {withMembers(book, R"("styleOf": [])"), "styleOf",
       "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {withMembers(book, R"("styleOf": {"otherwise": "new"})"), "styleOf.otherwise",
       "\u201cnew\u201d isn't one of the styles"},
      {withMembers(book, R"("styleOf": {"towns": {}})"), "styleOf.towns",
       "isn't a field of styleOf (villages, regions, otherwise)"},
      {withMembers(book, R"("styleOf": {"villages": []})"), "styleOf.villages",
       "expected { \"name\": \"style\" }"},
      {withMembers(book, R"("styleOf": {"regions": {"north": "new"}})"), "styleOf.regions.north",
       "\u201cnew\u201d isn't one of the styles"},
      {withMembers(book, R"("styleOf": {"regions": {"north": 1}})"), "styleOf.regions.north",
       "expected a string, found a number"},
      {withMembers(book, R"("chalets": "")"), "chalets", "\u201c\u201d isn't one of the styles"},
      {withMembers(book, R"("kinds": )" + entries("k", "{}", 65)), "kinds",
       "expected { \"kind\": { \u2026 } }, at most 64"},
      {withMembers(book, R"("kinds": {"K": {}})"), "kinds.K",
       "a kind's name is 1\u201364 of a\u2013z 0\u20139 - _"},
      {withMembers(book, R"("squares": [])"), "squares", "expected { \"village\": \"scene\" }"},
      {withMembers(book, R"("squares": {"Upton": 3})"), "squares.Upton", "expected a string, found a number"},
      {withMembers(book, R"("squares": {"Upton": "Green"})"), "squares.Upton", "a scene's name in scenes/"},
      {withMembers(book, R"("shops": {"a:b:c": {}})"), "shops.a:b:c",
       "a house model's name or \"library:name\""},
      {withMembers(book, R"("shops": )" + entries("h", "{}", 257)), "shops",
       "expected { \"house\": { \"sign\": \u2026 } }"},
      {shop(R"({"size": [1, 1]})"), "shops.inn.sign", "is missing (it's required)"},
      {shop(R"({"sign": [0, 0], "size": [1, 1]})"), "shops.inn.sign",
       "expected a point [x, y, height], found a list of 2"},
      {shop(R"({"sign": [0, 0, 0], "size": [20.5, 1]})"), "shops.inn.size",
       "[width, height], up to 20 \u00d7 5 m"},
      {shop(R"({"sign": [0, 0, 0], "size": [0, 1]})"), "shops.inn.size",
       "[width, height], up to 20 \u00d7 5 m"},
      {shop(R"({"sign": [0, 0, 0], "size": [1, 1], "fill": "#12345"})"), "shops.inn.fill",
       "a colour is \"#rrggbb\""},
      {shop(R"({"sign": [0, 0, 0], "size": [1, 1], "fills": []})"), "shops.inn.fills",
       "expected { \"material\": \"#rrggbb\" }"},
      {shop(R"({"sign": [0, 0, 0], "size": [1, 1], "fills": {"marble": "#000000"}})"),
       "shops.inn.fills.marble", "a building material"},
      {shop(R"({"sign": [0, 0, 0], "size": [1, 1], "fills": {"brick": "red"}})"), "shops.inn.fills.brick",
       "a colour is \"#rrggbb\""},
      {shop(R"({"sign": [0, 0, 0], "size": [1, 1], "colour": 1})"), "shops.inn.colour",
       "isn't a field of a shop (sign, size, table, fill, fills, text)"},
      {withMembers(book, R"("town": 1)"), "town", "expected an object { \u2026 }, found a number"},
      {town(R"("colours": ["#000000", "#000000", "#000000", "#000000", "#000000"])"), "town.colours",
       "six colours"},
      {town(R"("colours": [])"), "town.colours", "1\u201364 colours"},
      {town(R"("colours": null)"), "town.colours", "is missing (it's required)"},
      {town(R"("pitched": 1.5)"), "town.pitched", "a share, 0\u20131"},
      {town(R"("below": 600)"), "town", "heights are 0\u2013500 m"},
      {town(R"("pitchedBelow": -1)"), "town", "heights are 0\u2013500 m"},
      {town(R"("below": null)"), "town.below", "is missing (it's required)"},
      {town(R"("below": "low")"), "town.below", "expected a number, found a string"},
      {town(R"("above": 1)"), "town.above",
       "isn't a field of the town (colours, below, pitched, pitchedBelow)"},
      {withMembers(book, R"("signs": {"Fair": []})"), "signs.Fair", "a scene's name"},
      {withMembers(book, R"("signs": {"fair": {}})"), "signs.fair",
       "expected a list [ \u2026 ], found an object { \u2026 }"},
      {withMembers(book, R"("signs": {"fair": [1]})"), "signs.fair[0]",
       "expected an object { \u2026 }, found a number"},
      {withMembers(book, R"("signs": )" + entries("s", "[]", 65)), "signs",
       "expected { \"scene\": [ \u2026 ] }"},
      {sign(R"("text": ")" + text32 + "x\""), "signs.fair[0].text", "1\u201332 characters"},
      {sign(R"("text": "")"), "signs.fair[0].text", "1\u201332 characters"},
      {sign(R"("text": "x)" + flags + "\""), "signs.fair[0].text", "1\u201332 characters"},
      {sign(R"("text": null)"), "signs.fair[0].text", "is missing (it's required)"},
      {sign(R"("size": [31, 2])"), "signs.fair[0].size", "[width, height], up to 30 \u00d7 10 m"},
      {sign(R"("at": [0, 0])"), "signs.fair[0].at", "expected a point [x, y, height], found a list of 2"},
      {sign(R"("neon": 1)"), "signs.fair[0].neon", "expected true or false, found a number"},
      {sign(R"("font": 1)"), "signs.fair[0].font",
       "isn't a field of a sign (text, sub, at, yaw, size, fill, ink, neon)"},
      {withMembers(book, R"("zeta": 1, "alpha": 1)"), "alpha", top},
  });
}

TEST(VillageBook, RefusesFaultyStyles) {
  const std::string p = "styles.old";
  const std::string skin = R"({"material": "brick", "colours": ["#000000"]})";
  const std::string formsMessage = "1\u20138 roof forms, each hip, gable or flat";
  const std::string pitchMessage = "[lowest, highest], 0\u20133";
  expectVillageRefusals({
      {styleWith(R"("walls": [])"), p, "a style has walls and roofs"},
      {styleWith(R"("roofs": [])"), p, "a style has walls and roofs"},
      {styleWith(R"("walls": [)" + repeated(skin, 17) + "]"), p + ".walls", "at most 16 materials"},
      {styleWith(R"("walls": null)"), p + ".walls", "is missing (it's required)"},
      {styleWith(R"("odd": [)" + repeated(skin, 17) + "]"), p + ".odd", "at most 16 materials"},
      // A wrong element is reported before a list that is too long.
      {styleWith(R"("walls": [)" + repeated(skin, 17) +
                 R"(, {"material": "glass", "colours": ["#000000"]}])"),
       p + ".walls[17].material", "one of " + materials},
      {styleWith(R"("flat": null)"), p + ".flat", "is missing (it's required)"},
      {styleWith(R"("forms": null)"), p + ".forms", formsMessage},
      {styleWith(R"("forms": ["hip", "mansard"])"), p + ".forms", formsMessage},
      {styleWith(R"("forms": [)" + repeated("\"hip\"", 9) + "]"), p + ".forms", formsMessage},
      {styleWith(R"("forms": ["hip", 1])"), p + ".forms[1]", "expected a string, found a number"},
      {styleWith(R"("pitch": [1, 0.5])"), p + ".pitch", pitchMessage},
      {styleWith(R"("pitch": [0, 3.5])"), p + ".pitch", pitchMessage},
      {styleWith(R"("pitch": [-0.1, 1])"), p + ".pitch", pitchMessage},
      {styleWith(R"("pitch": [0, 200000])"), p + ".pitch", "expected 2 numbers"},
      {styleWith(R"("pitch": [1])"), p + ".pitch", "expected 2 numbers"},
      {styleWith(R"("pitch": [1, "2"])"), p + ".pitch[1]", "expected a number, found a string"},
      {styleWith(R"("pitch": 1)"), p + ".pitch", "expected a list [ \u2026 ], found a number"},
      {styleWith(R"("eaves": 3.01)"), p + ".eaves", "eaves are 0\u20133 m"},
      {styleWith(R"("roof": "Low")"), p + ".roof", "a name (low, steep\u2026)"},
      {styleWith(R"("trim": [])"), p + ".trim", "1\u201364 colours"},
      {styleWith(R"("shutters": [)" + repeated("\"#000000\"", 65) + "]"), p + ".shutters",
       "at most 64 colours"},
      {styleWith(R"("oddChance": -0.1)"), p + ".oddChance", "a share, 0\u20131"},
      {styleWith(R"("socleChance": 2)"), p + ".socleChance", "a share, 0\u20131"},
      {styleWith(R"("trim": [1])"), p + ".trim[0]", "expected a string, found a number"},
      {styleWith(R"("trim": ["000000"])"), p + ".trim[0]", "a colour is \"#rrggbb\""},
      {styleWith(R"("trim": ["#ffffff0"])"), p + ".trim[0]", "a colour is \"#rrggbb\""},
      {styleWith(R"("trim": ["#fffffffff"])"), p + ".trim[0]", "a colour is \"#rrggbb\""},
      {styleWith(R"("trim": ["#fffffg"])"), p + ".trim[0]", "a colour is \"#rrggbb\""},
      {styleWith(R"("trim": [)" + repeated("\"#000000\"", 65) + "]"), p + ".trim", "1\u201364 colours"},
      {styleWith(R"("socle": {"material": "Brick", "colours": ["#000000"]})"), p + ".socle.material",
       "one of " + materials},
      {styleWith(R"("socle": {"material": "brick", "colours": ["#000000"], "colour": "#000000"})"),
       p + ".socle.colour", "isn't a field of a material (material, colours)"},
      {styleWith(R"("chimney": {"material": "brick"})"), p + ".chimney.colours",
       "is missing (it's required)"},
      {styleWith(R"("gutters": true)"), p + ".gutters",
       "isn't a field of a style (walls, odd, oddChance, roofs, flat, socle, socleChance, shutters, trim, "
       "surrounds, forms, pitch, eaves, chimney, roof)"},
  });
}

TEST(VillageBook, RefusesFaultyKinds) {
  const std::string p = "kinds.k";
  const std::string houses = "1\u201316 house models, each its name or \"library:name\"";
  const std::string model = "a model's name or \"library:name\"";
  const std::string shops = "at most 64 names, each 1\u201332 characters";
  const std::string choice = R"({"houses": ["inn"], "share": 0.1})";
  EXPECT_NO_THROW(read(kindWith(R"({"edge": [{"houses": ["inn"], "shop": true}]})")));
  EXPECT_NO_THROW(read(kindWith(R"({"lamp": "base:lamp-2"})")));
  EXPECT_NO_THROW(read(kindWith(
      R"({"core": [{"houses": ["inn"], "share": 0.5}, {"houses": ["inn", "inn"], "share": 0.50005}]})")));
  EXPECT_NO_THROW(read(kindWith(
      R"({"core": [{"houses": ["inn"], "share": 0.6}], "inner": [{"houses": ["inn"], "share": 0.5}]})")));
  EXPECT_EQ(read(kindWith(R"({"core": [{"houses": ["inn"]}]})")).kinds.at("k").core[0].share, 0);
  expectVillageRefusals({
      {kindWith("[]"), p, "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {kindWith(R"({"core": [{"houses": ["inn"], "shop": true}]})"), p + ".shops",
       "a kind with shops names them"},
      {kindWith(R"({"inner": [{"houses": ["inn"], "shop": true}], "shops": []})"), p + ".shops",
       "a kind with shops names them"},
      {kindWith(R"({"shops": [")" + std::string(33, 'a') + "\"]}"), p + ".shops", shops},
      {kindWith(R"({"shops": [""]})"), p + ".shops", shops},
      {kindWith(R"({"shops": [)" + repeated("\"a\"", 65) + "]}"), p + ".shops", shops},
      {kindWith(R"({"shops": [1]})"), p + ".shops[0]", "expected a string, found a number"},
      {kindWith(R"({"lane": "hedge"})"), p + ".lane", "wall or fence"},
      {kindWith(R"({"lane": "Wall"})"), p + ".lane", "wall or fence"},
      {kindWith(R"({"square": "the square"})"), p + ".square", "a scene's name in scenes/"},
      {kindWith(R"({"square": "Square"})"), p + ".square", "a scene's name in scenes/"},
      {kindWith(R"({"lamp": ":lamp"})"), p + ".lamp", model},
      {kindWith(R"({"kerb": "base:"})"), p + ".kerb", model},
      {kindWith(R"({"light": "a:b:c"})"), p + ".light", model},
      {kindWith(R"({"bunting": "yes"})"), p + ".bunting", "expected true or false, found a string"},
      {kindWith(R"({"cars": [)" + repeated("\"Bad Car\"", 17) + "]}"), p + ".cars",
       "up to 16 models, each its name or \"library:name\""},
      {kindWith(R"({"cars": ["van", "a::b"]})"), p + ".cars",
       "up to 16 models, each its name or \"library:name\""},
      {kindWith(R"({"core": [{"houses": ["inn"], "share": 0.6}, {"houses": ["inn"], "share": 0.5}]})"),
       p + ".core", "the shares for a house add up to more than 1"},
      {kindWith(R"({"edge": [)" + repeated(choice, 17) + "]}"), p + ".edge", "at most 16 choices"},
      {kindWith(R"({"edge": {}})"), p + ".edge", "expected a list [ \u2026 ], found an object { \u2026 }"},
      {kindWith(R"({"core": [{}]})"), p + ".core[0].houses", houses},
      {kindWith(R"({"core": [{"houses": []}]})"), p + ".core[0].houses", houses},
      {kindWith(R"({"core": [{"houses": ["Inn"]}]})"), p + ".core[0].houses", houses},
      {kindWith(R"({"core": [{"houses": ["inn"], "share": 1.2}]})"), p + ".core[0].share",
       "a share, 0\u20131"},
      {kindWith(R"({"core": [{"houses": ["inn"], "walls": ["Brick"]}]})"), p + ".core[0].walls",
       "building materials (" + materials + ")"},
      {kindWith(R"({"core": [{"houses": ["inn"], "roofs": []}]})"), p + ".core[0].roofs",
       "isn't a field of a choice (share, houses, shop, walls)"},
      {kindWith(R"({"boat": true})"), p + ".boat",
       "isn't a field of a kind of village (core, inner, edge, shops, lamp, kerb, bunting, lane, square, "
       "pier, jetties, quay, boats, cars, light, streetLife, flowers, washing)"},
  });
}

TEST(VillageBook, CheckReportsMissingScenesOnce) {
  const auto json = withMembers(book, R"("kinds": {"a": {"square": "market"}, "b": {"square": "fair"}},
      "squares": {"Upton": "market", "Ash": "zoo"}, "signs": {"fair": [], "bazaar": []})");
  const auto checked = VillageBook::check(asBytes(json), {"market"});
  ASSERT_TRUE(checked.book);
  ASSERT_EQ(checked.issues.size(), 3u);
  const std::vector<std::string> names{"bazaar", "fair", "zoo"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(checked.issues[i].severity, MapIssue::Severity::error);
    EXPECT_EQ(checked.issues[i].path, "villages.json");
    EXPECT_EQ(checked.issues[i].message, "\u201c" + names[i] + "\u201d isn't in scenes/");
  }
  EXPECT_TRUE(VillageBook::check(asBytes(json), {"market", "fair", "zoo", "bazaar"}).issues.empty());

  const auto bad = VillageBook::check(asBytes(R"({"styles": {"Old": )" + style + "}}"), {});
  EXPECT_FALSE(bad.book);
  ASSERT_EQ(bad.issues.size(), 1u);
  EXPECT_EQ(bad.issues[0].path, "villages.json styles.Old");
  const auto big = VillageBook::check(asBytes(paddedTo(book, 1'048'577)), {});
  ASSERT_EQ(big.issues.size(), 1u);
  EXPECT_EQ(big.issues[0].path, "villages.json");
  EXPECT_EQ(big.issues[0].message, "villages.json is over 1 MB");
}

TEST(VillageBook, ChoosesTheStyleAHouseWears) {
  VillageBook b;
  VillageBook::Style village, region, fallback;
  village.roof = "village";
  region.roof = "region";
  fallback.roof = "fallback";
  b.styles = {{"v", village}, {"r", region}, {"f", fallback}};
  b.villageStyles = {{"Upton", "v"}, {"Lost", "gone"}};
  b.regionStyles = {{"north", "r"}};
  b.otherwise = "f";
  struct Case {
    std::optional<std::string> village, region;
    std::optional<std::string> roof;
  };
  for (const auto& c : {Case{"Upton", "north", "village"}, Case{"Ash", "north", "region"},
                        Case{"Lost", "north", "region"}, Case{std::nullopt, "north", "region"},
                        Case{"Ash", "south", "fallback"}, Case{std::nullopt, std::nullopt, "fallback"}}) {
    SCOPED_TRACE(c.village.value_or("-") + "/" + c.region.value_or("-"));
    const auto s = b.style(c.village, c.region);
    EXPECT_EQ(s ? std::optional(s->roof) : std::nullopt, c.roof);
  }
  b.otherwise = "";
  EXPECT_FALSE(b.style("Ash", "south"));
  b.otherwise = "gone";
  EXPECT_FALSE(b.style("Ash", "south"));
}

}  // namespace
}  // namespace tavik
