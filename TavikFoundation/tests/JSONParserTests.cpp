#include <gtest/gtest.h>

#include <cmath>

#include "TavikFoundation/JSON/JSONValue.h"

using namespace tavik;

namespace {

struct ParseFailure {
  std::string input;
  std::int64_t line;
  std::int64_t column;
  std::string message;
  JSONValue::ParseLimits limits{};
};

JSONValue::ParseLimits limits(std::int64_t depth, std::int64_t values, std::int64_t stringBytes) {
  return {depth, values, stringBytes};
}

}  // namespace

TEST(JSONParser, RefusesWithPositionAndMessage) {
  const JSONValue::ParseLimits standard{};
  const std::vector<ParseFailure> cases = {
      {"", 1, 1, "the JSON ends too soon"},
      {"  \n ", 2, 2, "the JSON ends too soon"},
      {"\xEF\xBB\xBF{}", 1, 1, "the file starts with a byte order mark; save it as UTF-8 without one"},
      {"{} x", 1, 4, "unexpected text after the end of the JSON"},
      {"truex", 1, 5, "unexpected text after the end of the JSON"},
      {R"({"a":1,"a":2})", 1, 11, "the key \"a\" appears twice in one object"},
      {"[1,]", 1, 4, "unexpected character ']'"},
      {R"({"a":1,})", 1, 8, "expected a key in double quotes"},
      {R"({"a" 1})", 1, 6, "expected ':' after the key \"a\""},
      {R"({"a":1)", 1, 7, "the JSON ends inside an object"},
      {R"({"a":1 2})", 1, 8, "expected ',' or '}' in an object"},
      {"[1", 1, 3, "the JSON ends inside a list"},
      {"[1 2]", 1, 4, "expected ',' or ']' in a list"},
      {"01", 1, 2, "a number with a leading zero"},
      {"-", 1, 2, "a number needs a digit"},
      {"-a", 1, 2, "a number needs a digit"},
      {"1.", 1, 3, "a number needs digits after the decimal point"},
      {"1e", 1, 3, "a number needs digits in its exponent"},
      {"1e+", 1, 4, "a number needs digits in its exponent"},
      {"+1", 1, 1, "unexpected character '+'"},
      {".5", 1, 1, "unexpected character '.'"},
      {"NaN", 1, 1, "unexpected character 'N'"},
      {"1e309", 1, 6, "a number too big to hold"},
      {"-1e309", 1, 7, "a number too big to hold"},
      {"tru", 1, 1, "expected true"},
      {"[nul]", 1, 2, "expected null"},
      {"\"abc", 1, 5, "a string that never ends"},
      {"\"a\\", 1, 4, "a string that never ends"},
      {"\"a\nb\"", 1, 3, "a control character (such as a line break) inside a string; write it as an escape"},
      {"\"\\x\"", 1, 4, "an unknown escape '\\x' in a string"},
      {"\"\\u00\"", 1, 4, "a \\u escape needs four hex digits"},
      {"\"\\u00", 1, 4, "a \\u escape needs four hex digits"},
      {"\"\\u0g00\"", 1, 5, "a \\u escape needs four hex digits"},
      {"\"\\ud83d\"", 1, 8, "a lone surrogate in a \\u escape"},
      {"\"\\ude00\"", 1, 8, "a lone surrogate in a \\u escape"},
      {"\"\\ud83d\\u0041\"", 1, 14, "a lone surrogate in a \\u escape"},
      {"\"\xC3\"", 1, 3, "a string that isn't valid UTF-8"},
      {"\"\xC0\xAF\"", 1, 3, "a string that isn't valid UTF-8"},
      {"\"\xED\xA0\x80\"", 1, 3, "a string that isn't valid UTF-8"},
      {"\"\xF4\x90\x80\x80\"", 1, 3, "a string that isn't valid UTF-8"},
      {"\xE9", 1, 1, "unexpected character '\xC3\xA9'"},
      {"\"\xC3\xA9\" x", 1, 5, "unexpected text after the end of the JSON"},
      {"[\n  1,\n  @]", 3, 3, "unexpected character '@'"},
      {"[[]]", 1, 2, "nested more than 1 deep", limits(1, 100, 100)},
      {"{}", 1, 1, "nested more than 0 deep", limits(0, 100, 100)},
      {"[1,2]", 1, 4, "too many values (more than 2)", limits(48, 2, 100)},
      {"\"abcd\"", 1, 6, "a string longer than 3 bytes", limits(48, 100, 3)},
      {R"({"abcd":1})", 1, 7, "a string longer than 3 bytes", limits(48, 100, 3)},
      {"\"ab\\u00e9\"", 1, 10, "a string longer than 3 bytes", limits(48, 100, 3)},
  };
  (void)standard;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    try {
      JSONValue::parse(c.input, c.limits);
      ADD_FAILURE() << "parsed";
    } catch (const JSONParseError& e) {
      EXPECT_EQ(e.message, c.message);
      EXPECT_EQ(e.line, c.line);
      EXPECT_EQ(e.column, c.column);
      EXPECT_EQ(e.description(), "line " + std::to_string(c.line) + ", column " + std::to_string(c.column) + ": " +
                                     c.message);
    }
  }
}

TEST(JSONParser, ReadsScalarsAndContainers) {
  EXPECT_EQ(JSONValue::parse(" 5 "), JSONValue::number(5));
  EXPECT_TRUE(JSONValue::parse("null").isNull());
  EXPECT_EQ(JSONValue::parse("true"), JSONValue::boolean(true));
  JSONValue doc = JSONValue::parse(R"( { "a" : [1, "x", false, null, {}], "b": {"c": -2.5e1} } )");
  ASSERT_TRUE(doc.asObject());
  const JSONArray& a = *doc.asObject()->find("a")->asArray();
  ASSERT_EQ(a.size(), 5u);
  EXPECT_EQ(*a[1].asString(), "x");
  EXPECT_EQ(*doc.asObject()->find("b")->asObject()->find("c")->asNumber(), -25);
}

TEST(JSONParser, Numbers) {
  std::string digits64 = "1." + std::string(62, '1');
  EXPECT_NO_THROW(JSONValue::parse(digits64));
  EXPECT_THROW(JSONValue::parse(digits64 + "1"), JSONParseError);
  try {
    JSONValue::parse(digits64 + "1");
  } catch (const JSONParseError& e) {
    EXPECT_EQ(e.message, "a number written with more than 64 characters");
    EXPECT_EQ(e.column, 66);
  }
  EXPECT_EQ(*JSONValue::parse("1e-400").asNumber(), 0);
  EXPECT_TRUE(std::signbit(*JSONValue::parse("-1e-400").asNumber()));
  EXPECT_TRUE(std::signbit(*JSONValue::parse("-0").asNumber()));
  EXPECT_EQ(*JSONValue::parse("5e-324").asNumber(), 4.9406564584124654e-324);
  EXPECT_EQ(*JSONValue::parse("1.7976931348623157e308").asNumber(), 1.7976931348623157e308);
  EXPECT_EQ(*JSONValue::parse("0.1").asNumber(), 0.1);
  EXPECT_EQ(*JSONValue::parse("1E2").asNumber(), 100);
}

TEST(JSONParser, Strings) {
  EXPECT_EQ(*JSONValue::parse(R"("\u00e9")").asString(), "\xC3\xA9");
  EXPECT_EQ(*JSONValue::parse(R"("\ud83d\ude00")").asString(), "\xF0\x9F\x98\x80");
  EXPECT_EQ(*JSONValue::parse(R"("a\"\\\/\b\f\n\r\t")").asString(), "a\"\\/\b\f\n\r\t");
  EXPECT_EQ(*JSONValue::parse(R"("\u0000")").asString(), std::string(1, '\0'));
  EXPECT_EQ(*JSONValue::parse("\"\x7F\"").asString(), "\x7F");
  // Two-byte letter counts as two bytes toward the limit, four-byte as four.
  EXPECT_NO_THROW(JSONValue::parse(R"("\u00e9")", limits(48, 10, 2)));
  EXPECT_NO_THROW(JSONValue::parse(R"("\ud83d\ude00")", limits(48, 10, 4)));
  EXPECT_THROW(JSONValue::parse(R"("\ud83d\ude00")", limits(48, 10, 3)), JSONParseError);
  EXPECT_NO_THROW(JSONValue::parse("\"abc\"", limits(48, 10, 3)));
}

TEST(JSONParser, DuplicateKeysUnderCanonicalEquivalence) {
  // "é" precomposed and "e" + combining acute accent are one key.
  try {
    JSONValue::parse("{\"\xC3\xA9\":1,\"e\xCC\x81\":2}");
    ADD_FAILURE();
  } catch (const JSONParseError& e) {
    EXPECT_EQ(e.message, "the key \"e\xCC\x81\" appears twice in one object");
  }
  // A large object takes the hashed path of the duplicate check.
  std::string big = "{";
  for (int i = 0; i < 100; ++i) big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  EXPECT_NO_THROW(JSONValue::parse(big + "\"last\":0}"));
  EXPECT_THROW(JSONValue::parse(big + "\"k42\":0}"), JSONParseError);
}

TEST(JSONParser, DeepNestingNeverExhaustsTheStack) {
  const int depth = 200000;
  std::string deep = std::string(depth, '[') + std::string(depth, ']');
  JSONValue::ParseLimits generous{depth, 10'000'000, 100};
  JSONValue v = JSONValue::parse(deep, generous);
  EXPECT_EQ(v.kind(), JSONValue::Kind::array);
  try {
    JSONValue::parse(deep + "x", generous);
    ADD_FAILURE();
  } catch (const JSONParseError& e) {
    EXPECT_EQ(e.message, "unexpected text after the end of the JSON");
  }
  EXPECT_THROW(JSONValue::parse(std::string(depth, '['), generous), JSONParseError);
}
