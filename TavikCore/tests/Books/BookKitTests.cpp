#include "TavikCore/Books/BookKit.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TavikCore/tests/Books/BookTestSupport.h"

namespace tavik {
namespace {

const BookFile small{"small.json", 16, {2, 8, 8}, "16 B"};
const BookFile counted{"counted.json", 16, {2, 8, 8}, ""};

TEST(BookKit, RefusesOverTheCapAndTurnsParseErrorsIntoDecodeErrors) {
  EXPECT_NO_THROW(small.parse(asBytes(paddedTo("{}", 16))));
  expectRefusals([](ByteView d) { small.parse(d); }, {{paddedTo("{}", 17), "", "small.json is over 16 B"}});
  expectRefusals([](ByteView d) { counted.parse(d); },
                 {{paddedTo("{}", 17), "", "counted.json is 17 bytes; it may be 16"}});
  // The book's own limits apply: here three levels are one too deep.
  std::string description;
  try {
    JSONValue::parse(std::string_view("[[[]]]"), small.limits);
  } catch (const JSONParseError& e) {
    description = e.description();
  }
  ASSERT_FALSE(description.empty());
  expectRefusals([](ByteView d) { small.parse(d); }, {{"[[[]]]", "", description}});
}

TEST(BookKit, CheckTurnsAnyFailureIntoOneIssue) {
  auto fine = small.check([] { return 7; });
  EXPECT_EQ(fine.book, 7);
  EXPECT_TRUE(fine.issues.empty());
  auto atPath = small.check([]() -> int { throw MapDecodeError("a.b[2]", "is wrong"); });
  EXPECT_FALSE(atPath.book);
  EXPECT_EQ(atPath.issues, std::vector<MapIssue>{MapIssue::error("small.json a.b[2]", "is wrong")});
  auto whole = small.check([]() -> int { throw MapDecodeError("", "small.json is over 16 B"); });
  EXPECT_EQ(whole.issues, std::vector<MapIssue>{MapIssue::error("small.json", "small.json is over 16 B")});
  auto other = small.check([]() -> int { throw std::runtime_error("disk on fire"); });
  EXPECT_EQ(other.issues, std::vector<MapIssue>{MapIssue::error("small.json", "disk on fire")});
}

TEST(BookKit, NumbersTakeNullAsAbsentAndTheCallersMessage) {
  const JSONValue v = JSONValue::parse(R"({"a": null, "b": 5, "c": "x", "d": 2.5})");
  JSONFields f(v, "top");
  EXPECT_EQ(book::number(f, "a", 9, 0, 10, "m"), 9);
  EXPECT_EQ(book::number(f, "b", 9, 0, 10, "m"), 5);
  EXPECT_EQ(book::optNumber(f, "zz", 0, 1, "m"), std::nullopt);
  EXPECT_EQ(book::rangeMessage("count", 1, 64), "count is 1\u201364");
  EXPECT_EQ(book::rangeMessage("share", 0.05, 0.5), "share is 0.05\u20130.5");
  expectRefusals([&](ByteView) { book::needNumber(f, "a", 0, 1, "m"); },
                 {{"", "top.a", "is missing (it's required)"}});
  expectRefusals([&](ByteView) { book::number(f, "b", 0, 0, 4, "b is 0\u20134"); },
                 {{"", "top.b", "b is 0\u20134"}});
  expectRefusals([&](ByteView) { book::number(f, "c", 0, 0, 4, "m"); },
                 {{"", "top.c", "expected a number, found a string"}});
  expectRefusals([&](ByteView) { book::integer(f, "d", 0, 0, 4, "m"); },
                 {{"", "top.d", "expected a whole number, found 2.5"}});
  expectRefusals([&](ByteView) { book::integer(f, "b", 0, 0, 4, "b is 0\u20134"); },
                 {{"", "top.b", "b is 0\u20134"}});
}

TEST(BookKit, CountedListsCountBeforeOrAfterTheirElements) {
  const JSONValue v = JSONValue::parse(R"({"three": [1, 2, "x"]})");
  auto number = [](const JSONValue& e, const std::string& p) { return JSONValue::number(e, p); };
  JSONFields f(v, "");
  // After: the bad element is reported first; before: the count.
  expectRefusals(
      [&](ByteView) {
        book::countedList(f, "three", {0, 2, "at most 2"}, number);
      },
      {{"", "three[2]", "expected a number, found a string"}});
  expectRefusals(
      [&](ByteView) {
        book::countedList(f, "three", {0, 2, "at most 2", book::Count::When::before}, number);
      },
      {{"", "three", "at most 2"}});
  expectRefusals(
      [&](ByteView) {
        book::countedList(f, "none", {1, 2, "1\u20132"}, number);
      },
      {{"", "none", "1\u20132"}});
  expectRefusals(
      [&](ByteView) {
        book::countedList(f, "none", {0, 2, "m"}, number, true);
      },
      {{"", "none", "is missing (it's required)"}});
  EXPECT_TRUE(book::countedList(f, "none", {0, 2, "m"}, number).empty());
}

TEST(BookKit, KeyedEntriesComeInAscendingOrder) {
  const JSONValue v = JSONValue::parse(R"({"map": {"b": 1, "a": 2, "c": 3}, "list": []})");
  JSONFields f(v, "");
  std::vector<std::string> seen;
  const JSONObject* map = book::keyed(f, "map", "not an object", {0, 3, "too many"});
  book::eachEntry(*map, "map", [&](const std::string& key, const JSONValue&, const std::string& path) {
    seen.push_back(key + "@" + path);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a@map.a", "b@map.b", "c@map.c"}));
  EXPECT_EQ(book::keyed(f, "absent", "m", {}), nullptr);
  expectRefusals(
      [&](ByteView) {
        book::keyed(f, "map", "m", {0, 2, "too many"});
      },
      {{"", "map", "too many"}});
  expectRefusals([&](ByteView) { book::keyed(f, "list", "not an object", {}); },
                 {{"", "list", "not an object"}});
}

TEST(BookKit, PointsNearTheOriginAndRouteIds) {
  EXPECT_NO_THROW(book::nearOrigin({1'000'000, -1'000'000}, "p"));
  expectRefusals(
      [](ByteView) {
        book::nearOrigin({0, -1'000'000.5}, "p");
      },
      {{"", "p", "a point is within 1,000 km of the map's origin"}});
  const JSONValue v = JSONValue::parse(R"({"ok": ["loop", "b_2"], "bad": ["loop", "Loop"]})");
  JSONFields f(v, "c");
  EXPECT_EQ(book::routes(f, "ok"), (std::vector<std::string>{"loop", "b_2"}));
  EXPECT_TRUE(book::routes(f, "none").empty());
  expectRefusals([&](ByteView) { book::routes(f, "bad"); },
                 {{"", "c.bad", "\u201CLoop\u201D isn't a route's id"}});
}

TEST(BookKit, BiomesAndCharacters) {
  EXPECT_EQ(book::biome("grid", "p"), Biome::grid);
  expectRefusals([](ByteView) { book::biome("Grid", "p"); }, {{"", "p", std::string(book::biomeMessage)}});
  EXPECT_EQ(book::characters("e\u0301\u00e9"), 2u);
  EXPECT_EQ(book::characters("\r\n"), 1u);
  struct Case {
    std::string text;
    std::size_t least, most;
    bool within;
  };
  for (const auto& c : std::vector<Case>{{"", 0, 2, true},
                                         {"", 1, 2, false},
                                         {"ab", 1, 2, true},
                                         {"abc", 1, 2, false},
                                         {"e\u0301e\u0301", 1, 2, true},
                                         {"\u00e9\u00e9\u00e9", 1, 2, false},
                                         {"\u00e9", 3, 4, false},
                                         {"e\u0301e", 2, 2, true}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(book::charactersWithin(c.text, c.least, c.most), c.within);
  }
}

}  // namespace
}  // namespace tavik
