#include "TavikCore/Nature/LifeBook.h"

#include <gtest/gtest.h>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

LifeBook read(const std::string& json) {
  return LifeBook::read(asBytes(json));
}

void expectLifeRefusals(const std::vector<Refusal>& cases) {
  expectRefusals([](ByteView data) { LifeBook::read(data); }, cases);
}

std::string repeated(const std::string& element, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? ", " : "") + element;
  return out;
}

const std::string aFlock = R"({"flock": "gulls", "at": [0, 0], "height": 30, "radius": 80})";
const std::string aTimeline = R"({"model": "mill", "at": [0, 0], "period": 10, "parts": [{"part": "sail"}]})";
const std::string aMoving = R"({"model": "cow", "pop": {"depth": 1, "period": 2, "hidden": 0.5}})";
const std::string aMover =
    R"({"model": "ferry", "circuit": {"radii": [5, 5], "centre": [0, 0], "period": 60}})";

// The description of the parse error of `text`.
std::string parseFault(const std::string& text) {
  try {
    JSONValue::parse(text);
  } catch (const JSONParseError& e) {
    return e.description();
  }
  return "(parsed)";
}

// A height read at "movers[0].height".
LifeBook::Height height(const std::string& json) {
  return LifeBook::height(JSONValue::parse(json), "movers[0].height");
}

TEST(LifeBook, EmptyAndNullListsReadAsAnEmptyBook) {
  EXPECT_EQ(read("{}"), LifeBook());
  EXPECT_EQ(read(R"({"movers": null, "flocks": null, "moving": null, "timelines": null})"), LifeBook());
}

TEST(LifeBook, RefusesAFileOverItsCapBeforeParsing) {
  const std::string fits = paddedTo("{}", LifeBook::maxBytes);
  EXPECT_EQ(read(fits), LifeBook());
  expectLifeRefusals({
      {paddedTo("{", LifeBook::maxBytes + 1), "", "life.json is 4194305 bytes; it may be 4194304"},
      {"{\"movers\": [", "", parseFault("{\"movers\": [")},
  });
}

TEST(LifeBook, CountsMoversFlocksAndTimelinesButNotMovingCopies) {
  const std::string full = "{\"movers\": [" + repeated(aMover, 500) + "], \"flocks\": [" +
                           repeated(aFlock, 6) + "], \"timelines\": [" + repeated(aTimeline, 6) + "]}";
  EXPECT_EQ(read(full).movers.size(), 500u);
  EXPECT_EQ(read("{\"moving\": [" + repeated(aMoving, 1000) + "]}").moving.size(), 1000u);
  const std::string over = "{\"movers\": [" + repeated(aMover, 500) + "], \"flocks\": [" +
                           repeated(aFlock, 6) + "], \"timelines\": [" + repeated(aTimeline, 7) + "]}";
  expectLifeRefusals({{over, "movers", "at most 512 movers, flocks and timelines in all"}});
}

TEST(LifeBook, RefusesUnknownKeysOnlyAfterTheLists) {
  const std::string unknown = "isn't a field of life.json (movers, flocks, moving, timelines)";
  expectLifeRefusals({
      {R"({"zebra": 1, "format": 2, "movers": []})", "format", unknown},
      {R"({"format": 2, "movers": [{}]})", "movers[0].model", "is missing (it's required)"},
      {R"({"format": 2, "timelines": [{"model": "x"}]})", "timelines[0].period",
       "is missing (it's required)"},
  });
}

TEST(LifeBook, ReadsHeights) {
  using K = LifeBook::Height::Kind;
  struct Case {
    std::string json;
    LifeBook::Height height;
  };
  for (const auto& c : std::vector<Case>{
           {"20000", {K::at, 20'000}},
           {"-20000", {K::at, -20'000}},
           {R"({"surface": 2})", {K::surface, 2}},
           {R"({"surface": null, "water": -1})", {K::water, -1}},
           {R"({"clear": 10})", {K::clear, 10, -20'000}},
           {R"({"clear": 10, "least": 3})", {K::clear, 10, 3}},
       }) {
    EXPECT_EQ(height(c.json), c.height) << c.json;
  }
  const std::string where =
      "a height is metres, { \"surface\": m } (above the ground or water under it), "
      "{ \"water\": m } (above the water) or { \"clear\": m, \"least\": m } (over the ground)";
  const std::string notField = "isn't a field of a height (surface, water, clear, least)";
  expectRefusals([](ByteView d) { LifeBook::height(JSONValue::parse(asText(d)), "movers[0].height"); },
                 {
                     {"20000.5", "movers[0].height", "a height is within 20,000 m"},
                     {R"({"surface": 2, "least": 3})", "movers[0].height.least", notField},
                     {R"({"water": 1, "clear": 5})", "movers[0].height.clear", notField},
                     {R"({"surface": 1, "water": 1})", "movers[0].height.water", notField},
                     {R"({"least": 3})", "movers[0].height", where},
                     {R"({"clear": 5001})", "movers[0].height.clear", "clear is 0\u20135000"},
                     {R"({"clear": -1})", "movers[0].height.clear", "clear is 0\u20135000"},
                     {R"({"surface": "2"})", "movers[0].height.surface", "expected a number, found a string"},
                     {R"("high")", "movers[0].height", "expected an object { \u2026 }, found a string"},
                 });
}

TEST(LifeBook, ReadsTintsOfTintMaterials) {
  const auto tints =
      LifeBook::tints(JSONValue::parse(R"({"paint": "#FFAA00", "paint-hull": "#ffaa00"})"), "tint");
  EXPECT_EQ(tints.at("paint"), *ModelMaterials::colour("#ffaa00"));
  EXPECT_EQ(tints.at("paint-hull"), tints.at("paint"));
  EXPECT_TRUE(LifeBook::tints(JSONValue::parse("{}"), "tint").empty());

  const std::string material =
      "only tint materials (paint, accent, clothes\u2026 and those with a -word) take a colour";
  expectRefusals([](ByteView d) { LifeBook::tints(JSONValue::parse(asText(d)), "movers[1].tint"); },
                 {
                     {R"({"paint-": "#ffffff"})", "movers[1].tint.paint-", material},
                     {R"({"hull": "#ffffff"})", "movers[1].tint.hull", material},
                     {R"({"paint": "ffffff"})", "movers[1].tint.paint", "a colour is \"#rrggbb\""},
                     {R"({"paint": 7})", "movers[1].tint.paint", "a colour is \"#rrggbb\""},
                     {R"(["#ffffff"])", "movers[1].tint", "a tint is { \"material\": \"#rrggbb\" }"},
                 });
}

TEST(LifeBook, ReadsPointsTriplesAndRoutes) {
  EXPECT_EQ(LifeBook::point({1'000'000, -1'000'000}, "at"), (Point2{1'000'000, -1'000'000}));
  expectRefusals(
      [](ByteView d) { LifeBook::point(JSONValue::point(JSONValue::parse(asText(d)), "at"), "at"); },
      {{"[1000000.5, 0]", "at", "a point is within 1,000 km of the map's origin"}});

  auto triple = [](const std::string& json, std::optional<LifeBook::Triple> fallback) {
    const JSONValue v = JSONValue::parse(json);
    JSONFields f(v, "movers[0].drift");
    return LifeBook::triple(f, "periods", fallback, 1, 100'000);
  };
  EXPECT_EQ(triple(R"({"periods": [1, 2, 100000]})", std::nullopt), (LifeBook::Triple{1, 2, 100'000}));
  EXPECT_EQ(triple(R"({"periods": null})", LifeBook::Triple{4, 5, 6}), (LifeBook::Triple{4, 5, 6}));
  const std::string tripleMessage = "periods is three numbers, each 1\u2013100000";
  expectRefusals([&](ByteView d) { triple(std::string(asText(d)), std::nullopt); },
                 {
                     {"{}", "movers[0].drift.periods", "is missing"},
                     {R"({"periods": [1, 2]})", "movers[0].drift.periods", tripleMessage},
                     {R"({"periods": [1, 2, 0.5]})", "movers[0].drift.periods", tripleMessage},
                     {R"({"periods": [1, 2, "3"]})", "movers[0].drift.periods", tripleMessage},
                 });

  auto routes = [](const std::string& json) {
    const JSONValue v = JSONValue::parse(json);
    JSONFields f(v, "flocks[0]");
    return LifeBook::routes(f);
  };
  EXPECT_TRUE(routes(R"({"routes": []})").empty());
  EXPECT_EQ(routes(R"({"routes": ["a-1", "b_2"]})"), (std::vector<std::string>{"a-1", "b_2"}));
  expectRefusals([&](ByteView d) { routes(std::string(asText(d))); },
                 {
                     {R"({"routes": ["Loop"]})", "flocks[0].routes", "\u201cLoop\u201d isn't a route's id"},
                     {R"({"routes": ["ok", "-x"]})", "flocks[0].routes", "\u201c-x\u201d isn't a route's id"},
                 });
}

TEST(LifeBook, CheckReportsTheReadingFaultAsOneIssue) {
  struct Case {
    std::string json;
    std::string path;
    std::string message;
  };
  for (
      const auto& c : std::vector<Case>{
          {"{", "life.json", parseFault("{")},
          {paddedTo("{}", LifeBook::maxBytes + 1), "life.json",
           "life.json is 4194305 bytes; it may be 4194304"},
          {R"({"foo": 1})", "life.json foo",
           "isn't a field of life.json (movers, flocks, moving, timelines)"},
          {"{\"timelines\": [" + aTimeline +
               R"(, {"model": "m", "at": [0, 0], "period": 10, "parts": [{"part": "p", "keys": [[0, 0], [1, 1], [11, 0]]}]}]})",
           "life.json timelines[1].parts[0].keys[2]",
           "a key is [seconds, metres] or [seconds, metres, \"in\"|\"out\"|\"linear\"], within the period"},
      }) {
    SCOPED_TRACE(c.json.substr(0, 200));
    const auto checked = LifeBook::check(asBytes(c.json), {}, {});
    EXPECT_FALSE(checked.book);
    ASSERT_EQ(checked.issues.size(), 1u);
    EXPECT_EQ(checked.issues[0], MapIssue::error(c.path, c.message));
  }
}

TEST(LifeBook, CheckFindsModelsAndRoutesTheMapLacks) {
  const std::string json = R"({
    "movers": [{"model": "base:anything", "routes": ["gone", "a", "gone"],
                "circuit": {"radii": [5, 5], "centre": [0, 0], "period": 60}},
               {"model": "barge", "circuit": {"radii": [5, 5], "centre": [0, 0], "period": 60}}],
    "flocks": [{"flock": "no-such-flock", "at": [0, 0], "height": 30, "radius": 80, "routes": ["b"]}],
    "moving": [{"model": "cow", "graze": {"radius": 5, "pace": 0.5, "pause": 4}}],
    "timelines": [{"model": "mill", "period": 10, "parts": [{"part": "sail"}],
                   "places": [{"routes": ["a", "b"], "at": [0, 0]}, {"routes": ["c"], "at": [1, 1]}]}]})";
  const auto checked = LifeBook::check(asBytes(json), {"mill", "ferry"}, {"a"});
  ASSERT_TRUE(checked.book);
  const std::string notModel = "\u201d isn't in models/ (or a base model, \"base:<name>\")";
  const std::string notRoute = "\u201d isn't one of the map's routes";
  EXPECT_EQ(checked.issues, (std::vector<MapIssue>{
                                MapIssue::error("life.json movers[0].routes", "\u201cgone" + notRoute),
                                MapIssue::error("life.json movers[0].routes", "\u201cgone" + notRoute),
                                MapIssue::error("life.json movers[1].model", "\u201cbarge" + notModel),
                                MapIssue::error("life.json flocks[0].routes", "\u201cb" + notRoute),
                                MapIssue::error("life.json moving[0].model", "\u201ccow" + notModel),
                                MapIssue::error("life.json timelines[0].places", "\u201cb" + notRoute),
                                MapIssue::error("life.json timelines[0].places", "\u201cc" + notRoute),
                            }));

  const auto clean = LifeBook::check(asBytes(json), {"mill", "barge", "cow"}, {"a", "b", "c", "gone"});
  EXPECT_TRUE(clean.book);
  EXPECT_TRUE(clean.issues.empty());
}

}  // namespace
}  // namespace tavik
