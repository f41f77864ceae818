#include <gtest/gtest.h>

#include "TavikCore/Nature/LifeBook.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

using Way = LifeBook::Way;

LifeBook::Flock flock(const std::string& json) {
  return LifeBook::readFlock(JSONValue::parse(json), "flocks[2]");
}

LifeBook::Moving moving(const std::string& json) {
  return LifeBook::readMoving(JSONValue::parse(json), "moving[0]");
}

const std::string gulls = R"("flock": "gulls", "at": [0, 0], "height": 30, "radius": 80)";

TEST(LifeBookFlock, ReadsWithDefaults) {
  EXPECT_EQ(
      flock("{" + gulls + "}"),
      (LifeBook::Flock{"gulls", {0, 0}, {LifeBook::Height::Kind::at, 30}, 80, 0, 0, 0, {}, std::nullopt}));
  const auto f =
      flock("{" + gulls + R"(, "seed": 12.9, "slower": -1000, "phase": 7.5, "routes": ["a"], "name": "n"})");
  EXPECT_EQ(f.seed, 12u);
  EXPECT_EQ(f.slower, -1000);
  EXPECT_EQ(f.phase, 7.5);
  EXPECT_EQ(f.name, "n");
  // A well-formed name is read even when no flock book has it.
  EXPECT_EQ(flock(R"({"flock": "no-such-birds", "at": [0, 0], "height": 1, "radius": 1})").flock,
            "no-such-birds");
}

TEST(LifeBookFlock, RefusesWhatBreaksItsRules) {
  expectRefusals(
      [](ByteView d) { flock(std::string(asText(d))); },
      {
          {R"({"flock": "Gulls", "at": [0, 0], "height": 30, "radius": 80})", "flocks[2].flock",
           "a flock is its name in Tavik's flocks.json (\"gulls\")"},
          {R"({"flock": "gulls", "at": [0, 0], "radius": 80})", "flocks[2].height",
           "is missing (it's required)"},
          {"{" + gulls + R"(, "seed": -1})", "flocks[2].seed", "seed is 0\u20131000000"},
          {"{" + gulls + R"(, "seed": 1000001})", "flocks[2].seed", "seed is 0\u20131000000"},
          {R"({"flock": "gulls", "at": [0, 0], "height": 30, "radius": 0.5})", "flocks[2].radius",
           "radius is 1\u20132000"},
          {"{" + gulls + R"(, "slower": 1001})", "flocks[2].slower", "slower is -1000\u20131000"},
          {"{" + gulls + R"(, "name": "-x"})", "flocks[2].name",
           "a name is 1\u201364 of a\u2013z 0\u20139 - _"},
          {"{" + gulls + R"(, "rings": 2})", "flocks[2].rings",
           "isn't a field of a flock (flock, at, height, radius, slower, phase, seed, routes, name)"},
      });
}

TEST(LifeBookMoving, ReadsEachWay) {
  EXPECT_EQ(std::get<Way::Pop>(
                moving(R"({"model": "mole", "pop": {"depth": 2, "period": 10, "hidden": 1}})").way.way),
            (Way::Pop{2, 10, 1}));
  EXPECT_EQ(
      std::get<Way::Roll>(
          moving(R"({"model": "ball", "roll": {"distance": 3, "period": 0.5, "radius": 0.5}})").way.way),
      (Way::Roll{3, 0.5, 0.5}));
  const auto g =
      moving(R"({"model": "base:cow", "roll": null, "graze": {"radius": 5, "pace": 0.5, "pause": 4}})");
  EXPECT_EQ(g.model, "base:cow");
  EXPECT_EQ(std::get<LifeBook::Graze>(g.way.way), (LifeBook::Graze{5, 0.5, {4, 4}, 40}));
  EXPECT_EQ(
      std::get<LifeBook::Graze>(
          moving(R"({"model": "c", "graze": {"radius": 5, "pace": 0.5, "pause": [0, 3600], "dip": 90}})")
              .way.way),
      (LifeBook::Graze{5, 0.5, {0, 3600}, 90}));
}

TEST(LifeBookMoving, RefusesWhatBreaksItsRules) {
  const std::string pause = "pause is seconds, or [least, most], each 0\u20133600";
  const std::string model = "a model is its name in models/ (\"ferry\") or \"base:<name>\"";
  auto graze = [](const std::string& pauseJSON) {
    return R"({"model": "c", "graze": {"radius": 5, "pace": 0.5)" + pauseJSON + "}}";
  };
  expectRefusals(
      [](ByteView d) { moving(std::string(asText(d))); },
      {
          {R"({"model": "c", "pop": {"depth": 2, "period": 10, "hidden": 1}, "graze": {}})", "moving[0]",
           "moving copies \"pop\", \"roll\" or \"graze\" (one of them)"},
          {R"({"model": "c"})", "moving[0]", "moving copies \"pop\", \"roll\" or \"graze\" (one of them)"},
          {R"({"model": "base:", "roll": {}})", "moving[0].model", model},
          {R"({"model": "a:b:c", "roll": {}})", "moving[0].model", model},
          {R"({"model": "c", "pop": {"depth": 2, "period": 10, "hidden": 1.5}})", "moving[0].pop.hidden",
           "hidden is 0\u20131"},
          {R"({"model": "c", "roll": {"distance": 3, "period": 0.4, "radius": 0.5}})",
           "moving[0].roll.period", "period is 0.5\u201310000"},
          {R"({"model": "c", "roll": {"distance": 3, "period": 1, "radius": 0.5, "x": 1}})",
           "moving[0].roll.x", "isn't a field of roll"},
          {R"({"model": "c", "x": 1, "roll": {"distance": 3, "period": 1, "radius": 0.5}})", "moving[0].x",
           "isn't a field of moving (model, pop, roll, graze)"},
          {graze(""), "moving[0].graze.pause", pause},
          {graze(R"(, "pause": null)"), "moving[0].graze.pause", pause},
          {graze(R"(, "pause": [10, 5])"), "moving[0].graze.pause", pause},
          {graze(R"(, "pause": [1, 2, 3])"), "moving[0].graze.pause", pause},
          {graze(R"(, "pause": 3601)"), "moving[0].graze.pause", pause},
          {graze(R"(, "pause": "4")"), "moving[0].graze.pause", pause},
          {graze(R"(, "pause": 4, "dip": 91)"), "moving[0].graze.dip", "dip is 0\u201390"},
      });
}

}  // namespace
}  // namespace tavik
