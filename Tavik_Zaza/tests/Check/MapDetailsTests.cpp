#include "Tavik_Zaza/Check/MapDetails.h"

#include <gtest/gtest.h>

#include "CheckFixtures.h"

namespace tavik {
namespace {

using checktest::files;
using Field = MapDetails::Field;

JSONValue tree(const std::string& json) {
  return JSONValue::parse(json);
}

TEST(MapDetails, ReadingEachField) {
  auto map = tree(R"({"name":"Coast Loop","blurb":7,"author":{"name":"Anna","key":"ab"},"version":2.9,)"
                  R"("license":"CC0-1.0"})");
  EXPECT_EQ(MapDetails::read(Field::name, map), "Coast Loop");
  EXPECT_EQ(MapDetails::read(Field::blurb, map), "");
  EXPECT_EQ(MapDetails::read(Field::author, map), "Anna");
  EXPECT_EQ(MapDetails::read(Field::version, map), "2");
  EXPECT_EQ(MapDetails::read(Field::license, map), "CC0-1.0");
  EXPECT_EQ(MapDetails::read(Field::credits, map), "");
  EXPECT_EQ(MapDetails::read(Field::author, tree(R"({"author":"Anna"})")), "");
  EXPECT_EQ(MapDetails::read(Field::name, tree(R"(["Coast Loop"])")), "");
}

// A version that no 64-bit whole number can hold reads as no number, never
// through a cast that is out of range.
TEST(MapDetails, VersionNumbersAsText) {
  const std::pair<const char*, const char*> cases[] = {
      {"2.9", "2"},
      {"-2.5", "-2"},
      {"0", "0"},
      {"\"3\"", ""},
      {"null", ""},
      {"9007199254740993", "9007199254740992"},
      {"9.2e18", "9200000000000000000"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"9223372036854775808", ""},
      {"1e300", ""},
      {"-1e300", ""},
  };
  for (auto [json, text] : cases)
    EXPECT_EQ(MapDetails::read(Field::version, tree(std::string(R"({"version":)") + json + "}")), text)
        << json;
}

TEST(MapDetails, Complaints) {
  struct Case {
    Field field;
    std::string text;
    std::optional<std::string> problem;
  };
  const Case cases[] = {
      {Field::version, "0", "Starts at 1"},
      {Field::version, "-3", "Starts at 1"},
      {Field::version, "1.5", "A whole number, 1 or more"},
      {Field::version, "", "A whole number, 1 or more"},
      {Field::version, " 5", "A whole number, 1 or more"},
      {Field::version, "+-5", "A whole number, 1 or more"},
      {Field::version, "99999999999999999999", "A whole number, 1 or more"},
      {Field::version, "12", std::nullopt},
      {Field::version, "+5", std::nullopt},
      {Field::author, "", "Can't be empty"},
      {Field::author, "   ", std::nullopt},
      {Field::author, "A", "At least 2 characters."},
      {Field::author, "Tavik", "That name is kept for Tavik's own maps."},
      {Field::author, "Anna", std::nullopt},
      {Field::license, "", std::nullopt},
      {Field::credits, "", std::nullopt},
      {Field::credits, "Maps  by Anna", "Has extra spaces (at the ends, or two in a row)"},
      {Field::name, "", "At least 2 characters"},
      {Field::name, "Coast Loop", std::nullopt},
      {Field::blurb, "See www.example.com", "No links, addresses or handles"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MapDetails::problem(c.field, c.text), c.problem)
        << MapDetails::rawValue(c.field) << " \"" << c.text << "\"";
}

TEST(MapDetails, SettingAField) {
  auto map =
      tree(R"({"name":"Coast Loop","license":"CC0-1.0","author":{"name":"Anna","key":"ab"},"version":2})");
  auto version = [&](const std::string& text) {
    return *MapDetails::setting(Field::version, text, map).asObject()->find("version")->asNumber();
  };
  EXPECT_EQ(version("+5"), 5);
  EXPECT_EQ(version("007"), 7);
  EXPECT_EQ(version("-3"), -3);
  for (auto text : {"x", " 5", "", "1.5", "99999999999999999999"}) EXPECT_EQ(version(text), 1) << text;

  EXPECT_EQ(MapDetails::setting(Field::license, "", map),
            tree(R"({"name":"Coast Loop","author":{"name":"Anna","key":"ab"},"version":2})"));
  EXPECT_EQ(MapDetails::setting(Field::name, "", map),
            tree(R"({"name":"","license":"CC0-1.0","author":{"name":"Anna","key":"ab"},"version":2})"));
  EXPECT_EQ(
      MapDetails::setting(Field::author, "Bo", map),
      tree(R"({"name":"Coast Loop","license":"CC0-1.0","author":{"name":"Bo","key":"ab"},"version":2})"));
  EXPECT_EQ(MapDetails::setting(Field::author, "Bo", tree(R"({"author":"Anna"})")),
            tree(R"({"author":{"name":"Bo"}})"));
  EXPECT_EQ(MapDetails::setting(Field::credits, "Maps by Anna", tree("{}")),
            tree(R"({"credits":"Maps by Anna"})"));
  EXPECT_EQ(MapDetails::setting(Field::name, "x", tree("[1]")), tree("[1]"));
}

TEST(MapDetails, ChangesAreNewMapJSONOrNothing) {
  auto map = files({{"map.json", R"({"name":"Coast Loop","version":3})"}});
  auto bytes = MapDetails::changed(Field::name, "Hill Loop", map);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(JSONValue::parse(*bytes), tree(R"({"name":"Hill Loop","version":3})"));
  EXPECT_EQ(*bytes, tree(R"({"name":"Hill Loop","version":3})").prettyData());
  EXPECT_EQ(MapDetails::changed(Field::name, "Coast Loop", map), std::nullopt);
  EXPECT_EQ(MapDetails::changed(Field::version, "3", map), std::nullopt);
  EXPECT_EQ(MapDetails::changed(Field::license, "", map), std::nullopt);
  EXPECT_EQ(MapDetails::changed(Field::name, "Hill Loop", {}), std::nullopt);
  EXPECT_EQ(MapDetails::changed(Field::name, "Hill Loop", files({{"map.json", "{\"name\":"}})), std::nullopt);
}

TEST(MapDetails, FieldsAndLicences) {
  for (auto field : MapDetails::fields)
    EXPECT_EQ(MapDetails::fieldFromRaw(MapDetails::rawValue(field)), field);
  EXPECT_EQ(MapDetails::rawValue(Field::license), "license");
  EXPECT_EQ(MapDetails::fieldFromRaw("licence"), std::nullopt);
  ASSERT_EQ(MapDetails::licences.size(), 4u);
  EXPECT_EQ(MapDetails::licences[3].id, "ODbL-1.0");
  EXPECT_EQ(MapDetails::licences[0].title, "Creative Commons Attribution 4.0");
}

}  // namespace
}  // namespace tavik
