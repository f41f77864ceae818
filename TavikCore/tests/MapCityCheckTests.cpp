#include <gtest/gtest.h>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/tests/MapCheckSupport.h"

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

}  // namespace
}  // namespace tavik
