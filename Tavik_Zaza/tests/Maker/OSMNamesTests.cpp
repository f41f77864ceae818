#include <gtest/gtest.h>

#include "TavikFoundation/Text/Unicode.h"
#include "Tavik_Zaza/Maker/OSMNames.h"

namespace tavik {
namespace {

TEST(OSMNames, CleansNamesIntoLabels) {
  struct Case {
    std::optional<std::string_view> in;
    std::optional<std::string> out;
  };
  std::vector<Case> cases{
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"  Lac d\u2019Annecy ", "Lac d\u2019Annecy"},
      {"Zürichsee", "Zürichsee"},
      {"Œuf-sur-Mer", "Œuf-sur-Mer"},
      {"Saint_Pierre", "Saint-Pierre"},
      // The en dash lies beyond the Latin blocks, so the whole name is transliterated.
      {"Nord \u2013 Süd", "Nord - Sud"},
      {"Nord_Süd", "Nord-Süd"},
      {"Lake  Tahoe", "Lake Tahoe"},
      {"Pond #3", "Pond 3"},
      {"Two\tWords", "TwoWords"},
      {"Non\u00a0breaking", "Nonbreaking"},
      {"www.example.com", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(OSMNames::label(c.in, 48), c.out) << (c.in ? *c.in : "none");
}

TEST(OSMNames, TransliteratesWholeNamesWithOtherScripts) {
  auto greek = OSMNames::label("Λίμνη Βόλβη", 48);
  ASSERT_TRUE(greek.has_value());
  for (unsigned char c : *greek) EXPECT_LT(c, 0x80) << *greek;  // Latin without accents
  auto mixed = OSMNames::label("Café 東京", 48);
  ASSERT_TRUE(mixed.has_value());
  EXPECT_EQ(mixed->substr(0, 5), "Cafe ");  // the Latin part loses its accent too
}

TEST(OSMNames, CutsToTheLimitAndTrimsTheCut) {
  std::string sixty = "Lake of the Very Long Name That Goes On And On For Quite Some";
  ASSERT_EQ(sixty.size(), 61u);
  auto label = OSMNames::label(sixty, 48);
  ASSERT_TRUE(label.has_value());
  EXPECT_EQ(*label, sixty.substr(0, 48));
  auto chart = OSMNames::label(sixty, 24);
  EXPECT_EQ(*chart, "Lake of the Very Long Na");
  EXPECT_EQ(OSMNames::label("Lake of the Very Long Name", 12), "Lake of the");  // the space at the cut goes
}

}  // namespace
}  // namespace tavik
