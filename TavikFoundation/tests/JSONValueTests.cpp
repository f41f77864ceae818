#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

using namespace tavik;

namespace {
std::string canonical(const JSONValue& v) {
  return v.canonicalText();
}
std::string pretty(const JSONValue& v) {
  Bytes b = v.prettyData();
  return std::string(b.begin(), b.end());
}
JSONValue n(double x) {
  return JSONValue::number(x);
}
}  // namespace

TEST(JSONValue, CanonicalNumbers) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, "0"},
      {-0.0, "0"},
      {0.1, "0.1"},
      {1.5, "1.5"},
      {-2.5, "-2.5"},
      {3.0, "3"},
      {100, "100"},
      {1e15, "1000000000000000"},
      {1e20, "100000000000000000000"},
      {1e21, "1e+21"},
      {std::ldexp(1.0, 60), "1152921504606847000"},
      {0.000001, "0.000001"},
      {0.0000001, "1e-7"},
      {0.000012, "0.000012"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {1.0 / 3.0, "0.3333333333333333"},
      {-1e-7, "-1e-7"},
      {123456789012345680000.0, "123456789012345680000"},
      {1.5e300, "1.5e+300"},
      {999999999999999.9, "999999999999999.9"},
      {-9007199254740992.0, "-9007199254740992"},
  };
  for (const auto& [x, text] : cases) {
    EXPECT_EQ(JSONValue::canonicalNumber(x), text) << x;
    EXPECT_EQ(canonical(n(x)), text);
  }
  // 2^60: sixteen shortest digits and three zeros.
  EXPECT_EQ(JSONValue::canonicalNumber(std::ldexp(1.0, 60)).substr(16), "000");
}

TEST(JSONValue, RefusesNonFiniteNumbers) {
  EXPECT_THROW(n(std::numeric_limits<double>::infinity()), JSONValue::NonFiniteNumber);
  EXPECT_THROW(n(std::nan("")), JSONValue::NonFiniteNumber);
}

TEST(JSONValue, CanonicalWriting) {
  JSONValue v =
      JSONValue::object({{"b", n(1)}, {"a", JSONValue::array({JSONValue::boolean(true), JSONValue()})}});
  EXPECT_EQ(canonical(v), R"({"a":[true,null],"b":1})");
  EXPECT_EQ(canonical(JSONValue::array({n(1.0), n(100), n(-0.0)})), "[1,100,0]");
  EXPECT_EQ(canonical(JSONValue::string("\t\n\"\\/\x01\xC3\xA9\x7F\x1F\b\f\r")),
            "\"\\t\\n\\\"\\\\/\\u0001\xC3\xA9\x7F\\u001f\\b\\f\\r\"");
}

TEST(JSONValue, KeyOrderIsUTF16) {
  JSONValue v = JSONValue::object({{"\xEF\xBC\x81", n(1)},      // U+FF01
                                   {"\xF0\x9F\x98\x80", n(2)},  // U+1F600
                                   {"ab", n(3)},
                                   {"a", n(4)},
                                   {"B", n(5)}});
  EXPECT_EQ(canonical(v), "{\"B\":5,\"a\":4,\"ab\":3,\"\xF0\x9F\x98\x80\":2,\"\xEF\xBC\x81\":1}");
}

TEST(JSONValue, CanonicalRoundTrip) {
  const char* docs[] = {
      R"({"z":[1,2.5,-3e-9,{"y":"\u00e9\ud83d\ude00"}],"a":{"\uff01":null,"\ud83d\ude00":true}})",
      R"([0.1,1e21,123456.789,[],{},""])",
      R"("\u0001\n")",
  };
  for (const char* doc : docs) {
    JSONValue v = JSONValue::parse(doc);
    Bytes once = v.canonicalData();
    EXPECT_EQ(JSONValue::parse(ByteView(once)).canonicalData(), once) << doc;
  }
}

TEST(JSONValue, PrettyWriting) {
  JSONValue v = JSONValue::object({{"a", JSONValue::array({n(1), n(2)})},
                                   {"b", JSONValue::object({{"c", JSONValue::string("x")}})},
                                   {"d", JSONValue::array({})}});
  EXPECT_EQ(pretty(v), "{\n  \"a\": [1,2],\n  \"b\": {\n    \"c\": \"x\"\n  },\n  \"d\": []\n}\n");
  EXPECT_EQ(pretty(JSONValue::array({n(1), n(2), n(3), n(4)})), "[1,2,3,4]\n");
  EXPECT_EQ(pretty(JSONValue::array({n(1), n(2), n(3), n(4), n(5)})), "[\n  1,\n  2,\n  3,\n  4,\n  5\n]\n");
  EXPECT_EQ(pretty(JSONValue::array({n(1), n(2), JSONValue::string("s")})), "[\n  1,\n  2,\n  \"s\"\n]\n");
  EXPECT_EQ(pretty(JSONValue::object(JSONObject())), "{}\n");
  EXPECT_EQ(pretty(n(3)), "3\n");
}

TEST(JSONValue, KindNames) {
  EXPECT_EQ(JSONValue::array({}).kindName(), "a list [ \u2026 ]");
  EXPECT_EQ(JSONValue::object(JSONObject()).kindName(), "an object { \u2026 }");
  EXPECT_EQ(JSONValue::boolean(false).kindName(), "true or false");
  EXPECT_EQ(n(1).kindName(), "a number");
  EXPECT_EQ(JSONValue::string("").kindName(), "a string");
  EXPECT_EQ(JSONValue().kindName(), "null");
}

TEST(JSONValue, EqualityAndHashing) {
  JSONValue a = JSONValue::object({{"x", n(1)}, {"y", JSONValue::string("\xC3\xA9")}});
  JSONValue b = JSONValue::object({{"y", JSONValue::string("e\xCC\x81")}, {"x", n(1)}});
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_EQ(n(0), n(-0.0));
  EXPECT_EQ(n(0).hash(), n(-0.0).hash());
  EXPECT_FALSE(n(1) == JSONValue::string("1"));
  EXPECT_FALSE(JSONValue::array({n(1)}) == JSONValue::array({n(1), n(2)}));
  // Keys equal under canonical equivalence are one key.
  JSONValue k1 = JSONValue::object({{"\xC3\xA9", n(1)}});
  JSONValue k2 = JSONValue::object({{"e\xCC\x81", n(1)}});
  EXPECT_EQ(k1, k2);
  EXPECT_EQ(k1.hash(), k2.hash());
  EXPECT_NE(k1.asObject()->find("e\xCC\x81"), nullptr);
}

TEST(JSONValue, MovedFromValueIsNull) {
  JSONValue a = JSONValue::array({n(1)});
  JSONValue b = std::move(a);
  EXPECT_TRUE(a.isNull());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(b.asArray()->size(), 1u);
}

// A value parsed with a high depth limit is written, compared and hashed
// without the machine stack growing with its depth.
TEST(JSONValue, DeepValuesNeverExhaustTheStack) {
  const int depth = 200000;
  std::string lists = std::string(depth, '[') + "1" + std::string(depth, ']');
  std::string objects;
  for (int i = 0; i < depth; ++i) objects += "{\"k\":";
  objects += "[true,\"é\"]" + std::string(depth, '}');
  JSONValue::ParseLimits generous{depth + 1, 10'000'000, 100};
  for (const std::string& text : {lists, objects}) {
    JSONValue a = JSONValue::parse(text, generous), b = JSONValue::parse(text, generous);
    EXPECT_EQ(a.canonicalText(), text);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hash(), b.hash());
  }
  JSONValue a = JSONValue::parse(lists, generous);
  JSONValue c = JSONValue::parse(std::string(depth, '[') + "2" + std::string(depth, ']'), generous);
  EXPECT_FALSE(a == c);
  EXPECT_NE(a.hash(), c.hash());
  // Pretty text grows with the square of the depth (two spaces a level on
  // every line), so it is written from a shallower value on the same walk.
  const int shallower = 3000;
  JSONValue pretty = JSONValue::parse(std::string(shallower, '[') + "1" + std::string(shallower, ']'),
                                      JSONValue::ParseLimits{shallower, 10'000'000, 100});
  Bytes prettyBytes = pretty.prettyData();
  EXPECT_EQ(prettyBytes.size(), 2u * shallower * shallower + 2);
  EXPECT_EQ(JSONValue::parse(ByteView(prettyBytes), JSONValue::ParseLimits{shallower, 10'000'000, 100}),
            pretty);
}

// The walks that replaced recursion keep every result: nested values of
// every kind write, compare and hash as a recursive walk over them would.
TEST(JSONValue, NestedValuesWriteCompareAndHashAsBefore) {
  JSONValue v = JSONValue::parse(
      R"({"b":[1,[2,{"z":[],"a":{}}],[0.5,1,2,3]],"a":{"y":[true,false,null],"x":"q\"\n"},"é":[{"k":[1,2]}]})");
  EXPECT_EQ(
      v.canonicalText(),
      R"({"a":{"x":"q\"\n","y":[true,false,null]},"b":[1,[2,{"a":{},"z":[]}],[0.5,1,2,3]],"é":[{"k":[1,2]}]})");
  Bytes prettyBytes = v.prettyData();
  EXPECT_EQ(
      std::string(prettyBytes.begin(), prettyBytes.end()),
      "{\n  \"a\": {\n    \"x\": \"q\\\"\\n\",\n    \"y\": [\n      true,\n      false,\n      null\n    ]\n "
      " },\n"
      "  \"b\": [\n    1,\n    [\n      2,\n      {\n        \"a\": {},\n        \"z\": []\n      }\n    ],\n"
      "    [0.5,1,2,3]\n  ],\n  \"é\": [\n    {\n      \"k\": [1,2]\n    }\n  ]\n}\n");
  JSONValue same = JSONValue::parse(ByteView(prettyBytes));
  EXPECT_TRUE(v == same);
  EXPECT_EQ(v.hash(), same.hash());
  JSONValue other = JSONValue::parse(
      R"({"b":[1,[2,{"z":[],"a":{}}],[0.5,1,2,4]],"a":{"y":[true,false,null],"x":"q\"\n"},"é":[{"k":[1,2]}]})");
  EXPECT_FALSE(v == other);
  EXPECT_NE(v.hash(), other.hash());
}

// Numbers with few decimals take a shorter road to their text; it must give
// what the shortest round-trip digits give: the same significant digits,
// read back to the same double.
TEST(JSONValue, CanonicalNumbersWithFewDecimalsAreTheShortestDigits) {
  std::mt19937_64 random(3);
  std::uniform_int_distribution<std::int64_t> mantissa(-2'000'000'000'000, 2'000'000'000'000);
  std::uniform_int_distribution<int> decimals(1, 8);
  std::uniform_real_distribution<double> anywhere(-2e9, 2e9);
  auto significant = [](std::string text) {
    std::string digits;
    for (char c : text.substr(0, text.find('e')))
      if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return digits;
  };
  for (int i = 0; i < 200000; ++i) {
    double x =
        i % 2 ? anywhere(random) : static_cast<double>(mantissa(random)) / std::pow(10, decimals(random));
    std::string text = JSONValue::canonicalNumber(x);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(back, x) << text;
    char shortest[64];
    char* end = std::to_chars(shortest, shortest + 64, x, std::chars_format::scientific).ptr;
    ASSERT_EQ(significant(text), significant(std::string(shortest, end))) << text;
  }
  for (auto [x, text] : std::vector<std::pair<double, std::string>>{{0.000001, "0.000001"},
                                                                    {1234.56, "1234.56"},
                                                                    {-0.5, "-0.5"},
                                                                    {1073741823.75, "1073741823.75"},
                                                                    {0.1 + 0.2, "0.30000000000000004"},
                                                                    {123.000001, "123.000001"}})
    EXPECT_EQ(JSONValue::canonicalNumber(x), text);
}

namespace tavik {
namespace {

TEST(JSONExactIntegers, SixtyFourBitLiteralsStayExact) {
  struct Case {
    const char* text;
    std::optional<std::uint64_t> u;
    std::optional<std::int64_t> s;
  };
  const Case cases[] = {
      {"18446744073709551615", 18446744073709551615ULL, std::nullopt},
      {"9007199254740993", 9007199254740993ULL, 9007199254740993LL},
      {"-9223372036854775808", std::nullopt, std::numeric_limits<std::int64_t>::min()},
      {"42", 42, 42},
      {"-3", std::nullopt, -3},
      {"2.5", std::nullopt, std::nullopt},
      {"1e3", 1000, 1000},
      {"18446744073709551616", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const JSONValue v = JSONValue::parse(c.text);
    EXPECT_EQ(v.kind(), JSONValue::Kind::number) << c.text;
    EXPECT_EQ(v.asUnsigned64(), c.u) << c.text;
    EXPECT_EQ(v.asSigned64(), c.s) << c.text;
  }
  // Written back in plain digits; today's numbers keep their form.
  for (const char* text : {"18446744073709551615", "9007199254740993", "-9223372036854775808", "[1,2.5,1e+21,-0]"})
    EXPECT_EQ(JSONValue::parse(text).canonicalText(), std::string(text) == "[1,2.5,1e+21,-0]" ? "[1,2.5,1e+21,0]" : text);
  EXPECT_EQ(JSONValue::unsignedInteger(7).canonicalText(), JSONValue::number(7).canonicalText());
}

TEST(JSONExactIntegers, EqualityReadersAndSlashes) {
  EXPECT_NE(JSONValue::parse("9007199254740993"), JSONValue::parse("9007199254740992"));
  EXPECT_EQ(JSONValue::parse("9007199254740992"), JSONValue::number(9007199254740992.0));
  EXPECT_EQ(JSONValue::parse("[5]"), JSONValue::array({JSONValue::unsignedInteger(5)}));
  EXPECT_EQ(JSONValue::parse("[5]").hash(), JSONValue::array({JSONValue::unsignedInteger(5)}).hash());
  EXPECT_EQ(JSONValue::unsigned64(JSONValue::parse("18446744073709551615"), "n"), 18446744073709551615ULL);
  EXPECT_THROW(JSONValue::unsigned64(JSONValue::parse("-1"), "n"), MapDecodeError);
  EXPECT_THROW(JSONValue::signed64(JSONValue::parse("9223372036854775808"), "n"), MapDecodeError);
  EXPECT_THROW(JSONValue::integer(JSONValue::parse("9007199254740993"), "n"), MapDecodeError);
  const JSONValue text = JSONValue::object({{"app", JSONValue::string("tavik/1.1")}});
  const Bytes escaped = text.canonicalDataEscapingSlashes();
  EXPECT_EQ(std::string(escaped.begin(), escaped.end()), R"({"app":"tavik\/1.1"})");
  EXPECT_EQ(text.canonicalText(), R"({"app":"tavik/1.1"})");
}

}  // namespace
}  // namespace tavik
