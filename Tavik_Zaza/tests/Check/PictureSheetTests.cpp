// The picture sheet's facts and used-by line, and sizes written in memory terms.
#include "Tavik_Zaza/Check/PictureSheet.h"

#include <gtest/gtest.h>

#include "Tavik_Zaza/Check/ByteCountText.h"

namespace tavik {
namespace {

TEST(ByteCountTextTest, WritesSizesWithTheirUnit) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "Zero KB"},    {1, "1 byte"},       {512, "512 bytes"},         {1023, "1023 bytes"},
      {1024, "1 KB"},    {1536, "2 KB"},      {98304, "96 KB"},           {1048575, "1 MB"},
      {1048576, "1 MB"}, {1572864, "1.5 MB"}, {3 * 1073741824LL, "3 GB"}, {1610612736, "1.5 GB"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(ByteCountText::memory(bytes), text) << bytes;
}

TEST(PictureSheetTest, FactsAndUses) {
  ReviewPicture texture{"textures/bark.png", ReviewPicture::Kind::texture, 512, 256, 98304, {}};
  EXPECT_EQ(PictureSheet::facts(texture), "Texture \u00b7 512 \u00d7 256 px \u00b7 96 KB");
  EXPECT_EQ(PictureSheet::usedBy(texture), "Nothing in the map uses it.");
  EXPECT_EQ(PictureSheet::key(texture), "textures/bark.png-big");
  texture.usedIn = {"a", "b"};
  EXPECT_EQ(PictureSheet::usedBy(texture), "Used by a, b");
  ReviewPicture card{"card.jpg", ReviewPicture::Kind::card, 1200, 630, 0, {}};
  EXPECT_EQ(PictureSheet::usedBy(card), "");
  EXPECT_EQ(PictureSheet::facts(card), "The map's card \u00b7 1200 \u00d7 630 px \u00b7 Zero KB");
}

}  // namespace
}  // namespace tavik
