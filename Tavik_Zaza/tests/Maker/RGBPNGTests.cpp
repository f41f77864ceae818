#include "Tavik_Zaza/Maker/RGBPNG.h"

#include <gtest/gtest.h>

#include "PNGFixture.h"

namespace tavik {
namespace {

using namespace tavik::testing;

Bytes gradient(int width, int height, int channels) {
  Bytes pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c)
        pixels.push_back(static_cast<std::uint8_t>(x * 7 + y * 13 + c * 101));
  return pixels;
}

std::string failure(const Bytes& png) {
  try {
    RGBPNG::decode(png);
  } catch (const TerrainError& e) {
    return e.description();
  }
  return "decoded";
}

TEST(RGBPNG, DecodesEveryFilterInRGBAndRGBA) {
  Bytes rgb = gradient(256, 256, 3);
  auto image = RGBPNG::decode(makePNG(rgb, 256, 256));
  EXPECT_EQ(image.width, 256);
  EXPECT_EQ(image.height, 256);
  EXPECT_EQ(image.channels, 3);
  EXPECT_EQ(image.pixels, rgb);

  Bytes rgba = gradient(256, 256, 4);
  auto withAlpha = RGBPNG::decode(makePNG(rgba, 256, 256, {.channels = 4}));
  EXPECT_EQ(withAlpha.channels, 4);
  EXPECT_EQ(withAlpha.pixels, rgba);
}

TEST(RGBPNG, SplitImageDataAndExtraChunksDecodeAlike) {
  Bytes rgb = gradient(40, 30, 3);
  PNGChunk text{"tEXt", Bytes{'a', 0, 'b'}};
  PNGOptions split{.idatParts = 7, .before = {text}, .after = {text, {"zzZZ", Bytes(5, 1)}}};
  EXPECT_EQ(RGBPNG::decode(makePNG(rgb, 40, 30, split)).pixels, rgb);
}

TEST(RGBPNG, WithoutIENDTheChunksReadSoFarCount) {
  Bytes rgb = gradient(8, 8, 3);
  EXPECT_EQ(RGBPNG::decode(makePNG(rgb, 8, 8, {.iend = false})).pixels, rgb);
}

TEST(RGBPNG, RefusesPicturesOfOtherKinds) {
  Bytes data = zlibOf(Bytes(3 * 4 + 1, 0));
  struct Case {
    PNGChunk header;
    std::string message;
  } cases[] = {
      {ihdr(4, 1, 8, 3), "isn't an 8-bit RGB PNG"},
      {ihdr(4, 1, 8, 0), "isn't an 8-bit RGB PNG"},
      {ihdr(4, 1, 16, 2), "isn't an 8-bit RGB PNG"},
      {ihdr(4, 1, 8, 2, 1), "isn't an 8-bit RGB PNG"},
      {ihdr(0, 1), "has an odd size"},
      {ihdr(4, 8193), "has an odd size"},
      {PNGChunk{"IHDR", Bytes(12, 0)}, "has a broken header"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(failure(pngFile({c.header, {"IDAT", data}, {"IEND", {}}})), c.message) << c.header.type;
}

TEST(RGBPNG, DamagedFilesFailWithTheirOwnMessage) {
  Bytes good = makePNG(gradient(16, 16, 3), 16, 16, {.idatParts = 3});
  EXPECT_EQ(failure(Bytes(good.begin(), good.begin() + 8)), "isn't a PNG");
  Bytes notPNG = good;
  notPNG[1] = 'Q';
  EXPECT_EQ(failure(notPNG), "isn't a PNG");

  for (std::size_t at : {std::size_t{20}, std::size_t{40}, good.size() - 20}) {
    Bytes flipped = good;
    flipped[at] ^= 0x10;
    EXPECT_EQ(failure(flipped), "a PNG chunk's CRC is wrong") << at;
  }
  EXPECT_EQ(failure(Bytes(good.begin(), good.begin() + 45)), "a PNG chunk runs past the end");

  EXPECT_EQ(failure(pngFile({ihdr(4, 4), {"IEND", {}}})), "has no image");
  EXPECT_EQ(failure(pngFile({{"IDAT", zlibOf(Bytes(13 * 4, 0))}, {"IEND", {}}})), "has no image");
  EXPECT_EQ(failure(pngFile({ihdr(4, 4), {"IDAT", Bytes(6, 0)}})), "has no image");

  EXPECT_EQ(failure(pngFile({ihdr(4, 4), {"IDAT", zlibOf(Bytes(13 * 3, 0))}})), "its image is short");
  EXPECT_EQ(failure(pngFile({ihdr(4, 4), {"IDAT", Bytes{0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}}})),
            "its image doesn't inflate");
  EXPECT_EQ(failure(pngFile({ihdr(8192, 8192), {"IDAT", zlibOf(Bytes(100, 0))}})), "its image is short");
}

TEST(RGBPNG, UnknownFilterNamesItsRow) {
  Bytes rows(13 * 4, 0);
  rows[2 * 13] = 5;
  EXPECT_EQ(failure(pngFile({ihdr(4, 4), {"IDAT", zlibOf(rows)}})), "row 2 has an unknown filter");
}

TEST(RGBPNG, AverageAndPaethFollowTheirRules) {
  // Row 1's second pixel is Average over a = 200 (left) and b = 100 (above).
  Bytes average = {0, 0, 0, 0, 100, 100, 100, 3, 200, 200, 200, 0, 0, 0};
  auto image = RGBPNG::decode(pngFile({ihdr(2, 2), {"IDAT", zlibOf(average)}}));
  EXPECT_EQ(image.pixels[6], 200);
  EXPECT_EQ(image.pixels[9], 150);  // the sum is not wrapped at 8 bits

  // Paeth over a = b = c = 50 predicts 50; row 1's first pixel (a = c = 0) predicts b.
  Bytes paeth = {0, 50, 50, 50, 50, 50, 50, 4, 1, 1, 1, 7, 7, 7};
  auto flat = RGBPNG::decode(pngFile({ihdr(2, 2), {"IDAT", zlibOf(paeth)}}));
  EXPECT_EQ(flat.pixels[6], 51);
  EXPECT_EQ(flat.pixels[9], 51 + 7);  // a = 51, b = 50, c = 50: q = 51, a is nearest
}

}  // namespace
}  // namespace tavik
