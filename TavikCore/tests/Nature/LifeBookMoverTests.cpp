#include <gtest/gtest.h>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Nature/LifeBook.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

using Mover = LifeBook::Mover;
using Motion = LifeBook::Motion;

// The fourth mover, so paths read movers[3].
Mover mover(const std::string& json) {
  return LifeBook::readMover(JSONValue::parse(json), "movers[3]");
}

void expectMoverRefusals(const std::vector<Refusal>& cases) {
  expectRefusals([](ByteView d) { mover(std::string(asText(d))); }, cases);
}

const std::string circuit = R"("circuit": {"radii": [5, 10], "centre": [0, 0], "period": 60})";
const std::string drift = R"("drift": {"reach": [0, 10], "centre": [1, 2], "periods": [10, 20, 30]})";

std::string withPath(const std::string& path) {
  return R"({"model": "cart", "path": )" + path + "}";
}

std::string points(int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? ", [" : "[") + std::to_string(i) + ", 0]";
  return out + "]";
}

TEST(LifeBookMover, ReadsEachMotionWithItsDefaults) {
  const Mover d = mover(R"({"model": "base:balloon", )" + drift + "}");
  EXPECT_EQ(d.model, "base:balloon");
  EXPECT_EQ(d.count, 1);
  EXPECT_EQ(d.scale, 1);
  EXPECT_EQ(d.height, LifeBook::Height{});
  EXPECT_FALSE(d.name || d.spin || d.facing || d.bob || d.lean);
  EXPECT_EQ(std::get<Motion::Drift>(d.motion.way),
            (Motion::Drift{{1, 2}, {0, 10}, 0, {10, 20, 30}, {0, 0, 0}}));

  const Mover c = mover(R"({"model": "ferry", "drift": null, )" + circuit + "}");
  EXPECT_EQ(std::get<Motion::Circuit>(c.motion.way), (Motion::Circuit{{0, 0}, {5, 10}, 60, 0, true}));

  const Mover p = mover(withPath(R"({"points": [[0, 0], [1, 2]], "speed": 3})"));
  const auto& path = std::get<Motion::Path>(p.motion.way);
  EXPECT_EQ(path.points, (std::vector<Point3>{{0, 0, 0}, {1, 2, 0}}));
  EXPECT_FALSE(path.heights);
  EXPECT_TRUE(path.closed);
  EXPECT_FALSE(path.smooth);
  EXPECT_EQ(path.speed, 3);
  EXPECT_FALSE(path.period);

  const Mover highMover = mover(withPath(R"({"points": [[0, 0], [1, 2, 7]], "period": 9})"));
  const auto& high = std::get<Motion::Path>(highMover.motion.way);
  EXPECT_TRUE(high.heights);
  EXPECT_EQ(high.points[1].height, 7);
  const Mover follower = mover(withPath(R"({"follow": ["rail"], "speed": 4})"));
  const auto& follows = std::get<Motion::Path>(follower.motion.way);
  EXPECT_TRUE(follows.points.empty());
  EXPECT_EQ(follows.follow, (std::vector<std::string>{"rail"}));
}

TEST(LifeBookMover, ReadsEveryOptionalField) {
  const Mover m = mover(R"({"name": "boat-1", "model": "ferry", "tints": [{"paint": "#ff0000"}, {}],
      "scale": 2, "routes": ["a"], "count": 2.9, "height": {"water": 1}, "spin": 100, "facing": -3600,
      "bob": {"height": 1, "period": 4}, "lean": {"angle": 90},
      "path": {"points": [[0, 0], [5, 5]], "speed": 1, "closed": false, "smooth": true}})");
  EXPECT_EQ(m.name, "boat-1");
  ASSERT_EQ(m.tints.size(), 2u);
  EXPECT_EQ(m.tints[0].at("paint"), *ModelMaterials::colour("#ff0000"));
  EXPECT_EQ(m.count, 2);
  EXPECT_EQ(m.height, (LifeBook::Height{LifeBook::Height::Kind::water, 1}));
  EXPECT_EQ(m.facing, -3600);
  EXPECT_EQ(m.bob, (LifeBook::Bob{1, 4, 0}));
  EXPECT_EQ(m.lean, (LifeBook::Lean{90, 0}));
  EXPECT_EQ(m.routes, (std::vector<std::string>{"a"}));
  EXPECT_EQ(
      mover(R"({"model": "m", "tint": {"paint": "#00ff00"}, "tints": null, )" + circuit + "}").tints.size(),
      1u);
}

TEST(LifeBookMover, RefusesWhatBreaksItsRules) {
  const std::string oneMotion = "a mover has one of \"drift\", \"circuit\" or \"path\"";
  const std::string count = R"(, "count": )";
  expectMoverRefusals({
      {"{}", "movers[3].model", "is missing (it's required)"},
      {R"({"model": "a:b:c", )" + circuit + "}", "movers[3].model",
       "a model is its name in models/ (\"ferry\") or \"base:<name>\""},
      {R"({"model": "base:", )" + circuit + "}", "movers[3].model",
       "a model is its name in models/ (\"ferry\") or \"base:<name>\""},
      {R"({"name": "Boat", "model": "m", )" + circuit + "}", "movers[3].name",
       "a name is 1\u201364 of a\u2013z 0\u20139 - _"},
      {R"({"model": "m"})", "movers[3]", oneMotion},
      {R"({"model": "m", )" + drift + ", " + circuit + "}", "movers[3]", oneMotion},
      {R"({"model": "m", )" + drift + count + "2}", "movers[3].count",
       "copies are spaced along a path: count is for a path"},
      {R"({"model": "m", )" + circuit + count + "0}", "movers[3].count", "count is 1\u201364"},
      {R"({"model": "m", )" + circuit + count + "65}", "movers[3].count", "count is 1\u201364"},
      {R"({"model": "m", "tint": {}, "tints": [{}], )" + circuit + "}", "movers[3].tints",
       "give tint (every copy alike) or tints (each copy in turn), not both"},
      {R"({"model": "m", "tints": [], )" + circuit + "}", "movers[3].tints", "1\u201364 tints"},
      {R"({"model": "m", "scale": 0, )" + circuit + "}", "movers[3].scale", "scale is 0.01\u2013100"},
      {R"({"model": "m", "spin": 0.5, )" + circuit + "}", "movers[3].spin", "spin is 1\u2013100000"},
      {R"({"model": "m", "facing": 3601, )" + circuit + "}", "movers[3].facing", "facing is -3600\u20133600"},
      {R"({"model": "m", "lean": {"angle": 45, "sway": 11}, )" + circuit + "}", "movers[3].lean.sway",
       "sway is 0\u201310"},
      {R"({"model": "m", "bob": {"height": 1, "period": 2, "size": 3}, )" + circuit + "}",
       "movers[3].bob.size", "isn't a field of bob (height, period, phase)"},
      {R"({"model": "m", "bob": {"period": 2}, )" + circuit + "}", "movers[3].bob.height",
       "is missing (it's required)"},
      {R"({"model": "m", "bob": 1, )" + circuit + "}", "movers[3].bob",
       "expected an object { \u2026 }, found a number"},
      {R"({"model": "m", "colour": 1, )" + circuit + "}", "movers[3].colour",
       "isn't a field of a mover (name, model, tint, tints, scale, routes, count, drift, circuit, path, "
       "height, "
       "spin, facing, bob, lean)"},
  });
}

TEST(LifeBookMover, RefusesBadMotions) {
  const std::string pathCount = "a path is 2\u20134000 points (or follows a set piece's paths)";
  auto circuitWith = [](const std::string& fields) {
    return R"({"model": "m", "circuit": {"centre": [0, 0], "period": 60, )" + fields + "}}";
  };
  expectMoverRefusals({
      {circuitWith(R"("radii": [0, 10])"), "movers[3].circuit.radii", "radii are 0\u201350,000 m"},
      {circuitWith(R"("radii": [50001, 10])"), "movers[3].circuit.radii", "radii are 0\u201350,000 m"},
      {circuitWith(R"("radii": [1, 1], "clockwise": 1)"), "movers[3].circuit.clockwise",
       "expected true or false, found a number"},
      {circuitWith(R"("radii": [1, 1], "speed": 1)"), "movers[3].circuit.speed", "isn't a field of circuit"},
      {R"({"model": "m", "drift": {"reach": [-1, 0], "centre": [0, 0], "periods": [1, 1, 1]}})",
       "movers[3].drift.reach", "reach is 0\u201350,000 m"},
      {R"({"model": "m", "drift": {"reach": [0, 0], "centre": [0, 0]}})", "movers[3].drift.periods",
       "is missing"},
      {R"({"model": "m", "drift": {"reach": [0, 0], "centre": [2000000, 0], "periods": [1, 1, 1]}})",
       "movers[3].drift.centre", "a point is within 1,000 km of the map's origin"},
      {R"({"model": "m", "drift": {"reach": [0, 0], "centre": [0, 0], "periods": [1, 1, 1], "phases": [0, 0, 1001]}})",
       "movers[3].drift.phases", "phases is three numbers, each -1000\u20131000"},
      {withPath(R"({"points": [[0, 0]], "speed": 1})"), "movers[3].path.points", pathCount},
      {withPath(R"({"points": )" + points(4001) + R"(, "speed": 1})"), "movers[3].path.points", pathCount},
      {withPath(R"({"points": [[0, 0], [1]], "speed": 1})"), "movers[3].path.points[1]",
       "a point is [x, y] or [x, y, height]"},
      {withPath(R"({"points": [[0, 0], [1, "2"]], "speed": 1})"), "movers[3].path.points[1]",
       "a point is [x, y] or [x, y, height]"},
      {withPath(R"({"points": [[0, 0], [1, 1000001]], "speed": 1})"), "movers[3].path.points[1]",
       "a point is within 1,000 km of the map's origin"},
      {withPath(R"({"follow": ["ok", "Bad"], "speed": 1})"), "movers[3].path.follow",
       "\u201cBad\u201d isn't a path's name"},
      {withPath(R"({"points": [[0, 0], [1, 1]]})"), "movers[3].path",
       "a path has a speed (m/s) or a period (seconds a lap)"},
      {withPath(R"({"follow": ["rail"], "period": 60})"), "movers[3].path",
       "a path that follows a set piece's lines goes at a speed"},
      {withPath(R"({"points": [[0, 0], [1, 1]], "speed": 501})"), "movers[3].path.speed",
       "speed is 0.01\u2013500"},
  });
  EXPECT_EQ(
      std::get<Motion::Path>(mover(withPath(R"({"points": )" + points(4000) + R"(, "speed": 1})")).motion.way)
          .points.size(),
      4000u);
}

}  // namespace
}  // namespace tavik
