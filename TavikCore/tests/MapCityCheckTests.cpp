#include <gtest/gtest.h>

#include <functional>

#include "TavikCore/tests/MapCheckSupport.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {
namespace {

std::vector<MapIssue> cityIssues(std::string_view text) {
  return MapValidation::cityIssues(asBytes(text), "city.json", MapLimits::standard);
}

// A city with every member it needs, `lists` overriding some of them.
std::string city(const std::string& extra = "") {
  return R"({"route":[],"thames":[],"thamesCentre":[],"lakes":[],"buildings":[],"greens":[],"trees":[],)"
         R"("bridges":[],"rails":[],"footprints":[],"lap":4200)" +
         extra + "}";
}

std::string listOf(std::size_t count) {
  std::string out = "[";
  for (std::size_t i = 0; i < count; ++i) out += i ? ",0" : "0";
  return out + "]";
}

TEST(MapCityChecks, NotJSONOrNotAnObject) {
  for (const char* text : {"", "{", "{} {}", "[1,]"}) {
    auto issues = cityIssues(text);
    ASSERT_EQ(issues.size(), 1u) << text;
    EXPECT_EQ(issues[0].path, "city.json");
    EXPECT_EQ(issues[0].message.rfind("isn't valid JSON (line ", 0), 0u) << issues[0].message;
  }
  EXPECT_EQ(cityIssues("[]"), std::vector<MapIssue>{error("city.json", "expected an object { … }")});
  // Deeper than the city's own nesting limit of 8.
  EXPECT_EQ(cityIssues(city(R"(,"walls":[[[[[[[[1]]]]]]]])")).size(), 1u);
}

TEST(MapCityChecks, MissingMembers) {
  std::vector<MapIssue> expected;
  for (const char* key : {"route", "thames", "thamesCentre", "lakes", "buildings", "greens", "trees",
                          "bridges", "rails", "footprints"})
    expected.push_back(error(std::string("city.json.") + key, "is missing or isn't a list"));
  expected.push_back(error("city.json.lap", "is missing or isn't a number"));
  EXPECT_EQ(cityIssues("{}"), expected);
  EXPECT_TRUE(cityIssues(city()).empty());
  EXPECT_TRUE(cityIssues(city(R"(,"stations":[],"walls":{"a":1})")).empty());
  EXPECT_EQ(cityIssues(city(R"(,"stations":{})")),
            std::vector<MapIssue>{error("city.json.stations", "isn't a list")});
  auto text = city();
  text.replace(text.find("4200"), 4, "\"4200\"");
  EXPECT_EQ(cityIssues(text), std::vector<MapIssue>{error("city.json.lap", "is missing or isn't a number")});
}

TEST(MapCityChecks, ListLimitsAreInclusive) {
  auto limits = MapLimits::standard;
  limits.cityBuildings = 3;
  limits.cityFeatures = 2;
  limits.cityTrees = 4;
  auto issuesWith = [&](const std::string& key, std::size_t count) {
    auto text = city();
    text.replace(text.find("\"" + key + "\":[]"), key.size() + 5, "\"" + key + "\":" + listOf(count));
    return MapValidation::cityIssues(asBytes(text), "c", limits);
  };
  EXPECT_TRUE(issuesWith("buildings", 3).empty());
  EXPECT_EQ(issuesWith("buildings", 4), std::vector<MapIssue>{error("c.buildings", "more than 3 buildings")});
  EXPECT_TRUE(issuesWith("greens", 2).empty());
  EXPECT_EQ(issuesWith("greens", 3), std::vector<MapIssue>{error("c.greens", "more than 2")});
  EXPECT_EQ(issuesWith("trees", 5), std::vector<MapIssue>{error("c.trees", "more than 4 trees")});
  auto stations = city(",\"stations\":" + listOf(3));
  EXPECT_EQ(MapValidation::cityIssues(asBytes(stations), "c", limits),
            std::vector<MapIssue>{error("c.stations", "more than 2")});
}

TEST(MapCityChecks, StandardBuildingLimit) {
  auto text = city();
  text.replace(text.find("\"buildings\":[]"), 14, "\"buildings\":" + listOf(60'001));
  EXPECT_EQ(cityIssues(text),
            std::vector<MapIssue>{error("city.json.buildings", "more than 60000 buildings")});
}

TEST(MapCityChecks, TextsWithLinksAndFilteredWords) {
  std::string buildings;
  for (int i = 0; i < 6; ++i)
    buildings += std::string(i ? "," : "") + R"({"name":"see www.hall)" + std::to_string(i) + R"(.com"})";
  auto text = city(R"(,"walls":[{"name":"Shit Wall"}],"parkland":{"www.example.com":"Mill Lane"})");
  text.replace(text.find("\"buildings\":[]"), 14, "\"buildings\":[" + buildings + "]");
  auto issues = cityIssues(text);
  ASSERT_EQ(issues.size(), 6u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(issues[i], error("city.json.buildings[" + std::to_string(i) + "].name",
                               "“see www.hall" + std::to_string(i) + ".com” has a link, address or handle"));
  EXPECT_EQ(issues[5], warning("city.json.walls[0].name",
                               "“Shit Wall” is on the word filter, so the app shows it without its name"));
}

// A city whose trees (and buildings) run past a mebibyte, so that they are
// read in runs side by side; `trees` and `buildings` are the lists' insides.
struct BigCity {
  std::vector<std::string> trees, buildings;

  BigCity() {
    for (int i = 0; i < 150'000; ++i)
      trees.push_back("[" + std::to_string(10'000 + i) + "," + std::to_string(99'999 - i) + "]");
    for (int i = 0; i < 60'000; ++i)  // names free of the word filter's look-alike digits
      buildings.push_back(R"({"name":"Mill Hall","outline":[[1,2],[3,4]]})");
  }

  static std::string joined(const std::vector<std::string>& elements) {
    std::string out;
    for (const auto& e : elements) out += (out.empty() ? "" : ",") + e;
    return out;
  }

  std::string text() const {
    auto text = city();
    text.replace(text.find("\"trees\":[]"), 10, "\"trees\":[" + joined(trees) + "]");
    text.replace(text.find("\"buildings\":[]"), 14, "\"buildings\":[" + joined(buildings) + "]");
    return text;
  }
};

// What a whole parse of the city says of it.
std::vector<MapIssue> wholeParseError(const std::string& text) {
  try {
    JSONValue::parse(text, JSONValue::ParseLimits{8, 8'000'000, 65'536});
  } catch (const JSONParseError& e) {
    return {error("city.json", "isn't valid JSON (" + e.description() + ")")};
  }
  return {};
}

TEST(MapCityChecks, LongListsGiveTheErrorsOfAWholeParse) {
  const BigCity valid;
  EXPECT_TRUE(cityIssues(valid.text()).empty());
  struct Case {
    const char* fault;
    std::function<void(BigCity&)> make;
  };
  const std::vector<Case> cases{
      {"a comma after the last tree", [](BigCity& c) { c.trees.back() += ","; }},
      {"two commas between trees", [](BigCity& c) { c.trees[70'000] += ","; }},
      {"a comma before the first tree", [](BigCity& c) { c.trees.front() = "," + c.trees.front(); }},
      {"a tree without its comma", [](BigCity& c) { c.trees[100'000] += " [1,2]"; }},
      {"a control character in a name", [](BigCity& c) { c.buildings[40'000].insert(12, "\x01"); }},
      {"a name that never ends", [](BigCity& c) { c.buildings.back() = R"({"name":"Hall)"; }},
      {"nested one deeper than the city allows", [](BigCity& c) { c.trees[90'000] = "[[[[[[[1]]]]]]]"; }},
      {"a key twice in one building", [](BigCity& c) { c.buildings[30'000] = R"({"name":"a","name":"b"})"; }},
      {"a number with a leading zero", [](BigCity& c) { c.trees[120'000] = "[01,2]"; }},
      {"a bracket closing a tree twice", [](BigCity& c) { c.trees[80'000] += "]"; }},
      {"an opening bracket left open", [](BigCity& c) { c.trees[80'000] = "[1,2"; }},
      {"a quote left open in a tree", [](BigCity& c) { c.trees[10'000] = "[\"1,2]"; }},
  };
  for (const auto& [fault, make] : cases) {
    BigCity city = valid;
    make(city);
    const auto text = city.text();
    const auto expected = wholeParseError(text);
    ASSERT_EQ(expected.size(), 1u) << fault;
    EXPECT_EQ(cityIssues(text), expected) << fault;
  }
  // Nested as deep as the city allows, and with spaces around the elements.
  BigCity deep = valid;
  deep.trees[90'000] = " [[[[[[1]]]]]] ";
  deep.buildings[5] = "\n" + deep.buildings[5] + "\t";
  EXPECT_TRUE(cityIssues(deep.text()).empty());
}

TEST(MapCityChecks, LongListsKeepTheirIndicesAndLimits) {
  BigCity links;
  for (int i : {10, 30'000, 45'000, 52'000, 58'000, 59'999})
    links.buildings[static_cast<std::size_t>(i)] = R"({"name":"www.hall)" + std::to_string(i) + R"(.com"})";
  links.trees[149'999] = R"(["Shit Tree"])";
  auto issues = cityIssues(links.text());
  std::vector<MapIssue> expected;
  for (int i : {10, 30'000, 45'000, 52'000, 58'000})
    expected.push_back(error("city.json.buildings[" + std::to_string(i) + "].name",
                             "“www.hall" + std::to_string(i) + ".com” has a link, address or handle"));
  expected.push_back(warning("city.json.trees[149999][0]",
                             "“Shit Tree” is on the word filter, so the app shows it without its name"));
  EXPECT_EQ(issues, expected);

  auto limits = MapLimits::standard;
  limits.cityTrees = 149'999;
  limits.cityBuildings = 60'000;
  EXPECT_EQ(MapValidation::cityIssues(asBytes(BigCity().text()), "c", limits),
            std::vector<MapIssue>{error("c.trees", "more than 149999 trees")});
}

}  // namespace
}  // namespace tavik
