#include "TavikCore/Books/RoadsideBook.h"

#include <gtest/gtest.h>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

const std::string scene1 =
    R"({"radius": 2, "setback": [1, 4], "rise": 0, "step": 1, "variants": [{"scenes": ["hut"]}]})";

// A book with one scene kind "k1" whose scene object is `scene`, and more top-level keys.
std::string bookWith(const std::string& scene, const std::string& more = "") {
  return R"({"scenes": {"k1": )" + scene + "}" + (more.empty() ? "" : ", " + more) + "}";
}

// scene1 with the given members put in or replaced.
std::string sceneWith(const std::string& members) {
  return withMembers(scene1, members);
}

RoadsideBook read(const std::string& json) {
  return RoadsideBook::read(asBytes(json));
}

void expectRoadsideRefusals(const std::vector<Refusal>& cases) {
  expectRefusals([](ByteView data) { RoadsideBook::read(data); }, cases);
}

TEST(RoadsideBook, ReadsEveryFieldOfAFullBook) {
  const std::string json = R"({
    "scenes": {
      "cafe": {"radius": 6, "setback": [2, 8], "rise": 1.5, "step": 0.5, "side": "sea", "anySide": true,
               "beach": true, "straight": 40, "big": true, "water": "lake", "slopeAbove": -3, "aboveRoad": 2,
               "landmarks": 100,
               "line": {"from": 1, "to": 20, "every": 4, "clear": 2, "margin": 1, "bend": 5, "block": 3,
                        "climb": -20, "climbAt": 10, "end": [1, -2]},
               "variants": [
                 {"flavour": ["alpine"], "biome": ["snow"], "snowy": true, "scenes": ["cafe-snow"], "curve": -1,
                  "arms": {"model": "base:arm", "first": 2, "step": 1, "most": 3, "tints": {"paint": ["#FF0000"]}}},
                 {"scenes": ["cafe", "cafe-2"]}]},
      "gate": {"radius": 1, "setback": [0, 1], "rise": 0, "step": 0, "variants": [{"scenes": ["gate"]}]}},
    "decks": [{"biome": ["coast", "city"], "flavour": ["other"], "snowy": false,
               "big": [["cafe", 3]], "small": [["gate", 0], ["cafe", 100]]}],
    "spacing": {"coast": [300, 40]},
    "villageEdges": {"Fishing village": ["gate", "cafe"]},
    "junctions": "gate", "summits": "cafe", "bridgeheads": null,
    "farDetail": 80})";
  const RoadsideBook b = read(json);

  ASSERT_EQ(b.scenes.size(), 2u);
  const auto& cafe = b.scenes.at("cafe");
  EXPECT_EQ(cafe.radius, 6);
  EXPECT_EQ(cafe.setback, (RoadsideBook::Range{2, 8}));
  EXPECT_EQ(cafe.rise, 1.5);
  EXPECT_EQ(cafe.step, 0.5);
  EXPECT_EQ(cafe.side, RoadsideBook::Side::sea);
  EXPECT_TRUE(cafe.anySide && cafe.beach && cafe.big);
  EXPECT_EQ(cafe.straight, 40);
  EXPECT_EQ(cafe.water, RoadsideBook::Water::lake);
  EXPECT_EQ(cafe.slopeAbove, -3);
  EXPECT_EQ(cafe.aboveRoad, 2);
  EXPECT_EQ(cafe.landmarks, 100);
  RoadsideBook::Line line{1, 20, 4, 2, 1, 5, 3, -20, 10, std::pair{1.0, -2.0}};
  EXPECT_EQ(cafe.line, line);
  ASSERT_EQ(cafe.variants.size(), 2u);
  const auto& snowy = cafe.variants[0];
  EXPECT_EQ(snowy.flavours, std::vector<std::string>{"alpine"});
  EXPECT_EQ(snowy.biomes, std::vector<Biome>{Biome::snow});
  EXPECT_EQ(snowy.snowy, true);
  EXPECT_EQ(snowy.curve, -1);
  ASSERT_TRUE(snowy.arms);
  EXPECT_EQ(snowy.arms->model, "base:arm");
  EXPECT_EQ(snowy.arms->most, 3);
  EXPECT_EQ(snowy.arms->tints.at("paint"), std::vector<Vec3f>{*ModelMaterials::colour("#ff0000")});
  EXPECT_EQ(cafe.variants[1].scenes, (std::vector<std::string>{"cafe", "cafe-2"}));
  EXPECT_EQ(cafe.variants[1].curve, 1);

  const auto& gate = b.scenes.at("gate");
  EXPECT_EQ(gate.side, RoadsideBook::Side::either);
  EXPECT_FALSE(gate.anySide || gate.beach || gate.big);
  EXPECT_EQ(gate.landmarks, 55);
  EXPECT_FALSE(gate.water || gate.line || gate.slopeAbove || gate.aboveRoad);

  ASSERT_EQ(b.decks.size(), 1u);
  EXPECT_EQ(b.decks[0].biomes, (std::vector<Biome>{Biome::coast, Biome::city}));
  EXPECT_EQ(b.decks[0].snowy, false);
  EXPECT_EQ(b.decks[0].big, (std::vector<RoadsideBook::Card>{{"cafe", 3}}));
  EXPECT_EQ(b.decks[0].small, (std::vector<RoadsideBook::Card>{{"gate", 0}, {"cafe", 100}}));
  EXPECT_EQ(b.spacing, (std::map<Biome, std::pair<double, double>>{{Biome::coast, {300, 40}}}));
  EXPECT_EQ(b.villageEdges.at("Fishing village"), (std::vector<std::string>{"gate", "cafe"}));
  EXPECT_EQ(b.junctions, "gate");
  EXPECT_EQ(b.summits, "cafe");
  EXPECT_EQ(b.bridgeheads, std::nullopt);
  EXPECT_EQ(b.farDetail, 80);
  EXPECT_EQ(b.sceneFiles(), (std::set<std::string>{"cafe", "cafe-2", "cafe-snow", "gate"}));
}

TEST(RoadsideBook, EmptyScenesGiveTheEmptyBook) {
  EXPECT_EQ(read(R"({"scenes": {}})"), RoadsideBook());
  EXPECT_EQ(RoadsideBook().farDetail, 25);
  EXPECT_EQ(read(R"({"scenes": {}, "junctions": null})").junctions, std::nullopt);
}

TEST(RoadsideBook, ReadsUpToTheByteCap) {
  EXPECT_NO_THROW(read(paddedTo(R"({"scenes": {}})", 1'048'576)));
  expectRoadsideRefusals({{paddedTo(R"({"scenes": {}})", 1'048'577), "", "roadside.json is over 1 MB"}});
}

TEST(RoadsideBook, RefusesTheTopObjectsFaults) {
  const std::string kindMessage = "a kind is a name (a\u2013z 0\u20139 - _)";
  const std::string sceneMessage = "\u201Cnope\u201D isn't one of the scenes";
  expectRoadsideRefusals({
      {"[]", "", "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {"{}", "scenes", "is missing (it's required)"},
      {R"({"scenes": null})", "scenes", "is missing (it's required)"},
      {R"({"scenes": []})", "scenes", "expected { \"kind\": { \u2026 } }"},
      {R"({"scenes": {"": {}}})", "scenes.", kindMessage},
      {R"({"scenes": {"-a": {}}})", "scenes.-a", kindMessage},
      {R"({"scenes": {"_a": {}}})", "scenes._a", kindMessage},
      {R"({"scenes": {"Cafe": {}}})", "scenes.Cafe", kindMessage},
      {R"({"scenes": {"caf\u00e9": {}}})", "scenes.caf\u00e9", kindMessage},
      {R"({"scenes": {")" + std::string(65, 'a') + R"(": {}}})", "scenes." + std::string(65, 'a'),
       kindMessage},
      {bookWith(scene1, R"("spacing": {"coast": [9, 50]})"), "spacing.coast",
       "[big, small] metres, 10\u2013100,000"},
      {bookWith(scene1, R"("spacing": {"coast": [10, 100001]})"), "spacing.coast",
       "[big, small] metres, 10\u2013100,000"},
      {bookWith(scene1, R"("spacing": {"Coast": [10, 50]})"), "spacing.Coast",
       "a country is one of coast, village, forest, desert, alpine, snow, city, grid, mars"},
      {bookWith(scene1, R"("spacing": {"Coast": [1, 50]})"), "spacing.Coast",
       "[big, small] metres, 10\u2013100,000"},
      {bookWith(scene1, R"("spacing": [])"), "spacing", "expected { \"country\": [big, small] }"},
      {bookWith(scene1, R"("villageEdges": 3)"), "villageEdges",
       "expected { \"kind of village\": [\"scene\", \u2026] }"},
      {bookWith(scene1, R"("villageEdges": {"a": ["k1", 2]})"), "villageEdges.a[1]",
       "expected a string, found a number"},
      {bookWith(scene1, R"("villageEdges": {"a": ["nope", 2]})"), "villageEdges.a[1]",
       "expected a string, found a number"},
      {bookWith(scene1, R"("villageEdges": {"a": ["k1", "nope"]})"), "villageEdges.a[1]", sceneMessage},
      {bookWith(scene1, R"("junctions": "nope")"), "junctions", sceneMessage},
      {bookWith(scene1, R"("summits": 1)"), "summits", "expected a string, found a number"},
      {bookWith(scene1, R"("bridgeheads": "nope")"), "bridgeheads", sceneMessage},
      {bookWith(scene1, R"("farDetail": 10000.5)"), "farDetail", "farDetail is 0\u201310,000 m"},
      {bookWith(scene1, R"("farDetail": -1)"), "farDetail", "farDetail is 0\u201310,000 m"},
      {bookWith(scene1, R"("zeta": 1, "alpha": 2)"), "alpha",
       "isn't a field of roadside.json (scenes, decks, spacing, villageEdges, junctions, summits, "
       "bridgeheads, "
       "farDetail)"},
  });
  EXPECT_EQ(read(bookWith(scene1, R"("farDetail": 10000, "spacing": {"coast": [10, 100000]})")).farDetail,
            10000);
}

TEST(RoadsideBook, AcceptsKindNamesByTheNameRule) {
  for (const std::string& kind : std::vector<std::string>{"a", std::string(64, 'z'), "a-_1"}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(read(R"({"scenes": {")" + kind + "\": " + scene1 + "}}").scenes.count(kind), 1u);
  }
}

TEST(RoadsideBook, Refuses257KindsBeforeReadingAny) {
  std::string json = R"({"scenes": {)";
  for (int i = 0; i < 257; ++i) json += (i ? ", \"k" : "\"k") + std::to_string(i) + "\": {}";
  expectRoadsideRefusals({{json + "}}", "scenes", "at most 256 kinds of scene"}});
}

TEST(RoadsideBook, RefusesASceneFaults) {
  const std::string bounded200 = "0\u2013200";
  const std::string lineMessage =
      "every at least 1 m, from up to to, bend 0\u2013100,000, block 0\u2013500, climbAt 0\u20132,000";
  const std::string line = R"("line": {"from": 1, "to": 2, "every": 1, "clear": 0, "margin": 0)";
  expectRoadsideRefusals({
      {bookWith("3"), "scenes.k1", "expected an object { \u2026 }, found a number"},
      {bookWith(R"({"setback": [0, 1]})"), "scenes.k1.radius", "is missing (it's required)"},
      {bookWith(sceneWith(R"("radius": 0.1)")), "scenes.k1.radius", "radius is 0.1\u2013200 m"},
      {bookWith(sceneWith(R"("radius": 0)")), "scenes.k1.radius", "radius is 0.1\u2013200 m"},
      {bookWith(sceneWith(R"("radius": 200.5)")), "scenes.k1.radius", bounded200},
      {bookWith(sceneWith(R"("radius": -1)")), "scenes.k1.radius", bounded200},
      {bookWith(sceneWith(R"("radius": "2")")), "scenes.k1.radius", "expected a number, found a string"},
      {bookWith(sceneWith(R"("setback": [5, 3])")), "scenes.k1.setback",
       "[least, most] metres, 0\u20131,000"},
      {bookWith(sceneWith(R"("setback": [-1, 3])")), "scenes.k1.setback",
       "[least, most] metres, 0\u20131,000"},
      {bookWith(sceneWith(R"("setback": [0, 1001])")), "scenes.k1.setback",
       "[least, most] metres, 0\u20131,000"},
      {bookWith(sceneWith(R"("setback": [0])")), "scenes.k1.setback",
       "expected a point [x, y], found a list of 1"},
      {bookWith(sceneWith(R"("rise": 1000.5)")), "scenes.k1.rise", "0\u20131000"},
      {bookWith(sceneWith(R"("step": -0.5)")), "scenes.k1.step", "0\u20131000"},
      {bookWith(sceneWith(R"("side": "left")")), "scenes.k1.side",
       "side is either, sea, inland, uphill or downhill"},
      {bookWith(sceneWith(R"("anySide": 1)")), "scenes.k1.anySide", "expected true or false, found a number"},
      {bookWith(sceneWith(R"("straight": 201)")), "scenes.k1.straight", "straight is 0\u2013200 m"},
      {bookWith(sceneWith(R"("water": "river")")), "scenes.k1.water", "water is sea or lake"},
      {bookWith(sceneWith(R"("slopeAbove": "up")")), "scenes.k1.slopeAbove",
       "expected a number, found a string"},
      {bookWith(sceneWith(R"("landmarks": 5001)")), "scenes.k1.landmarks", "landmarks is 0\u20135,000 m"},
      {bookWith(sceneWith(R"("line": {"from": 1, "to": 2, "every": 0.5, "clear": 0, "margin": 0})")),
       "scenes.k1.line.every", lineMessage},
      {bookWith(sceneWith(R"("line": {"from": 3, "to": 2, "every": 1, "clear": 0, "margin": 0})")),
       "scenes.k1.line.every", lineMessage},
      {bookWith(sceneWith(line + R"(, "climb": 1500})")), "scenes.k1.line.every", lineMessage},
      {bookWith(sceneWith(line + R"(, "block": 501})")), "scenes.k1.line.every", lineMessage},
      {bookWith(sceneWith(line + R"(, "climbAt": 2001})")), "scenes.k1.line.every", lineMessage},
      {bookWith(sceneWith(line + R"(, "bend": -1})")), "scenes.k1.line.every", lineMessage},
      {bookWith(sceneWith(R"("line": {"from": 1, "to": 2001, "every": 1, "clear": 0, "margin": 0})")),
       "scenes.k1.line.to", "0\u20132000"},
      {bookWith(sceneWith(R"("line": {"from": 1, "to": 2, "every": 1, "clear": 0})")),
       "scenes.k1.line.margin", "is missing (it's required)"},
      {bookWith(sceneWith(line + R"(, "end": [1, 2, 3]})")), "scenes.k1.line.end",
       "expected a point [x, y], found a list of 3"},
      {bookWith(sceneWith(line + R"(, "colour": 1})")), "scenes.k1.line.colour",
       "isn't a field of a line (from, to, every, clear, margin, bend, block, climb, climbAt, end)"},
      {bookWith(R"({"radius": 2, "setback": [1, 4], "rise": 0, "step": 1, "variants": []})"),
       "scenes.k1.variants", "1\u201364 variants"},
      {bookWith(R"({"radius": 2, "setback": [1, 4], "rise": 0, "step": 1, "variants": null})"),
       "scenes.k1.variants", "is missing (it's required)"},
      {bookWith(sceneWith(R"("size": 1)")), "scenes.k1.size",
       "isn't a field of a scene (radius, setback, rise, step, side, anySide, beach, straight, big, water, "
       "slopeAbove, aboveRoad, landmarks, line, variants)"},
  });
  RoadsideBook b = read(bookWith(sceneWith(R"("radius": 0.11, "setback": [0, 1000], "rise": 0)")));
  EXPECT_EQ(b.scenes.at("k1").radius, 0.11);
  EXPECT_EQ(read(bookWith(sceneWith(R"("radius": 200)"))).scenes.at("k1").radius, 200);
}

// A book whose one scene has the given variant objects.
std::string variants(const std::string& list) {
  return bookWith(R"({"radius": 2, "setback": [1, 4], "rise": 0, "step": 1, "variants": [)" + list + "]}");
}

TEST(RoadsideBook, RefusesAVariantsFaults) {
  const std::string scenesMessage = "1\u201364 scenes, each its name in scenes/";
  std::string many = R"({"scenes": [)";
  for (int i = 0; i < 65; ++i) many += (i ? ", \"s" : "\"s") + std::to_string(i) + "\"";
  const std::string armsOf = R"({"scenes": ["a"], "arms": {"model": "m", "first": 1, "step": 1)";
  expectRoadsideRefusals({
      {variants("{}"), "scenes.k1.variants[0].scenes", scenesMessage},
      {variants(R"({"scenes": ["Hut"]})"), "scenes.k1.variants[0].scenes", scenesMessage},
      {variants(many + "]}"), "scenes.k1.variants[0].scenes", scenesMessage},
      {variants(R"({"scenes": ["a", 1]})"), "scenes.k1.variants[0].scenes[1]",
       "expected a string, found a number"},
      {variants(R"({"scenes": ["a"]}, {"scenes": ["a"], "flavour": ["Alpine"]})"),
       "scenes.k1.variants[1].flavour[0]", "a flavour is one of alpine, mediterranean, other, temperate"},
      {variants(R"({"scenes": ["a"], "biome": ["coast", "sea"]})"), "scenes.k1.variants[0].biome[1]",
       "a country is one of coast, village, forest, desert, alpine, snow, city, grid, mars"},
      {variants(R"({"scenes": ["a"], "curve": 0.5})"), "scenes.k1.variants[0].curve", "curve is 1 or -1"},
      {variants(R"({"scenes": ["a"], "snowy": "yes"})"), "scenes.k1.variants[0].snowy",
       "expected true or false, found a string"},
      {variants(R"({"scenes": ["a"], "flavours": []})"), "scenes.k1.variants[0].flavours",
       "isn't a field of a variant (flavour, biome, snowy, scenes, curve, arms)"},
      {variants(R"({"scenes": ["a"], "arms": {"model": "a:b:c", "first": 1, "step": 1}})"),
       "scenes.k1.variants[0].arms.model", "a model is its name in models/ or \"base:<name>\""},
      {variants(armsOf + R"(, "most": 0}})"), "scenes.k1.variants[0].arms.most", "most is 1\u20138 arms"},
      {variants(armsOf + R"(, "most": 9}})"), "scenes.k1.variants[0].arms.most", "most is 1\u20138 arms"},
      {variants(armsOf + R"(, "most": 2.5}})"), "scenes.k1.variants[0].arms.most",
       "expected a whole number, found 2.5"},
      {variants(R"({"scenes": ["a"], "arms": {"model": "m", "first": 51, "step": 1}})"),
       "scenes.k1.variants[0].arms.first", "0\u201350"},
      {variants(R"({"scenes": ["a"], "arms": {"model": "m", "first": 1, "step": 11}})"),
       "scenes.k1.variants[0].arms.step", "0\u201310"},
      {variants(armsOf + R"(, "tints": []}})"), "scenes.k1.variants[0].arms.tints",
       "tints is { \"paint\": [\"#rrggbb\", \u2026] }"},
      {variants(armsOf + R"(, "tints": {"wood": ["#000000"]}}})"), "scenes.k1.variants[0].arms.tints.wood",
       "only tint materials"},
      {variants(armsOf + R"(, "tints": {"paint-2": ["#000000", 3]}}})"),
       "scenes.k1.variants[0].arms.tints.paint-2[1]", "expected a string, found a number"},
      {variants(armsOf + R"(, "tints": {"paint": ["#00000"]}}})"),
       "scenes.k1.variants[0].arms.tints.paint[0]", "a colour is \"#rrggbb\""},
      {variants(armsOf + R"(, "tint": {}}})"), "scenes.k1.variants[0].arms.tint",
       "isn't a field of arms (model, first, step, most, tints)"},
  });
  const auto v = read(variants(armsOf + "}, \"curve\": -1}")).scenes.at("k1").variants.at(0);
  EXPECT_EQ(v.curve, -1);
  EXPECT_EQ(v.arms->most, 4);
  EXPECT_TRUE(v.arms->tints.empty());
}

TEST(RoadsideBook, RefusesADecksFaults) {
  const std::string cardMessage = "a card is [\"kind\", how often]";
  const std::string oftenMessage = "how often is 0\u2013100";
  auto deck = [](const std::string& d) { return bookWith(scene1, R"("decks": [)" + d + "]"); };
  expectRoadsideRefusals({
      {deck(R"({"biome": []})"), "decks[0].biome", "a deck is for one or more countries"},
      {deck(R"({})"), "decks[0].biome", "a deck is for one or more countries"},
      {deck(R"({"biome": ["Coast"]})"), "decks[0].biome[0]",
       "a country is one of coast, village, forest, desert, alpine, snow, city, grid, mars"},
      {deck(R"({"biome": ["coast"], "flavour": ["nordic"]})"), "decks[0].flavour[0]",
       "a flavour is one of alpine, mediterranean, other, temperate"},
      {deck(R"({"biome": ["coast"], "big": [["k1"]]})"), "decks[0].big[0]", cardMessage},
      {deck(R"({"biome": ["coast"], "big": [["k1", 1, 2]]})"), "decks[0].big[0]", cardMessage},
      {deck(R"({"biome": ["coast"], "big": "k1"})"), "decks[0].big",
       "expected a list [ \u2026 ], found a string"},
      {deck(R"({"biome": ["coast"], "small": [["k1", 101]]})"), "decks[0].small[0][1]", oftenMessage},
      {deck(R"({"biome": ["coast"], "small": [["k1", 5], ["k1", -1]]})"), "decks[0].small[1][1]",
       oftenMessage},
      {deck(R"({"biome": ["coast"], "small": [["k2", 101]]})"), "decks[0].small[0][0]",
       "\u201Ck2\u201D isn't one of the scenes"},
      {deck(R"({"biome": ["coast"], "small": [[1, 5]]})"), "decks[0].small[0][0]",
       "expected a string, found a number"},
      {deck(R"({"biome": ["coast"], "small": [["k2", 2.5]]})"), "decks[0].small[0][1]",
       "expected a whole number, found 2.5"},
      {deck(R"({"biome": ["coast"], "cards": []})"), "decks[0].cards",
       "isn't a field of a deck (biome, flavour, snowy, big, small)"},
  });
  EXPECT_EQ(read(deck(R"({"biome": ["coast"], "big": [["k1", 0]]})")).decks[0].big,
            (std::vector<RoadsideBook::Card>{{"k1", 0}}));
}

RoadsideBook::Deck deckFor(std::vector<Biome> biomes, std::vector<std::string> flavours = {},
                           std::optional<bool> snowy = std::nullopt) {
  RoadsideBook::Deck d;
  d.biomes = std::move(biomes);
  d.flavours = std::move(flavours);
  d.snowy = snowy;
  return d;
}

TEST(RoadsideBookDecks, TheFirstDeckThatServesThePlaceIsDealt) {
  EXPECT_EQ(RoadsideBook().deck(Biome::coast, "other", false), std::nullopt);

  RoadsideBook b;
  auto a = deckFor({Biome::coast}, {"mediterranean"});
  a.big = {{"k1", 1}};
  auto any = deckFor({Biome::coast});
  b.decks = {a, any};
  EXPECT_EQ(b.deck(Biome::coast, "mediterranean", false), a);
  EXPECT_EQ(b.deck(Biome::coast, "alpine", false), any);
  EXPECT_EQ(b.deck(Biome::forest, "mediterranean", false), std::nullopt);
  // A flavour none of the four matches only decks without flavours.
  EXPECT_EQ(b.deck(Biome::coast, "Mediterranean", false), any);

  const auto dry = deckFor({Biome::snow}, {}, false);
  const auto always = deckFor({Biome::snow});
  EXPECT_FALSE(dry.matches(Biome::snow, "other", true));
  EXPECT_TRUE(dry.matches(Biome::snow, "other", false));
  EXPECT_TRUE(always.matches(Biome::snow, "other", true));
  EXPECT_TRUE(always.matches(Biome::snow, "other", false));
}

TEST(RoadsideBookDecks, DecksDifferingInOneWeightDiffer) {
  auto a = deckFor({Biome::coast});
  a.small = {{"k1", 3}, {"k2", 4}};
  auto b = a;
  EXPECT_EQ(a, b);
  b.small[1].second = 5;
  EXPECT_NE(a, b);
}

TEST(RoadsideBookDecks, TheFirstVariantThatSuitsThePlaceIsChosen) {
  RoadsideBook::Variant snow;
  snow.biomes = {Biome::snow};
  snow.scenes = {"a"};
  RoadsideBook::Scene only;
  only.variants = {snow};
  EXPECT_EQ(only.variant("alpine", Biome::coast, false), std::nullopt);
  EXPECT_EQ(only.variant("alpine", Biome::snow, true), snow);

  RoadsideBook::Variant anywhere;
  anywhere.scenes = {"b"};
  EXPECT_TRUE(anywhere.matches("Nordic", Biome::mars, true));
  RoadsideBook::Variant second = anywhere;
  second.scenes = {"c"};
  RoadsideBook::Scene both;
  both.variants = {snow, anywhere, second};
  EXPECT_EQ(both.variant("other", Biome::snow, false), snow);
  EXPECT_EQ(both.variant("other", Biome::coast, false), anywhere);

  RoadsideBook::Variant temperateDry;
  temperateDry.flavours = {"temperate"};
  temperateDry.snowy = false;
  EXPECT_TRUE(temperateDry.matches("temperate", Biome::city, false));
  EXPECT_FALSE(temperateDry.matches("temperate", Biome::city, true));
  EXPECT_FALSE(temperateDry.matches("Temperate", Biome::city, false));
}

TEST(RoadsideBookDecks, FlavoursAreTheFourLandscapes) {
  EXPECT_EQ(RoadsideBook::flavours(),
            (std::set<std::string, std::less<>>{"alpine", "mediterranean", "other", "temperate"}));
}

TEST(RoadsideBookCheck, ReportsTheReadingFaultOrMissingSceneFiles) {
  const std::set<std::string, std::less<>> mapScenes = {"hut", "unused"};
  auto check = [&](const std::string& json) { return RoadsideBook::check(asBytes(json), mapScenes); };

  auto empty = check(R"({"scenes": {}})");
  EXPECT_EQ(empty.book, RoadsideBook());
  EXPECT_TRUE(empty.issues.empty());

  auto fine = check(bookWith(scene1));
  EXPECT_TRUE(fine.book);
  EXPECT_TRUE(fine.issues.empty());

  auto bad = check(bookWith(sceneWith(R"("radius": 0.1)")));
  EXPECT_FALSE(bad.book);
  EXPECT_EQ(bad.issues, std::vector<MapIssue>{
                            MapIssue::error("roadside.json scenes.k1.radius", "radius is 0.1\u2013200 m")});

  auto big = check(paddedTo("{}", 1'048'577));
  EXPECT_EQ(big.issues,
            std::vector<MapIssue>{MapIssue::error("roadside.json", "roadside.json is over 1 MB")});

  auto missing = check(R"({"scenes": {
      "k1": {"radius": 2, "setback": [1, 4], "rise": 0, "step": 1, "variants": [{"scenes": ["b", "hut"]}]},
      "k2": {"radius": 2, "setback": [1, 4], "rise": 0, "step": 1, "variants": [{"scenes": ["a", "b"]}]}}})");
  ASSERT_TRUE(missing.book);
  EXPECT_EQ(missing.issues,
            (std::vector<MapIssue>{MapIssue::error("roadside.json", "\u201Ca\u201D isn't in scenes/"),
                                   MapIssue::error("roadside.json", "\u201Cb\u201D isn't in scenes/")}));
}

}  // namespace
}  // namespace tavik
