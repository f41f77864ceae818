#include <gtest/gtest.h>

#include "TavikFoundation/Text/DigitGrouping.h"

namespace tavik {
namespace {

TEST(DigitGrouping, EnglishByDefaultAndFollowsTheChosenLocale) {
  ASSERT_EQ(DigitGrouping::locale(), "en");
  EXPECT_EQ(DigitGrouping::format(67108864), "67,108,864");
  EXPECT_EQ(DigitGrouping::format(999), "999");
  EXPECT_EQ(DigitGrouping::format(0), "0");
  DigitGrouping::setLocale("de");
  EXPECT_EQ(DigitGrouping::format(4194305), "4.194.305");
  DigitGrouping::setLocale(DigitGrouping::defaultLocale);
  EXPECT_EQ(DigitGrouping::format(4194305), "4,194,305");
}

}  // namespace
}  // namespace tavik
