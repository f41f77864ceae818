#include "TavikCore/Nature/ForestBook.h"

#include <gtest/gtest.h>

#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

const std::string plants =
    R"({"oak": {"model": "base:oak-1", "height": 20}, "fern": {"model": "fern"},
        "grass": {"model": "grass", "or": "base:grass"}})";
const std::string stands =
    R"({"size": 200, "kinds": [{"share": 1, "trees": [["oak", 1]], "under": [["fern", 2]]}]})";
const std::string canopy = R"({"spacing": 6, "clumps": 300, "open": -0.2, "closed": 0.4, "fill": 0.9})";
const std::string ages = R"([{"share": 1, "size": [0.8, 1.2]}])";
const std::string understorey = R"({"spacing": 3, "fill": 0.5, "glades": 0.2})";
const std::string lean = R"({"reach": 10, "share": 0.2, "angle": [0, 10]})";
const std::string roadside =
    R"({"lean": )" + lean + R"(, "verge": [1, 3], "shrubs": [2, 8], "fill": 0.5, "trees": 12})";
const std::string ground = R"({"reach": 30, "spacing": 1, "fill": 0.6, "grass": [["grass", 1]]})";
const std::string flowers =
    R"({"plant": "fern", "drifts": 20, "cover": 0.3, "share": 0.5, "palettes": [["#ff0000"]]})";
const std::string forest = R"({"stands": )" + stands + R"(, "canopy": )" + canopy + R"(, "ages": )" + ages +
                           R"(, "understorey": )" + understorey + R"(, "roadside": )" + roadside +
                           R"(, "ground": )" + ground + "}";
const std::string meadowFlowers =
    R"({"drifts": 20, "cover": 0.3, "share": 0.5, "kinds": [{"plant": "fern", "palettes": [["#FF0000", "#000000"]]}]})";
const std::string meadow =
    R"({"reach": 40, "spacing": 0.8, "fill": 0.7, "grass": [["grass", 1]], "flowers": )" + meadowFlowers +
    "}";

std::string bookWith(const std::string& forestJSON, const std::string& meadowJSON = meadow) {
  return R"({"plants": )" + plants + R"(, "forests": {"temperate": )" + forestJSON +
         R"(}, "meadows": {"alpine": )" + meadowJSON + "}}";
}
// The forest with `members` put in or replaced; the same for inner objects.
std::string forestWith(const std::string& members) {
  return bookWith(withMembers(forest, members));
}
std::string groundWith(const std::string& members) {
  return forestWith(R"("ground": )" + withMembers(ground, members));
}
std::string meadowWith(const std::string& members) {
  return bookWith(forest, withMembers(meadow, members));
}

ForestBook read(const std::string& json) {
  return ForestBook::read(asBytes(json));
}

void expectForestRefusals(const std::vector<Refusal>& cases) {
  expectRefusals([](ByteView data) { ForestBook::read(data); }, cases);
}

TEST(ForestBook, ReadsPlantsRecipesAndTheirDefaults) {
  const ForestBook b = read(bookWith(forest));
  ASSERT_EQ(b.plants.size(), 3u);
  EXPECT_EQ(b.plants.at("oak"), (ForestBook::Plant{"base:oak-1", std::nullopt, 20.0f}));
  EXPECT_EQ(b.plants.at("grass"), (ForestBook::Plant{"grass", "base:grass", std::nullopt}));

  const auto& f = b.forests.at("temperate");
  EXPECT_EQ(f.standSize, 200);
  EXPECT_EQ(f.standBlend, 0);
  ASSERT_EQ(f.stands.size(), 1u);
  EXPECT_EQ(f.stands[0], (ForestBook::Stand{1, {{"oak", 1}}, {{"fern", 2}}, std::nullopt}));
  EXPECT_EQ(f.canopy, (ForestBook::Canopy{6, 300, -0.2f, 0.4f, 0.9f, 0.7f, 0.45f}));
  EXPECT_EQ(f.ages, (std::vector<ForestBook::Age>{{1, {0.8f, 1.2f}}}));
  EXPECT_FALSE(f.snags || f.edges || f.water);
  EXPECT_EQ(f.understorey, (ForestBook::Understorey{3, 0.5f, 0.2f, {0.75f, 1.25f}}));
  EXPECT_EQ(f.roadside, (ForestBook::Roadside{{1, 3}, {2, 8}, 0.5f, 12, {10, 0.2f, {0, 10}}}));
  const auto& g = f.ground;
  EXPECT_EQ(g.fade, 0);
  EXPECT_TRUE(g.shade.empty());
  EXPECT_EQ(g.size, (ForestBook::Range{0.8f, 1.2f}));
  EXPECT_EQ(g.tone, (ForestBook::Range{0.85f, 1.15f}));
  EXPECT_EQ(g.clumps, 0);
  EXPECT_EQ(g.tufts, 1);
  EXPECT_FALSE(g.flowers || g.litter || g.contact);

  const auto& m = b.meadows.at("alpine");
  EXPECT_EQ(m.from, 1.2f);
  EXPECT_EQ(m.dotted, 0);
  EXPECT_EQ(m.stems, 1);
  EXPECT_FALSE(m.contact);
  ASSERT_EQ(m.blooms.size(), 1u);
  EXPECT_EQ(m.blooms[0].weight, 1);
  EXPECT_EQ(m.blooms[0].palettes, (std::vector<ForestBook::Palette>{{{1, 0, 0}, {0, 0, 0}}}));
  EXPECT_EQ(m.grass, (std::vector<ForestBook::Pick>{{"grass", 1}}));

  // Numbers are kept as the nearest float; meadows may be absent, null or empty.
  EXPECT_EQ(read(forestWith(R"("stands": {"size": 20.1, "kinds": [{"share": 1, "trees": [["oak", 1]],
                                  "under": [["fern", 1]]}]})"))
                .forests.at("temperate")
                .standSize,
            20.1f);
  for (const std::string meadows : {"", R"(, "meadows": null)", R"(, "meadows": {})"}) {
    SCOPED_TRACE(meadows);
    const auto none =
        read(R"({"plants": )" + plants + R"(, "forests": {"temperate": )" + forest + "}" + meadows + "}");
    EXPECT_TRUE(none.meadows.empty());
  }
}

TEST(ForestBook, ReadsTheOptionalPartsOfARecipe) {
  const auto b =
      read(bookWith(withMembers(forest, R"("snags": {"plant": "oak", "share": 0.1},
                             "edges": {"reach": 20, "share": 0.5, "trees": [["fern", 1]]},
                             "water": {"reach": 30, "share": 1, "trees": [["oak", 1]], "above": 100},
                             "ground": )" + withMembers(ground, R"("shade": [["fern", 1]], "tufts": 6,
                               "flowers": )" + flowers + R"(,
                               "litter": {"reach": 5, "spacing": 2, "fill": 0.5, "kinds": [["fern", 1]]},
                               "contact": {"strength": 0.5, "size": 1})")),
                    withMembers(meadow,
                                R"("contact": {"strength": 1, "size": 4, "most": 10, "below": 0.1})")));
  const auto& f = b.forests.at("temperate");
  EXPECT_EQ(f.snags, (ForestBook::Snags{"oak", 0.1f, {1, 1}}));
  EXPECT_EQ(f.edges, (ForestBook::Fringe{20, 0.5f, {{"fern", 1}}, 0}));
  EXPECT_EQ(f.water, (ForestBook::Fringe{30, 1, {{"oak", 1}}, 100}));
  EXPECT_EQ(f.ground.tufts, 6);
  EXPECT_EQ(f.ground.flowers, (ForestBook::Flowers{"fern", 20, 0.3f, 0.5f, 1, {{{1, 0, 0}}}}));
  EXPECT_EQ(f.ground.litter, (ForestBook::Litter{5, 2, 0.5f, {{"fern", 1}}}));
  EXPECT_EQ(f.ground.contact, (ForestBook::Contact{0.5f, 1, 1, 1.5f}));
  EXPECT_EQ(b.meadows.at("alpine").contact, (ForestBook::Contact{1, 4, 10, 0.1f}));
  // A stand whose spacing is null has none of its own.
  const auto nullSpacing = read(forestWith(R"("stands": {"size": 20, "kinds": [{"share": 1, "spacing": null,
      "trees": [["oak", 1]], "under": [["fern", 1]]}]})"));
  EXPECT_FALSE(nullSpacing.forests.at("temperate").stands[0].spacing);
}

TEST(ForestBook, RefusesTheTopLevelAndPlants) {
  const std::string plantsMessage = "expected 1\u2013128 plants { \"name\": { \"model\": \u2026 } }";
  const std::string flavours = "mediterranean, alpine, temperate, other";
  const std::string beech = "a model is its name (\"forest-beech\") or \"base:<name>\"";
  const std::string broadleaf = "a model is its name (\"broadleaf-tree\") or \"base:<name>\"";
  const std::string badName = "a plant's name is 1\u201364 of a\u2013z 0\u20139 - _";
  auto withPlants = [](const std::string& p) {
    return R"({"forests": {"temperate": )" + forest + R"(}, "plants": )" + p + "}";
  };
  auto onePlant = [&](const std::string& name, const std::string& body) {
    return withPlants(withMembers(plants, "\"" + name + "\": " + body));
  };
  // The three plants the forest names and `n` more.
  auto plantsAnd = [](int n) {
    std::string out = plants.substr(0, plants.rfind('}'));
    for (int i = 0; i < n; ++i) out += ", \"p" + std::to_string(i) + R"(": {"model": "m"})";
    return out + "}";
  };
  const std::string exact = bookWith(forest);
  EXPECT_EQ(read(paddedTo(exact, 1'048'576)), read(exact));
  EXPECT_EQ(read(onePlant("p", R"({"model": "m"})")).plants.size(), 4u);
  EXPECT_EQ(read(withPlants(plantsAnd(125))).plants.size(), 128u);
  EXPECT_NO_THROW(read(onePlant("oak_2", R"({"model": "base:oak"})")));
  EXPECT_NO_THROW(read(onePlant("2-oak", R"({"model": "oak", "height": 0.05, "or": null})")));
  EXPECT_FALSE(read(onePlant("tall", R"({"model": "oak", "height": null})")).plants.at("tall").height);
  EXPECT_EQ(read(onePlant("tall", R"({"model": "oak", "height": 120})")).plants.at("tall").height, 120.0f);

  expectForestRefusals({
      {paddedTo(exact, 1'048'577), "", "forests.json is over 1 MB"},
      {"[]", "", "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {R"({"forests": {}})", "plants", "is missing (it's required)"},
      {withPlants("{}"), "plants", plantsMessage},
      {withPlants(plantsAnd(126)), "plants", plantsMessage},
      {withPlants("[]"), "plants", plantsMessage},
      {R"({"plants": )" + plants + R"(, "forests": {}})", "forests",
       "expected { \"temperate\": { \u2026 }, \u2026 }"},
      {R"({"plants": )" + plants + R"(, "forests": null})", "forests", "is missing (it's required)"},
      {R"({"plants": )" + plants + R"(, "forests": {"temperate": )" + forest + R"(}, "meadows": []})",
       "meadows", "expected { \"temperate\": { \u2026 }, \u2026 }"},
      {R"({"plants": )" + plants + R"(, "forests": {"tropical": )" + forest + "}}", "forests.tropical",
       "a forest is for a flavour: " + flavours},
      {R"({"plants": )" + plants + R"(, "forests": {"temperate": )" + forest +
           R"(}, "meadows": {"polar": {}}})",
       "meadows.polar", "a meadow is for a flavour: " + flavours},
      {withMembers(exact, R"("zeta": 1, "alpha": 2)"), "alpha",
       "isn't a field of forests.json (plants, forests, meadows)"},
      // Unknown keys are refused before any plant is read.
      {withMembers(onePlant("Bad", "{}"), R"("extra": 1)"), "extra",
       "isn't a field of forests.json (plants, forests, meadows)"},
      {onePlant("-oak", R"({"model": "m"})"), "plants.-oak", badName},
      {onePlant("Oak", R"({"model": "m"})"), "plants.Oak", badName},
      {onePlant(std::string(65, 'a'), R"({"model": "m"})"), "plants." + std::string(65, 'a'), badName},
      {onePlant("p", "{}"), "plants.p.model", "is missing (it's required)"},
      {onePlant("p", R"({"model": "base:"})"), "plants.p.model", beech},
      {onePlant("p", R"({"model": "a:b:c"})"), "plants.p.model", beech},
      {onePlant("p", R"({"model": ""})"), "plants.p.model", beech},
      {onePlant("p", R"({"model": 3})"), "plants.p.model", "expected a string, found a number"},
      {onePlant("p", R"({"model": "m", "or": "base:"})"), "plants.p.or", broadleaf},
      {onePlant("p", R"({"model": "m", "or": "a:b:c"})"), "plants.p.or", broadleaf},
      {onePlant("p", R"({"model": "m", "height": 0.049})"), "plants.p.height", "height is 0.05\u2013120 m"},
      {onePlant("p", R"({"model": "m", "height": 120.5})"), "plants.p.height", "height is 0.05\u2013120 m"},
      {onePlant("p", R"({"model": "m", "scale": 2})"), "plants.p.scale",
       "isn't a field of a plant (model, or, height)"},
  });
}

TEST(ForestBook, RefusesBadPickListsAndPalettes) {
  const std::string grassPath = "forests.temperate.ground.grass";
  const std::string malformed = "expected [\"plant\", weight]";
  const std::string notAPlant = "\u201celm\u201d isn't one of plants";
  const std::string flowersPath = "forests.temperate.ground.flowers";
  auto groundFlowers = [](const std::string& members) {
    return groundWith(R"("flowers": )" + withMembers(flowers, members));
  };
  EXPECT_EQ(read(groundWith(R"("grass": [)" + repeated(R"(["grass", 1000])", 32) + "]"))
                .forests.at("temperate")
                .ground.grass.size(),
            32u);
  EXPECT_EQ(read(groundFlowers(R"("palettes": [[)" + repeated(R"("#aBcDeF")", 16) + "]]"))
                .forests.at("temperate")
                .ground.flowers->palettes[0]
                .size(),
            16u);
  expectForestRefusals({
      {groundWith(R"("grass": [["grass", 0]])"), grassPath + "[0]", "a weight is over 0, at most 1,000"},
      {groundWith(R"("grass": [["grass", 1000.5]])"), grassPath + "[0]", "a weight is over 0, at most 1,000"},
      {groundWith(R"("grass": [["elm", 0]])"), grassPath + "[0]", notAPlant},
      {groundWith(R"("grass": [["grass"]])"), grassPath + "[0]", malformed},
      {groundWith(R"("grass": [["grass", "1"]])"), grassPath + "[0]", malformed},
      {groundWith(R"("grass": ["grass"])"), grassPath + "[0]", "expected a list [ \u2026 ], found a string"},
      {groundWith(R"("grass": {})"), grassPath, "expected a list [ \u2026 ], found an object { \u2026 }"},
      {groundWith(R"("grass": [])"), grassPath, "1\u201332 plants"},
      {groundWith(R"("grass": [)" + repeated(R"(["grass", 1])", 33) + "]"), grassPath, "1\u201332 plants"},
      {groundWith(R"("grass": null)"), grassPath, "is missing (it's required)"},
      {groundWith(R"("shade": [)" + repeated(R"(["grass", 1])", 33) + "]"), "forests.temperate.ground.shade",
       "1\u201332 plants"},
      // The meadow's grass tests the weight first, and words a bad one as a malformed pick.
      {meadowWith(R"("grass": [["grass", 0]])"), "meadows.alpine.grass[0]", malformed},
      {meadowWith(R"("grass": [["elm", 0]])"), "meadows.alpine.grass[0]", malformed},
      {meadowWith(R"("grass": [["elm", 1]])"), "meadows.alpine.grass[0]", notAPlant},
      {meadowWith(R"("grass": [])"), "meadows.alpine.grass", "1\u201332 plants"},
      {groundFlowers(R"("palettes": [[)" + repeated(R"("#000000")", 17) + "]]"), flowersPath + ".palettes[0]",
       "1\u201316 colours a palette"},
      {groundFlowers(R"("palettes": [[]])"), flowersPath + ".palettes[0]", "1\u201316 colours a palette"},
      {groundFlowers(R"("palettes": [)" + repeated(R"(["#000000"])", 33) + "]"), flowersPath + ".palettes",
       "1\u201332 palettes"},
      {groundFlowers(R"("palettes": [])"), flowersPath + ".palettes", "1\u201332 palettes"},
      {groundFlowers(R"("palettes": [["#fff"]])"), flowersPath + ".palettes[0][0]",
       "a colour is \"#rrggbb\""},
      {groundFlowers(R"("palettes": [["#00000g"]])"), flowersPath + ".palettes[0][0]",
       "a colour is \"#rrggbb\""},
      {groundFlowers(R"("palettes": [[0]])"), flowersPath + ".palettes[0][0]", "a colour is \"#rrggbb\""},
      {groundFlowers(R"("palettes": ["#000000"])"), flowersPath + ".palettes[0]",
       "expected a list [ \u2026 ], found a string"},
  });
}

TEST(ForestBook, ChoosesAPlantByWeight) {
  const std::vector<ForestBook::Pick> picks{{"a", 1}, {"b", 3}};
  struct Case {
    float u;
    std::optional<std::string> name;
  };
  for (const auto& c :
       {Case{0.25f, "b"}, Case{0, "a"}, Case{0.2499f, "a"}, Case{0.99f, "b"}, Case{1, "b"}, Case{7, "b"}}) {
    SCOPED_TRACE(c.u);
    EXPECT_EQ(ForestBook::Pick::choose(picks, c.u), c.name);
  }
  EXPECT_EQ(ForestBook::Pick::choose({}, 0.5f), std::nullopt);
  EXPECT_EQ(ForestBook::Pick::choose({{"a", 0}, {"b", 0}}, 0.5f), std::nullopt);
}

TEST(ForestBook, RefusesFaultsOfTheForestRecipe) {
  const std::string f = "forests.temperate";
  auto standsWith = [](const std::string& members) {
    return forestWith(R"("stands": )" + withMembers(stands, members));
  };
  auto oneStand = [&](const std::string& stand) { return standsWith(R"("kinds": [)" + stand + "]"); };
  auto canopyWith = [](const std::string& members) {
    return forestWith(R"("canopy": )" + withMembers(canopy, members));
  };
  auto roadsideWith = [](const std::string& members) {
    return forestWith(R"("roadside": )" + withMembers(roadside, members));
  };
  const std::string stand = R"({"share": 1, "trees": [["oak", 1]], "under": [["fern", 1]]})";
  const std::string fringe = R"({"reach": 1, "share": 1, "trees": [["oak", 1]]})";
  const std::string range = " is [least, most], within ";
  EXPECT_NO_THROW(read(canopyWith(R"("open": 0.2, "closed": 0.3)")));
  EXPECT_NO_THROW(read(roadsideWith(R"("lean": {"reach": 1, "share": 1, "angle": [0, 30]})")));
  EXPECT_NO_THROW(read(standsWith(R"("kinds": [)" + repeated(stand, 16) + "]")));
  EXPECT_NO_THROW(read(forestWith(R"("water": )" + withMembers(fringe, R"("above": 100)"))));
  expectForestRefusals({
      {bookWith(withMembers(forest, R"("ground": null)")), f + ".ground", "is missing (it's required)"},
      {standsWith(R"("size": 19.9)"), f + ".stands.size", "size is 20\u20135000"},
      {standsWith(R"("blend": 501)"), f + ".stands.blend", "blend is 0\u2013500"},
      {standsWith(R"("kinds": [)" + repeated(stand, 17) + "]"), f + ".stands.kinds",
       "1\u201316 kinds of stand"},
      {standsWith(R"("kinds": [])"), f + ".stands.kinds", "1\u201316 kinds of stand"},
      {standsWith(R"("kin": 1)"), f + ".stands.kin", "isn't one of its fields (size, blend, kinds)"},
      {oneStand(withMembers(stand, R"("spacing": 1)")), f + ".stands.kinds[0].spacing",
       "spacing is 2\u2013100"},
      {oneStand(withMembers(stand, R"("under": null)")), f + ".stands.kinds[0].under",
       "is missing (it's required)"},
      {oneStand(withMembers(stand, R"("share": 0)")), f + ".stands.kinds[0].share",
       "share is 0.001\u20131000"},
      {oneStand(withMembers(stand, R"("x": 0)")), f + ".stands.kinds[0].x",
       "isn't one of its fields (share, trees, under, spacing)"},
      {canopyWith(R"("open": 0.2, "closed": 0.2)"), f + ".canopy.open", "open is below closed"},
      {canopyWith(R"("open": 0.5, "closed": 0.2, "zz": 1)"), f + ".canopy.open", "open is below closed"},
      {canopyWith(R"("open": -1.5)"), f + ".canopy.open", "open is -1\u20131"},
      {canopyWith(R"("zz": 1)"), f + ".canopy.zz",
       "isn't one of its fields (spacing, clumps, open, closed, fill, far, steep)"},
      {forestWith(R"("ages": [{"share": 1, "size": [0.5, 0.4]}])"), f + ".ages[0].size",
       "size" + range + "0.05\u20133"},
      {forestWith(R"("ages": [{"share": 1, "size": [0.5]}])"), f + ".ages[0].size",
       "size" + range + "0.05\u20133"},
      {forestWith(R"("ages": [{"share": 1, "size": "big"}])"), f + ".ages[0].size",
       "size" + range + "0.05\u20133"},
      {forestWith(R"("ages": [{"share": 1, "size": [0.01, 1]}])"), f + ".ages[0].size",
       "size" + range + "0.05\u20133"},
      {forestWith(R"("ages": [])"), f + ".ages", "1\u20138 age groups"},
      {forestWith(R"("ages": [)" + repeated(R"({"share": 1, "size": [1, 1]})", 9) + "]"), f + ".ages",
       "1\u20138 age groups"},
      {forestWith(R"("snags": {"plant": "elm", "share": 1})"), f + ".snags.plant",
       "\u201celm\u201d isn't one of plants"},
      {forestWith(R"("snags": [])"), f + ".snags", "expected an object { \u2026 }, found a list [ \u2026 ]"},
      {forestWith(R"("edges": )" + withMembers(fringe, R"("above": 1)")), f + ".edges.above",
       "isn't one of its fields (reach, share, trees)"},
      {forestWith(R"("water": )" + withMembers(fringe, R"("above": 101)")), f + ".water.above",
       "above is 0\u2013100"},
      {forestWith(R"("understorey": {"spacing": 1, "fill": 1})"), f + ".understorey.glades",
       "is missing (it's required)"},
      {roadsideWith(R"("lean": {"reach": 1, "share": 1, "angle": [0, 31]}, "verge": [0, 51])"),
       f + ".roadside.lean.angle", "angle" + range + "0\u201330"},
      {roadsideWith(R"("verge": [0, 51])"), f + ".roadside.verge", "verge" + range + "0\u201350"},
      {roadsideWith(R"("lean": null)"), f + ".roadside.lean", "is missing (it's required)"},
      {forestWith(R"("wild": 1)"), f + ".wild",
       "isn't one of its fields (stands, canopy, ages, snags, edges, water, understorey, roadside, ground)"},
  });
  const auto b = read(forestWith(R"("snags": {"plant": "oak", "share": 0})"));
  EXPECT_EQ(b.forests.at("temperate").snags->size, (ForestBook::Range{1, 1}));
}

TEST(ForestBook, RefusesFaultsOfTheGroundAndMeadow) {
  const std::string g = "forests.temperate.ground";
  const std::string m = "meadows.alpine";
  auto groundFlowers = [](const std::string& members) {
    return groundWith(R"("flowers": )" + withMembers(flowers, members));
  };
  auto blooms = [](const std::string& list) {
    return meadowWith(R"("flowers": )" + withMembers(meadowFlowers, R"("kinds": )" + list));
  };
  const std::string bloom = R"({"plant": "fern", "palettes": [["#000000"]]})";
  EXPECT_EQ(read(groundWith(R"("tufts": null)")).forests.at("temperate").ground.tufts, 1);
  expectForestRefusals({
      {groundWith(R"("tufts": 0)"), g + ".tufts", "tufts is 1\u20136"},
      {groundWith(R"("tufts": 7)"), g + ".tufts", "tufts is 1\u20136"},
      {groundWith(R"("tufts": 2.5)"), g + ".tufts", "expected a whole number, found 2.5"},
      {groundWith(R"("spacing": 0.4)"), g + ".spacing", "spacing is 0.5\u201320"},
      {groundWith(R"("flowers": 1)"), g + ".flowers", "expected an object { \u2026 }, found a number"},
      {groundFlowers(R"("palettes": [)" + repeated(R"(["#000000"])", 33) + "]"), g + ".flowers.palettes",
       "1\u201332 palettes"},
      {groundFlowers(R"("stems": 9)"), g + ".flowers.stems", "stems is 1\u20138"},
      // "palettes" and "stems" are read before "plant".
      {groundFlowers(R"("plant": null, "palettes": [["#00"]])"), g + ".flowers.palettes[0][0]",
       "a colour is \"#rrggbb\""},
      {groundFlowers(R"("plant": null)"), g + ".flowers.plant", "is missing (it's required)"},
      {groundWith(R"("litter": {"reach": 1, "spacing": 1, "fill": 1})"), g + ".litter.kinds",
       "is missing (it's required)"},
      {groundWith(R"("contact": {"strength": 1, "size": 0.1})"), g + ".contact.size", "size is 0.2\u20134"},
      {groundWith(R"("contact": {"strength": 1, "size": 1, "far": 1})"), g + ".contact.far",
       "isn't one of its fields (strength, size, most, below)"},
      {groundWith(R"("moss": 1)"), g + ".moss",
       "isn't one of its fields (reach, spacing, fill, fade, grass, shade, size, tone, clumps, tufts, "
       "flowers, litter, "
       "contact)"},
      {meadowWith(R"("flowers": null)"), m + ".flowers", "is missing (it's required)"},
      {meadowWith(R"("reach": 0.5)"), m + ".reach", "reach is 1\u2013200"},
      {blooms("[" + repeated(bloom, 17) + "]"), m + ".flowers.kinds", "1\u201316 kinds"},
      {blooms("[]"), m + ".flowers.kinds", "1\u201316 kinds"},
      {blooms(R"([{"plant": "elm", "palettes": [["#000000"]]}])"), m + ".flowers.kinds[0].plant",
       "\u201celm\u201d isn't one of plants"},
      {blooms(R"([{"plant": "fern", "weight": 0, "palettes": [["#000000"]]}])"),
       m + ".flowers.kinds[0].weight", "weight is 0.001\u20131000"},
      {blooms(R"([{"plant": "fern", "palettes": [["#000000"]], "w": 1}])"), m + ".flowers.kinds[0].w",
       "isn't one of its fields (plant, weight, palettes)"},
      {meadowWith(R"("flowers": )" + withMembers(meadowFlowers, R"("plant": "fern")")), m + ".flowers.plant",
       "isn't one of its fields (drifts, cover, share, stems, dotted, kinds)"},
      {meadowWith(R"("contact": {"strength": 1, "size": 0.1})"), m + ".contact.size", "size is 0.2\u20134"},
      {meadowWith(R"("shade": [])"), m + ".shade",
       "isn't one of its fields (reach, from, spacing, fill, fade, grass, size, tone, clumps, tufts, "
       "flowers, contact)"},
  });
}

}  // namespace
}  // namespace tavik
