#include <gtest/gtest.h>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Model/MapCredits.h"
#include "TavikCore/Model/MapFile.h"

using namespace tavik;

namespace {

template <class F>
MapDecodeError failure(F&& f) {
  try {
    f();
  } catch (const MapDecodeError& e) {
    return e;
  }
  ADD_FAILURE() << "did not fail";
  return MapDecodeError("", "");
}

JSONFields fields(const char* json, std::string path = "") { return JSONFields(JSONValue::parse(json), path); }

}  // namespace

TEST(JSONFields, NullReadsAsAbsent) {
  auto f = fields(R"({"a":null,"n":1})");
  auto e = failure([&] { f.need("a"); });
  EXPECT_EQ(e.path, "a");
  EXPECT_EQ(e.message, "is missing (it's required)");
  EXPECT_EQ(e.description(), "a: is missing (it's required)");
  EXPECT_EQ(f.number("a", 7), 7);
  EXPECT_FALSE(f.optString("a"));
  EXPECT_FALSE(f.optInteger("a"));
  EXPECT_TRUE(f.strings("a").empty());
  EXPECT_TRUE(f.optPoints("a").empty());
  EXPECT_FALSE(f.value("a"));
  EXPECT_TRUE(f.boolean("a", true));
}

TEST(JSONFields, WrongKindsFailEvenWhenOptional) {
  auto f = fields(R"({"n":1,"s":"true","l":["a",3],"p":[[1,2],[1]],"o":{}})", "world");
  const std::vector<std::tuple<std::function<void()>, std::string, std::string>> cases = {
      {[&] { f.optString("n"); }, "world.n", "expected a string, found a number"},
      {[&] { f.boolean("s", false); }, "world.s", "expected true or false, found a string"},
      {[&] { f.strings("l"); }, "world.l[1]", "expected a string, found a number"},
      {[&] { f.points("p"); }, "world.p[1]", "expected a point [x, y], found a list of 1"},
      {[&] { f.number("o"); }, "world.o", "expected a number, found an object { \u2026 }"},
      {[&] { f.points("n"); }, "world.n", "expected a list [ \u2026 ], found a number"},
      {[&] { f.string("missing"); }, "world.missing", "is missing (it's required)"},
  };
  for (const auto& [read, path, message] : cases) {
    auto e = failure(read);
    EXPECT_EQ(e.path, path);
    EXPECT_EQ(e.message, message);
  }
}

TEST(JSONFields, NestedPathsAndUnknownKeys) {
  auto f = fields(R"({"name":"x","zeta":1,"alpha":2,"seen":3,"terrain":{"q":1}})");
  EXPECT_EQ(f.string("name"), "x");
  f.value("seen");
  f.need("terrain");
  try {
    f.need("absent");
  } catch (const MapDecodeError&) {
  }
  EXPECT_EQ(f.unknownKeys(), (std::vector<std::string>{"alpha", "zeta"}));
  JSONFields world(JSONValue::parse(R"({"terrain":{}})"), "world");
  JSONFields terrain(world.need("terrain"), world.at("terrain"));
  auto e = failure([&] { terrain.number("base"); });
  EXPECT_EQ(e.path, "world.terrain.base");
  auto notObject = failure([&] { JSONFields(JSONValue::parse("[1]"), "routes[0]"); });
  EXPECT_EQ(notObject.description(), "routes[0]: expected an object { \u2026 }, found a list [ \u2026 ]");
}

TEST(JSONFields, ListReadsStopAtTheFirstBadElement) {
  auto f = fields(R"({"l":[1,"x",3],"e":[]})", "r");
  int calls = 0;
  auto e = failure([&] {
    f.list("l", [&](const JSONValue& v, const std::string& p) {
      ++calls;
      return JSONValue::number(v, p);
    });
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(e.path, "r.l[1]");
  calls = 0;
  auto empty = f.optList("e", [&](const JSONValue& v, const std::string& p) {
    ++calls;
    return JSONValue::number(v, p);
  });
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(f.optList("absent", [](const JSONValue& v, const std::string& p) { return JSONValue::number(v, p); })
                  .empty());
}

TEST(JSONValueReaders, IntegersAndPoints) {
  auto num = [](double x) { return JSONValue::number(x); };
  EXPECT_EQ(JSONValue::integer(num(7), "p"), 7);
  EXPECT_EQ(JSONValue::integer(num(-0.0), "p"), 0);
  EXPECT_EQ(JSONValue::integer(num(9007199254740992.0), "p"), 9007199254740992LL);
  EXPECT_EQ(failure([&] { JSONValue::integer(num(7.5), "p"); }).message, "expected a whole number, found 7.5");
  EXPECT_EQ(failure([&] { JSONValue::integer(num(1e16), "p"); }).message,
            "expected a whole number, found 10000000000000000");
  EXPECT_EQ(failure([&] { JSONValue::integer(num(1e300), "p"); }).message, "expected a whole number, found 1e+300");
  EXPECT_EQ(failure([&] { JSONValue::integer(JSONValue::string("1"), "p"); }).message,
            "expected a number, found a string");
  auto three = failure([&] { JSONValue::point(JSONValue::parse("[1,2,3]"), "pt"); });
  EXPECT_EQ(three.path, "pt");
  EXPECT_EQ(three.message, "expected a point [x, y], found a list of 3");
  auto str = failure([&] { JSONValue::point(JSONValue::parse(R"([1,"a"])"), "pt"); });
  EXPECT_EQ(str.path, "pt[1]");
  EXPECT_EQ(str.message, "expected a number, found a string");
  EXPECT_EQ(failure([&] { JSONValue::point3(JSONValue::parse("[1,2]"), "pt"); }).message,
            "expected a point [x, y, height], found a list of 2");
  EXPECT_EQ(JSONValue::point3(JSONValue::parse("[1,2,3]"), "pt"), (Point3{1, 2, 3}));
  EXPECT_EQ(JSONValue::pts({{1, 2}, {3, 4.5}}).canonicalText(), "[[1,2],[3,4.5]]");
}

TEST(JSONObjectBuilder, LeavesOutEmptyAndDefaultMembers) {
  JSONObjectBuilder b;
  b.set("n", 0, 0);
  b.setList("l", {});
  b.set("s", std::optional<std::string>());
  EXPECT_EQ(b.value().canonicalText(), "{}");
  b.set("s", std::optional<std::string>(""));
  b.set("n", 2, 0);
  EXPECT_EQ(b.value().canonicalText(), R"({"n":2,"s":""})");
}

TEST(MapIssue, TextFormAndUnknownKeys) {
  EXPECT_EQ(MapIssue::error("", "bad").description(), "error: bad");
  EXPECT_EQ(MapIssue::warning("routes[2].legs[0].grade", "odd").description(),
            "warning at routes[2].legs[0].grade: odd");
  EXPECT_FALSE(MapIssue::severityFromRaw("fatal"));
  EXPECT_EQ(MapIssue::severityFromRaw("warning"), MapIssue::Severity::warning);

  JSONFields outer(JSONValue::parse(R"({"zeta":1,"alpha":2,"inner":{"q":1},"asked":null})"), "");
  outer.value("asked");
  std::vector<MapIssue> issues;
  JSONFields inner(outer.need("inner"), outer.at("inner"));
  MapFile::unknown(inner, issues);
  MapFile::unknown(outer, issues);
  ASSERT_EQ(issues.size(), 3u);
  EXPECT_EQ(issues[0].path, "inner.q");
  EXPECT_EQ(issues[1].path, "alpha");
  EXPECT_EQ(issues[2].path, "zeta");
  EXPECT_EQ(issues[1].message, "isn't a field this version of Tavik knows; it's ignored");
}

TEST(MapBox, MetresWithTheFewestDecimals) {
  MapFile::Box box{{0, 0}, 1000};
  auto m = box.metres({0.25, 0.5017});
  EXPECT_TRUE(m.exact);
  EXPECT_EQ(m.point, (Point2{250, 501.7}));
  MapFile::Box shifted{{-120.5, 40}, 2500};
  EXPECT_EQ(shifted.unit({-120.5, 40}), (Point2{0, 0}));
  EXPECT_EQ(shifted.unit({2379.5, 2540}), (Point2{1, 1}));
  for (double u : {0.1, 0.123456789, 0.7, 1.0 / 3.0}) {
    auto r = shifted.metres({u, 1 - u});
    EXPECT_TRUE(r.exact);
    EXPECT_EQ(shifted.unit(r.point), (Point2{u, 1 - u}));
  }
}

TEST(MapCredits, OpenStreetMapLine) {
  EXPECT_EQ(MapCredits::openStreetMap, "\xC2\xA9 OpenStreetMap contributors");
  EXPECT_EQ(MapCredits::openStreetMap.size(), 29u);
}
