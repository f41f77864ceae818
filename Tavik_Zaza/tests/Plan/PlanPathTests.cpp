#include <gtest/gtest.h>

#include "Tavik_Zaza/Plan/PlanPath.h"
#include "Tavik_Zaza/Plan/PlanState.h"

namespace tavik {
namespace {

JSONValue json(std::string_view text) {
  return JSONValue::parse(text);
}

std::string text(const std::optional<JSONValue>& v) {
  return v ? v->canonicalText() : "(absent)";
}

TEST(PlanPath, ReadsAtAPath) {
  EXPECT_EQ(text(PlanJSON::get(json(R"({"a":1})"), {})), R"({"a":1})");
  EXPECT_EQ(text(PlanJSON::get(json(R"({"a":{"0":1}})"), {"a", 0})), "(absent)");
  EXPECT_EQ(text(PlanJSON::get(json(R"({"a":[5,6]})"), {"a", 1})), "6");
  EXPECT_EQ(text(PlanJSON::get(json(R"({"a":[5,6]})"), {"a", 2})), "(absent)");
  EXPECT_EQ(text(PlanJSON::get(json(R"({"a":[5,6]})"), {"a", -1})), "(absent)");
  EXPECT_EQ(PlanStep("routes").description(), "routes");
  EXPECT_EQ(PlanStep(3).description(), "[3]");
}

TEST(PlanPath, WritesAppendsAndRemoves) {
  struct Case {
    std::string before;
    PlanPath path;
    std::optional<JSONValue> value;
    std::string after;
  } cases[] = {
      {"7", {"a"}, JSONValue::num(5), R"({"a":5})"},
      {"{}", {"a", "b"}, JSONValue::num(5), R"({"a":{"b":5}})"},
      {"{}", {"a", 0}, JSONValue::num(5), R"({"a":{}})"},
      {"{}", {"a", "b"}, std::nullopt, R"({"a":{}})"},
      {"[1,2,3]", {3}, JSONValue::num(9), "[1,2,3,9]"},
      {"[1,2,3]", {4}, JSONValue::num(9), "[1,2,3]"},
      {"[1,2,3]", {1}, std::nullopt, "[1,3]"},
      {"[1,2,3]", {}, std::nullopt, "[1,2,3]"},
      {R"({"r":[{"p":1}]})", {"r", 0, "p"}, JSONValue::num(2), R"({"r":[{"p":2}]})"},
      {R"({"r":[{"p":1}]})", {"r", 1, "p"}, JSONValue::num(2), R"({"r":[{"p":1}]})"},
  };
  for (auto& c : cases) {
    JSONValue v = json(c.before);
    PlanJSON::set(v, c.path, c.value);
    EXPECT_EQ(v.canonicalText(), c.after) << c.before;
  }
  JSONValue text = json(R"({"xs":"text"})");
  PlanJSON::append(text, JSONValue::num(1), {"xs"});
  EXPECT_EQ(text.canonicalText(), R"({"xs":[1]})");
  JSONValue empty = json("{}");
  PlanJSON::append(empty, JSONValue::num(1), {"xs"});
  EXPECT_EQ(empty.canonicalText(), R"({"xs":[1]})");

  JSONValue zones = json(R"({"zones":[{}]})");
  JSONValue kept = zones;
  PlanJSON::remove(zones, {"zones", 0}, true);
  EXPECT_EQ(zones.canonicalText(), "{}");
  PlanJSON::remove(kept, {"zones", 0}, false);
  EXPECT_EQ(kept.canonicalText(), R"({"zones":[]})");
  JSONValue lakes = json(R"({"name":"x","world":{"terrain":{"lakes":[{"level":1}]}}})");
  PlanJSON::remove(lakes, {"world", "terrain", "lakes", 0}, true);
  EXPECT_EQ(lakes.canonicalText(), R"({"name":"x","world":{}})");
}

TEST(PlanPath, WritingLeavesOtherCopiesAlone) {
  JSONValue original = json(R"({"routes":[{"points":[[0,0]]}]})");
  JSONValue copy = original;
  PlanJSON::set(copy, {"routes", 0, "points"}, JSONValue::array({}));
  EXPECT_EQ(original.canonicalText(), R"({"routes":[{"points":[[0,0]]}]})");
}

TEST(PlanPath, ReadsAndWritesPoints) {
  EXPECT_EQ(PlanJSON::point(json("[1,2,3]")), (Point2{1, 2}));
  EXPECT_EQ(PlanJSON::point(json("[1]")), std::nullopt);
  EXPECT_EQ(PlanJSON::point(json(R"(["1",2])")), std::nullopt);
  EXPECT_EQ(PlanJSON::points(json(R"([[0,0],"x",[1]])")), (std::vector<Point2>{{0, 0}}));
  EXPECT_EQ(PlanJSON::points(json("{}")), std::vector<Point2>{});
  EXPECT_EQ(PlanJSON::metresList({{1.234, -0.004}}).canonicalText(), "[[1.23,0]]");
  EXPECT_EQ(PlanJSON::metresList({{0.005, -0.005}}).canonicalText(), "[[0.01,-0.01]]");
  EXPECT_EQ(PlanJSON::metresList({}).canonicalText(), "[]");
}

TEST(PlanPath, NumbersNewNamesFromAboveTheCount) {
  EXPECT_EQ(PlanJSON::uniqueName("Region", {}), "Region 1");
  EXPECT_EQ(PlanJSON::uniqueName("Region", {"Marsh"}), "Region 2");
  EXPECT_EQ(PlanJSON::uniqueName("Region", {"Region 2"}), "Region 3");
}

TEST(PlanPath, EverySelectionHasItsFileAndPath) {
  struct Case {
    PlanSelection selection;
    std::string file;
    PlanPath path;
  } cases[] = {
      {PlanSelection::route(1), "map.json", {"routes", 1}},
      {PlanSelection::routePoint(1, 4), "map.json", {"routes", 1}},
      {PlanSelection::fork(1, 2), "map.json", {"routes", 1, "forks", 2}},
      {PlanSelection::forkPoint(1, 2, 3), "map.json", {"routes", 1, "forks", 2}},
      {PlanSelection::region(3), "map.json", {"world", "regions", 3}},
      {PlanSelection::hill(3), "map.json", {"world", "terrain", "hills", 3}},
      {PlanSelection::lakePoint(2, 7), "map.json", {"world", "terrain", "lakes", 2}},
      {PlanSelection::coastPoint(2, 7), "map.json", {"world", "terrain", "coasts", 2}},
      {PlanSelection::village(0), "map.json", {"world", "villages", 0}},
      {PlanSelection::placement(5), "props.json", {"props", 5}},
      {PlanSelection::zone(5), "theme.json", {"zones", 5}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlanState::file(c.selection), c.file);
    EXPECT_EQ(PlanState::path(c.selection), c.path);
  }
}

}  // namespace
}  // namespace tavik
