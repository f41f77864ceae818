#include "TavikCore/Books/LandmarkBook.h"

#include <gtest/gtest.h>

#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

const auto read = readBook<LandmarkBook>;
const auto expectLandmarkRefusals = expectBookRefusals<LandmarkBook>;

// A book with one landmark "tower" whose object holds `members` beside its model.
std::string tower(const std::string& members) {
  return R"({"landmarks": {"tower": {"model": "tower")" + (members.empty() ? "" : ", " + members) + "}}}";
}

std::string withBook(const std::string& members) {
  return withMembers(tower(""), members);
}

TEST(LandmarkBook, ReadsTheTopLevelAndLandmarks) {
  EXPECT_EQ(read(R"({"landmarks": {}})"), LandmarkBook());
  const auto b = read(R"({
    "landmarks": {
      "Mill-2": {"model": "base:mill", "table": "mill-small", "fitted": {"loop-1": ["mill-a", "lib:mill-b"]},
                 "turn": {"sails": {"period": 12}, "cap": {"period": [4, 6], "phase": [0.25, 1], "axis": "y",
                                                         "direction": -1, "facing": -360}},
                 "footprint": [[0, 0, 4, 0]], "place": "faceAway", "from": "church", "gap": -3,
                 "side": [0, -1], "margin": [1, 2], "shift": 0, "river": true, "footings": false,
                 "sight": false, "clearTrees": 2000, "skyscraper": true, "cluster": true},
      "herd": {"herd": "cows", "board": null, "turn": null, "place": "building", "building": "Town Hall"}},
    "boats": ["barge", "base:ferry"],
    "avenue": {"from": "Mill-2", "to": "herd", "start": 0.25},
    "heights": {"cluster": [10, 20], "skyscraper": [80, 200], "cap": 300, "share": 0.1}})");
  const auto& mill = b.landmarks.at("Mill-2");
  EXPECT_EQ(mill.model, "base:mill");
  EXPECT_EQ(mill.table, "mill-small");
  EXPECT_EQ(mill.fitted.at("loop-1"), (std::vector<std::string>{"mill-a", "lib:mill-b"}));
  EXPECT_EQ(mill.turn.at("sails"), (LandmarkBook::Turn{{12}, {0}, false, 1, 0}));
  EXPECT_EQ(mill.turn.at("cap"), (LandmarkBook::Turn{{4, 6}, {0.25, 1}, true, -1, -360}));
  EXPECT_EQ(mill.footprint, (std::vector<LandmarkBook::Quad>{{0, 0, 4, 0}}));
  EXPECT_EQ(mill.place, LandmarkBook::Placing::faceAway);
  EXPECT_EQ(mill.from, "church");
  EXPECT_EQ(mill.gap, -3);
  EXPECT_EQ(mill.side, (LandmarkBook::Pair{0, -1}));
  EXPECT_EQ(mill.margin, (LandmarkBook::Pair{1, 2}));
  EXPECT_EQ(mill.shift, 0);
  EXPECT_TRUE(mill.river && !mill.footings && !mill.sight && mill.skyscraper && mill.cluster);
  EXPECT_EQ(mill.clearTrees, 2000);

  LandmarkBook::Landmark herd;
  herd.herd = "cows";
  herd.place = LandmarkBook::Placing::building;
  herd.building = "Town Hall";
  EXPECT_EQ(b.landmarks.at("herd"), herd);
  EXPECT_EQ(b.boats, (std::vector<std::string>{"barge", "base:ferry"}));
  EXPECT_EQ(b.avenue, (LandmarkBook::Avenue{"Mill-2", "herd", 0.25, 0}));
  EXPECT_EQ(b.heights, (LandmarkBook::Heights{300, 0.1, {10, 20}, {80, 200}}));
  // A landmark made in code carries the file's defaults.
  const auto plain = read(tower("")).landmarks.at("tower");
  LandmarkBook::Landmark expected;
  expected.model = "tower";
  EXPECT_EQ(plain, expected);
  EXPECT_EQ(plain.side, (LandmarkBook::Pair{1, 0}));
  EXPECT_EQ(plain.margin, (LandmarkBook::Pair{2.5, 6}));
  EXPECT_EQ(plain.shift, 4);
  EXPECT_TRUE(plain.footings && plain.sight);
  EXPECT_EQ(read(withBook(R"("avenue": null, "heights": null, "boats": null)")), read(tower("")));
}

TEST(LandmarkBook, PlacingsAndTurnQueries) {
  for (auto placing : LandmarkBook::allPlacings)
    EXPECT_EQ(LandmarkBook::placing(LandmarkBook::rawValue(placing)), placing);
  EXPECT_EQ(LandmarkBook::rawValue(LandmarkBook::Placing::riverFront), "riverFront");
  EXPECT_EQ(LandmarkBook::placing("Spot"), std::nullopt);
  const LandmarkBook::Turn turn{{2, 3}, {}, false, 1, 0};
  EXPECT_EQ(turn.period(5), 3);
  EXPECT_EQ(turn.period(4), 2);
  EXPECT_EQ(turn.phase(7), 0);
  EXPECT_EQ((LandmarkBook::Turn{{}, {}, false, 1, 0}.period(3)), 0);
  EXPECT_EQ((LandmarkBook::Turn{{1}, {0.1, 0.2, 0.3}, false, 1, 0}.phase(7)), 0.2);
}

TEST(LandmarkBook, KindsModelsAndCounts) {
  EXPECT_EQ(read(R"({"landmarks": {"TOWER-9": {"model": "t"}}})").landmarks.size(), 1u);
  EXPECT_EQ(read(withBook(R"("boats": [)" + repeated(R"("boat")", 64) + "]")).boats.size(), 64u);
  EXPECT_NO_THROW(read(paddedTo(tower(""), 1'048'576)));
  const std::string kindRule = "a kind is 1\u201364 letters, digits and hyphens";
  const std::string modelRule = "a model is its name, or \"library:name\"";
  const std::string boatsRule = "up to 64 models, each its name or \"library:name\"";
  const std::string kind65(65, 'k');
  std::string emptyFile;
  try {
    JSONValue::parse(std::string_view(""), LandmarkBook::file.limits);
  } catch (const JSONParseError& e) {
    emptyFile = e.description();
  }
  ASSERT_FALSE(emptyFile.empty());
  expectLandmarkRefusals({
      {"", "", emptyFile},
      {paddedTo(tower(""), 1'048'577), "", "landmarks.json is over 1 MB"},
      {"{}", "landmarks", "is missing (it's required)"},
      {R"({"landmarks": null})", "landmarks", "is missing (it's required)"},
      {R"({"landmarks": []})", "landmarks", "expected { \"kind\": { \u2026 } }"},
      {R"({"landmarks": {")" + kind65 + R"(": {"model": "t"}}})", "landmarks." + kind65, kindRule},
      {R"({"landmarks": {"big tower": {"model": "t"}}})", "landmarks.big tower", kindRule},
      {R"({"landmarks": {"big_tower": {"model": "t"}}})", "landmarks.big_tower", kindRule},
      {R"({"landmarks": {"tour-\u00e9": {"model": "t"}}})", "landmarks.tour-\u00e9", kindRule},
      {R"({"landmarks": {"t": {"model": "a:b:c"}}})", "landmarks.t.model", modelRule},
      {R"({"landmarks": {"t": {"model": "Tower"}}})", "landmarks.t.model", modelRule},
      {R"({"landmarks": {"t": {"model": "A:B", "herd": "Cows"}}})", "landmarks.t.model", modelRule},
      {R"({"landmarks": {"t": {}}})", "landmarks.t.model", "a landmark is a model (or a herd)"},
      {R"({"landmarks": {"t": {"herd": "Cows"}}})", "landmarks.t.herd", "a herd is the base's herd's name"},
      {tower(R"("table": "a::b")"), "landmarks.tower.table", modelRule},
      {withBook(R"("boats": [)" + repeated(R"("boat")", 65) + "]"), "boats", boatsRule},
      {withBook(R"("boats": ["a:b:c"])"), "boats", boatsRule},
      {withBook(R"("boats": [1])"), "boats[0]", "expected a string, found a number"},
      {withBook(R"("avenue": {"from": "a"})"), "avenue.to", "is missing (it's required)"},
      {withBook(R"("avenue": {"from": 1, "to": "b"})"), "avenue.from", "expected a string, found a number"},
      {withBook(R"("avenue": {"from": "a", "to": "b", "length": 1})"), "avenue.length",
       "isn't a field of the avenue (from, to, start, end)"},
      {withBook(R"("heights": {"skyscraper": [1, 2], "cap": 1, "share": 1})"), "heights.cluster",
       "is missing (it's required)"},
      {withBook(R"("heights": {"cluster": [1], "skyscraper": [1, 2], "cap": 1, "share": 1})"),
       "heights.cluster", "expected 2 numbers"},
      {withBook(R"("heights": {"cluster": [1, 2], "skyscraper": [1, 2], "share": 1})"), "heights.cap",
       "is missing (it's required)"},
      {withBook(R"("heights": {"cluster": [1, 2], "skyscraper": [1, 2], "cap": "1", "share": 1})"),
       "heights.cap", "expected a number, found a string"},
      {withBook(R"("heights": {"cluster": [1, 2], "skyscraper": [1, 2], "cap": 1, "share": 1, "max": 1})"),
       "heights.max", "isn't a field of the heights (cap, share, cluster, skyscraper)"},
      // Unknown top-level keys are refused before any landmark is read.
      {R"({"landmarks": {"t": {}}, "ships": []})", "ships",
       "isn't a field of landmarks.json (landmarks, boats, avenue, heights, placed, sites)"},
  });
}

TEST(LandmarkBook, TurningPartsAndFittedModels) {
  const auto turn = [](const std::string& part) { return tower(R"("turn": {"sails": )" + part + "}"); };
  const std::string periodRule = "period is seconds a turn, 0.5\u201386,400 (or a list of them)";
  EXPECT_EQ(
      read(turn(R"({"period": [0.5, 86400], "phase": 1})")).landmarks.at("tower").turn.at("sails").phases,
      std::vector<double>{1});
  const std::string fittedRule = "a route's id and 1\u201364 models";
  expectLandmarkRefusals({
      {tower(R"("turn": [])"), "landmarks.tower.turn", "turn is { \"part\": { \"period\": seconds } }"},
      {turn("{}"), "landmarks.tower.turn.sails.period", periodRule},
      {turn(R"({"period": [4, 0.4]})"), "landmarks.tower.turn.sails.period", periodRule},
      {turn(R"({"period": 86400.5})"), "landmarks.tower.turn.sails.period", periodRule},
      {turn(R"({"period": []})"), "landmarks.tower.turn.sails.period", "1\u201364 numbers"},
      {turn(R"({"period": [)" + repeated("1", 65) + "]}"), "landmarks.tower.turn.sails.period",
       "1\u201364 numbers"},
      {turn(R"({"period": "12"})"), "landmarks.tower.turn.sails.period",
       "expected a list [ \u2026 ], found a string"},
      {turn(R"({"period": [12, "1"]})"), "landmarks.tower.turn.sails.period[1]",
       "expected a number, found a string"},
      {turn(R"({"period": 12, "phase": 1.01})"), "landmarks.tower.turn.sails.phase", "phase is 0\u20131"},
      {turn(R"({"period": 12, "phase": [0, -0.1]})"), "landmarks.tower.turn.sails.phase",
       "phase is 0\u20131"},
      {turn(R"({"period": 12, "axis": "x"})"), "landmarks.tower.turn.sails.axis",
       "axis is z (the way it faces) or y (upright)"},
      {turn(R"({"period": 12, "direction": 0})"), "landmarks.tower.turn.sails.direction",
       "direction is 1 or -1"},
      {turn(R"({"period": 12, "facing": 360.5})"), "landmarks.tower.turn.sails.facing",
       "facing is degrees, -360\u2013360"},
      {turn(R"({"period": 12, "speed": 1})"), "landmarks.tower.turn.sails.speed",
       "isn't a field of a turn (period, phase, axis, direction, facing)"},
      {tower(R"("fitted": ["a"])"), "landmarks.tower.fitted", "fitted is { \"route\": [\"model\", \u2026] }"},
      {tower(R"("fitted": {"loop": "a"})"), "landmarks.tower.fitted.loop",
       "expected a list [ \u2026 ], found a string"},
      {tower(R"("fitted": {"Loop": [1]})"), "landmarks.tower.fitted.Loop[0]",
       "expected a string, found a number"},
      {tower(R"("fitted": {"Loop": ["a"]})"), "landmarks.tower.fitted.Loop", fittedRule},
      {tower(R"("fitted": {"loop": []})"), "landmarks.tower.fitted.loop", fittedRule},
      {tower(R"("fitted": {"loop": [)" + repeated(R"("a")", 65) + "]}"), "landmarks.tower.fitted.loop",
       fittedRule},
      {tower(R"("fitted": {"loop": ["a", "B"]})"), "landmarks.tower.fitted.loop", fittedRule},
  });
}

TEST(LandmarkBook, PlacingAndTheRestOfALandmark) {
  const std::string places =
      "place is one of spot, faceRoad, faceAway, riverFront, facesRiver, ship, onRoad, building";
  EXPECT_EQ(read(tower(R"("place": "faceAway", "from": "church")")).landmarks.at("tower").place,
            LandmarkBook::Placing::faceAway);
  expectLandmarkRefusals({
      {tower(R"("footprint": [[0, 0, -1, 2]])"), "landmarks.tower.footprint[0]",
       "half extents are 0 or more"},
      {tower(R"("footprint": [[0, 0, 1, 2], [0, 0, 1]])"), "landmarks.tower.footprint[1]",
       "expected 4 numbers"},
      {tower(R"("place": "FaceRoad")"), "landmarks.tower.place", places},
      {tower(R"("place": "faceAway")"), "landmarks.tower.from", "faceAway needs the kind it turns from"},
      // The rest of the placing keys are read before the missing `from` is noticed.
      {tower(R"("place": "faceAway", "shift": "far")"), "landmarks.tower.shift",
       "expected a number, found a string"},
      {tower(R"("place": "building")"), "landmarks.tower.building",
       "building needs the map's building's name"},
      {tower(R"("side": [1, 100001])"), "landmarks.tower.side", "expected 2 numbers"},
      {tower(R"("margin": 3)"), "landmarks.tower.margin", "expected a list [ \u2026 ], found a number"},
      {tower(R"("river": 1)"), "landmarks.tower.river", "expected true or false, found a number"},
      {tower(R"("clearTrees": 2000.5)"), "landmarks.tower.clearTrees", "0\u20132,000 metres"},
      {tower(R"("clearTrees": -1)"), "landmarks.tower.clearTrees", "0\u20132,000 metres"},
      {tower(R"("colour": 1, "bells": 2)"), "landmarks.tower.bells",
       "isn't a field of a landmark (model, turn, fitted, table, herd, footprint, place, from, gap, side, "
       "building, "
       "margin, shift, river, footings, sight, clearTrees, skyscraper, cluster, signs, board)"},
  });
}

}  // namespace
}  // namespace tavik
