#include "TavikCore/Community/FlagChoice.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

const std::string bicycle = "\xF0\x9F\x9A\xB2";

TEST(FlagChoice, ListsAndLookups) {
  const auto& all = FlagChoice::all();
  const std::vector<std::string> first{"", "CHEQUERED", "RAINBOW", "WHITE", "GB-ENG", "GB-SCT", "GB-WLS"};
  ASSERT_GT(all.size(), 200u);
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(all[i].code, first[i]);
  for (std::size_t i = first.size() + 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].name, all[i].name);
  EXPECT_EQ(FlagChoice::find("FR").name, "France");
  EXPECT_EQ(FlagChoice::find("GB").name, "United Kingdom");
  EXPECT_EQ(FlagChoice::find("XX").code, "");
  EXPECT_EQ(FlagChoice::find("gb").code, "");
  EXPECT_EQ(FlagChoice::emojiOf("XX"), "\xF0\x9F\x87\xBD\xF0\x9F\x87\xBD");
  EXPECT_EQ(FlagChoice::emojiOf("gb"), FlagChoice::find("GB").emoji);
  EXPECT_EQ(FlagChoice::emojiOf("GERMANY"), bicycle);
  EXPECT_EQ(FlagChoice::emojiOf(""), bicycle);
  EXPECT_EQ(FlagChoice::emojiFor(""), "");
  EXPECT_EQ(FlagChoice::find("GB-SCT").title(), "Scotland");
  EXPECT_EQ(all.back().name.substr(0, 2), "\xC3\x85") << "Åland sorts after Zimbabwe by code points";
}

}  // namespace
}  // namespace tavik
