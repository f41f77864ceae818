#include <gtest/gtest.h>

#include "TavikFoundation/Text/Transliteration.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {
namespace {

TEST(Transliteration, BringsOtherScriptsToLatinAndTakesMarksOff) {
  auto greek = unicode::toLatin("Αθήνα");
  ASSERT_TRUE(greek.has_value());
  EXPECT_EQ(unicode::withoutMarks(*greek), "Athena");
  EXPECT_EQ(unicode::toLatin("Plain"), "Plain");
  EXPECT_EQ(unicode::withoutMarks("Zu\u0308rich Öl"), "Zurich Ol");
}

TEST(Graphemes, CutsTextIntoUserPerceivedCharacters) {
  EXPECT_EQ(unicode::graphemes("ab"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(unicode::graphemes("e\u0301x"), (std::vector<std::string>{"e\u0301", "x"}));
  EXPECT_EQ(unicode::graphemes("🇨🇭!"), (std::vector<std::string>{"🇨🇭", "!"}));
  EXPECT_TRUE(unicode::graphemes("").empty());
}

}  // namespace
}  // namespace tavik
