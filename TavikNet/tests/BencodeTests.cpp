#include <gtest/gtest.h>

#include "TavikNet/Discovery/Bencode.h"

namespace tavik {
namespace {

std::optional<BValue> read(std::string_view text) {
  return Bencode::decode(asBytes(text));
}

TEST(Bencode, WritesKeysInByteOrder) {
  BValue value(BValue::Dict{{"b", std::int64_t{-3}},
                            {"a", BValue::List{BValue::text("xy"), std::int64_t{0}}},
                            {"\xC3\xA9", BValue::text("")},
                            {"ab", BValue::Dict{}}});
  EXPECT_EQ(asText(Bencode::encode(value)),
            "d1:al2:xyi0ee2:abde1:bi-3e2:\xC3\xA9"
            "0:e");
  EXPECT_EQ(Bencode::decode(Bencode::encode(value)), value);
}

TEST(Bencode, ReadsIntegersLeniently) {
  struct Case {
    std::string_view text;
    std::optional<std::int64_t> value;
  };
  for (const Case& c : std::vector<Case>{{"i0e", 0},
                                         {"i-0e", 0},
                                         {"i007e", 7},
                                         {"i-42e", -42},
                                         {"i9223372036854775808e", std::numeric_limits<std::int64_t>::min()},
                                         {"ie", std::nullopt},
                                         {"i-e", std::nullopt},
                                         {"i12", std::nullopt},
                                         {"i1xe", std::nullopt}}) {
    auto value = read(c.text);
    if (!c.value) {
      EXPECT_FALSE(value) << c.text;
      continue;
    }
    ASSERT_TRUE(value && value->integer()) << c.text;
    EXPECT_EQ(*value->integer(), *c.value) << c.text;
  }
}

TEST(Bencode, StringLengthsAreBoundedBeforeReading) {
  EXPECT_EQ(read("0:"), BValue(Bytes{}));
  EXPECT_FALSE(read("5:abc"));
  EXPECT_FALSE(read("3abc"));
  std::string longest = "1048575:" + std::string(1048575, 'x');
  ASSERT_TRUE(read(longest));
  EXPECT_EQ(read(longest)->bytes()->size(), 1048575u);
  // Refused on the length alone, although no string bytes follow.
  EXPECT_FALSE(read("1048576:"));
  EXPECT_FALSE(read("99999999999999999999999:"));
}

TEST(Bencode, NestsAtMostThirtyTwoLevels) {
  auto nested = [](int depth) { return std::string(depth, 'l') + std::string(depth, 'e'); };
  EXPECT_TRUE(read(nested(32)));
  EXPECT_FALSE(read(nested(33)));
  // Far deeper input fails without exhausting the stack.
  EXPECT_FALSE(read(nested(100000)));
}

TEST(Bencode, DictionariesAreLenient) {
  auto value = read("d1:bi1e1:ai2e1:bi3ee");
  ASSERT_TRUE(value);
  EXPECT_EQ(*(*value)["b"]->integer(), 3);  // a later duplicate wins
  EXPECT_EQ(*(*value)["a"]->integer(), 2);
  EXPECT_EQ((*value)["c"], nullptr);
  EXPECT_EQ(BValue(std::int64_t{1})["a"], nullptr);
  // Keys that are no UTF-8 are read with replacement characters.
  auto odd = read("d1:\xFFi1ee");
  ASSERT_TRUE(odd);
  EXPECT_NE((*odd)["\xEF\xBF\xBD"], nullptr);
  for (std::string_view bad : {"di1ei2ee", "d1:a", "d1:ae", "l", "x", "", "d1:ai1e"})
    EXPECT_FALSE(read(bad)) << bad;
  // Bytes after the first value are ignored.
  EXPECT_EQ(read("i5etrailing"), BValue(std::int64_t{5}));
}

}  // namespace
}  // namespace tavik
