#include "TavikFoundation/Text/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "TavikFoundation/Text/UTF8Lossy.h"

namespace tavik {
namespace {

TEST(NumberText, ReadsDecimalWordsAsFloats) {
  struct Case {
    const char* word;
    float value;
  };
  for (Case c : {Case{"1", 1},
                 {"+1.5", 1.5f},
                 {"-2.25", -2.25f},
                 {"1e3", 1000},
                 {"1E+3", 1000},
                 {"2.5e-1", 0.25f},
                 {".5", 0.5f},
                 {"-.5", -0.5f},
                 {"7.", 7},
                 {"0003", 3},
                 {"3.4028235e38", 3.4028235e38f},
                 {"1e-50", 0},
                 {"-1e-60", -0.0f}}) {
    auto value = parseFloat32(c.word);
    ASSERT_TRUE(value) << c.word;
    EXPECT_EQ(*value, c.value) << c.word;
    EXPECT_EQ(std::signbit(*value), std::signbit(c.value)) << c.word;
  }
}

TEST(NumberText, RefusesWhatIsNotAFiniteDecimal) {
  for (const char* word :
       {"",      "+",   "-",   ".",     "e5",    "1e",       "1e+",  "+-1",  "-+1",   "++1",
        "--1",   "1,5", "nan", "inf",   "-inf",  "infinity", "0x10", "1e39", "-1e39", "3.4028236e38",
        "1e999", " 1",  "1 ",  "1.2.3", "1e5e5", "١"}) {
    EXPECT_FALSE(parseFloat32(word)) << word;
  }
}

// The quick exact path must round every decimal as from_chars does.
TEST(NumberText, RoundsLikeTheStandardLibrary) {
  std::uint64_t state = 12345;
  auto next = [&state](std::uint64_t range) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state >> 17) % range;
  };
  for (int i = 0; i < 200'000; ++i) {
    std::string word = next(2) ? "-" : "";
    std::uint64_t digits = 1 + next(17);
    std::uint64_t point = next(digits + 1);
    for (std::uint64_t d = 0; d < digits; ++d) {
      if (d == point && d > 0) word += '.';
      word += static_cast<char>('0' + next(10));
    }
    if (next(3) == 0) word += "e" + std::to_string(static_cast<int>(next(60)) - 30);
    float expected = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), expected);
    ASSERT_EQ(end, word.data() + word.size()) << word;
    if (ec != std::errc()) continue;
    auto value = parseFloat32(word);
    ASSERT_TRUE(value) << word;
    ASSERT_EQ(*value, expected) << word;
  }
}

TEST(NumberText, ReadsWholeNumbers) {
  EXPECT_EQ(parseInteger("+5"), 5);
  EXPECT_EQ(parseInteger("005"), 5);
  EXPECT_EQ(parseInteger("-12"), -12);
  EXPECT_EQ(parseInteger("9999999999"), 9'999'999'999LL);
  EXPECT_EQ(parseInteger("-0"), 0);
  for (const char* word : {"", "+", "-", "1.0", "1e3", "12a", " 1", "1234567890123456789"})
    EXPECT_FALSE(parseInteger(word)) << word;
}

TEST(NumberText, PrintsTheShortestFloatTextWithAPointOnWholeValues) {
  struct Case {
    float value;
    const char* text;
  };
  for (Case c : {Case{2, "2.0"},
                 {1.5f, "1.5"},
                 {100001, "100001.0"},
                 {1e-5f, "1e-05"},
                 {0.0001f, "0.0001"},
                 {-0.25f, "-0.25"},
                 {0.1f, "0.1"},
                 {123456792, "123456790.0"},
                 {1e16f, "1e+16"},
                 {1.002f, "1.002"},
                 {0, "0.0"},
                 {-0.0f, "-0.0"},
                 {3.4028235e38f, "3.4028235e+38"},
                 {1e-45f, "1e-45"}}) {
    EXPECT_EQ(shortestText(c.value), c.text) << c.text;
    EXPECT_EQ(parseFloat32(shortestText(c.value)), c.value) << c.text;
  }
  EXPECT_EQ(shortestText(std::numeric_limits<float>::quiet_NaN()), "nan");
  EXPECT_EQ(shortestText(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(NumberText, ReadsEveryShortestTextBackToTheSameFloat) {
  std::uint32_t state = 2463534242u;
  for (int i = 0; i < 200'000; ++i) {
    state ^= state << 13, state ^= state >> 17, state ^= state << 5;
    float value;
    std::memcpy(&value, &state, sizeof value);
    if (!std::isfinite(value)) continue;
    std::string text = shortestText(value);
    auto back = parseFloat32(text);
    ASSERT_TRUE(back) << text;
    ASSERT_EQ(std::memcmp(&*back, &value, sizeof value), 0) << text;
  }
}

TEST(NumberText, PrintsFixedDecimalsRoundedHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  for (Case c : {Case{1.5, 4, "1.5"},
                 {2, 4, "2"},
                 {0.001, 5, "0.001"},
                 {-0.25, 5, "-0.25"},
                 {0.00004, 4, "0"},
                 {2.5, 0, "3"},
                 {-2.5, 0, "-3"},
                 {-0.0004, 3, "0"},
                 {1.23456, 3, "1.235"},
                 {100000, 13, "0"},
                 {99999, 12, "99999"},
                 {0.05, 2, "0.05"},
                 {1e300, 2, "0"},
                 {std::numeric_limits<double>::quiet_NaN(), 2, "0"},
                 {1.25, 25, "0"},
                 {1.75, -3, "2"}}) {
    EXPECT_EQ(fixedText(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
  }
}

TEST(UTF8Lossy, ReplacesEachIllFormedSequence) {
  EXPECT_EQ(lossyUTF8("café"), "café");
  EXPECT_EQ(lossyUTF8("a\xff"
                      "b"),
            "a\uFFFD"
            "b");
  // A cut-off sequence is one replacement; an overlong lead and a surrogate are replaced byte by byte.
  EXPECT_EQ(lossyUTF8("\xE2\x82"), "\uFFFD");
  EXPECT_EQ(lossyUTF8("\xC0\xAF"), "\uFFFD\uFFFD");
  EXPECT_EQ(lossyUTF8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");
  EXPECT_EQ(lossyUTF8("\xF0\x9F\x9A\xB2"), "\xF0\x9F\x9A\xB2");
}

}  // namespace
}  // namespace tavik
