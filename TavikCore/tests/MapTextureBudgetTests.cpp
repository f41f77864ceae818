#include <gtest/gtest.h>

#include <functional>

#include "TavikCore/Container/MapTextureBudget.h"
#include "TavikCore/Container/MapWadError.h"
#include "TavikCore/Container/PictureHeader.h"

namespace tavik {
namespace {

Bytes pngOf(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  appendBE(b, width);
  appendBE(b, height);
  b.insert(b.end(), {16, 0, 0, 0, 0, 0, 0, 0, 0});
  return b;
}

// A JPEG start, then segments given as (marker, payload).
Bytes jpegOf(const std::vector<std::pair<std::uint8_t, Bytes>>& segments, Bytes before = {}) {
  Bytes b = {0xFF, 0xD8};
  b.insert(b.end(), before.begin(), before.end());
  for (const auto& [marker, payload] : segments) {
    b.push_back(0xFF);
    b.push_back(marker);
    appendBE(b, static_cast<std::uint16_t>(payload.size() + 2));
    b.insert(b.end(), payload.begin(), payload.end());
  }
  b.resize(b.size() + 16, 0);
  return b;
}

Bytes frame(std::uint16_t width, std::uint16_t height) {
  Bytes p = {8};
  appendBE(p, height);
  appendBE(p, width);
  p.insert(p.end(), {1, 1, 0x11, 0});
  return p;
}

std::optional<std::string> withSizes(std::optional<PictureSize> s) {
  if (!s) return std::nullopt;
  return std::to_string(s->width) + "x" + std::to_string(s->height);
}

TEST(PictureHeader, ReadsPNGSizes) {
  EXPECT_EQ(PNGHeader::size(pngOf(1024, 512)), (PictureSize{1024, 512}));
  EXPECT_FALSE(PNGHeader::size(ByteView(pngOf(1024, 512)).first(23)));
  EXPECT_FALSE(PNGHeader::size(pngOf(0, 512)));
  EXPECT_FALSE(PNGHeader::size(pngOf(1048576, 512)));
  EXPECT_TRUE(PNGHeader::size(pngOf(1048575, 1)));
  EXPECT_FALSE(PNGHeader::size(jpegOf({{0xC0, frame(10, 10)}})));
  Bytes huge = pngOf(64, 32);
  huge.resize(2 << 20, 0);
  EXPECT_EQ(PictureHeader::size(huge), (PictureSize{64, 32}));
}

TEST(PictureHeader, WalksJPEGMarkers) {
  Bytes app = Bytes(20, 'x');
  Bytes table = Bytes(65, 1);
  const std::pair<Bytes, std::optional<std::string>> cases[] = {
      {jpegOf({{0xE0, app}, {0xDB, table}, {0xC0, frame(640, 480)}}), "640x480"},
      {jpegOf({{0xC2, frame(320, 200)}}), "320x200"},
      {jpegOf({{0xC4, frame(1, 1)}, {0xC8, frame(2, 2)}, {0xCC, frame(3, 3)}, {0xC1, frame(40, 30)}}),
       "40x30"},
      {jpegOf({{0xC0, frame(50, 60)}}, {0xFF, 0xFF, 0xFF}), "50x60"},
      {jpegOf({{0xDA, Bytes(10, 0)}, {0xC0, frame(5, 5)}}), std::nullopt},
      {jpegOf({{0xC0, frame(0, 5)}}), std::nullopt},
      {jpegOf({{0xE0, {}}}), std::nullopt},
      {Bytes{0xFF, 0xD8, 0xFF, 0xC0}, std::nullopt},
      {Bytes{0xFF, 0xD9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(withSizes(PictureHeader::size(bytes)), expected);
  // A frame beyond the first MiB is not looked for.
  Bytes late = jpegOf({{0xE0, Bytes(65000, 0)}});
  Bytes tail(late.begin() + 2, late.end() - 16);
  Bytes padded = {0xFF, 0xD8};
  while (padded.size() < (1 << 20)) padded.insert(padded.end(), tail.begin(), tail.end());
  Bytes withFrame = jpegOf({{0xC0, frame(9, 9)}}, Bytes(padded.begin() + 2, padded.end()));
  EXPECT_FALSE(PictureHeader::size(withFrame));
}

TEST(MapTextureBudget, SizeRules) {
  struct Case {
    std::int64_t w, h;
    bool ground, sky, allowed;
  };
  const Case cases[] = {
      {16, 16, false, false, true},      {8, 8, false, false, false},      {1024, 1024, false, false, true},
      {2048, 2048, false, false, false}, {2048, 2048, true, false, true},  {2048, 2048, false, true, true},
      {1000, 1000, false, false, false}, {2048, 1024, false, true, true},  {2048, 16, false, true, true},
      {512, 256, false, true, true},     {1024, 2048, false, true, false}, {4096, 1024, false, true, false},
      {1024, 512, false, false, false},  {4096, 4096, true, false, false}, {2048, 8, false, true, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!MapTextureBudget::problem(c.w, c.h, c.ground, c.sky), c.allowed) << c.w << "x" << c.h;
  EXPECT_EQ(MapTextureBudget::problem(1024, 2048, false, true),
            "is 1024×2048 px: a sky picture has power-of-two sides, 16–1024 px tall and as wide or wider, up "
            "to 2048 px");
  EXPECT_EQ(MapTextureBudget::problem(4096, 4096, false, true),
            "is 4096×4096 px: textures are square, with power-of-two sides from 16 to 2048 px");
  EXPECT_EQ(MapTextureBudget::problem(1024, 512, false, false),
            "is 1024×512 px: textures are square, with power-of-two sides from 16 to 1024 px");
  EXPECT_FALSE(MapTextureBudget::pictureProblem(16, 2048));
  EXPECT_FALSE(MapTextureBudget::pictureProblem(1000, 300));
  EXPECT_EQ(MapTextureBudget::pictureProblem(15, 100),
            "is 15×100 px: a billboard's picture is 16–2048 px each way");
  EXPECT_TRUE(MapTextureBudget::pictureProblem(100, 2049));
}

std::string refusal(const std::function<void()>& admit) {
  try {
    admit();
  } catch (const MapWadError& e) {
    return e.message();
  }
  return "(admitted)";
}

TEST(MapTextureBudget, AdmitsUpToTheLimitAndNeverGoesBelowZero) {
  MapTextureBudget budget(4194304);
  EXPECT_EQ(budget.admit(pngOf(1024, 1024), "oak", false), 1024);
  EXPECT_EQ(budget.used, 4194304);
  EXPECT_EQ(refusal([&] { budget.admit(pngOf(16, 16), "leaf", false); }),
            "textures/leaf would take the map's textures to 4 MB decoded; at most 4 MB");
  EXPECT_EQ(budget.used, 4194304);
  EXPECT_EQ(refusal([&] {
              budget.admitPicture(jpegOf({{0xC0, frame(16, 16)}}), "shop");
            }),
            "billboards/shop would take the map's pictures to 4 MB decoded; at most 4 MB");
  budget.release(2048);
  EXPECT_EQ(budget.used, 0);
  EXPECT_EQ(budget.admitPicture(jpegOf({{0xC0, frame(1000, 300)}}), "shop"), (PictureSize{1000, 300}));
  budget.release(1000, 300);
  EXPECT_EQ(budget.used, 0);
  EXPECT_EQ(budget.admit(pngOf(512, 256), "sky", false, true), (PictureSize{512, 256}));

  EXPECT_EQ(refusal([&] {
              budget.admit(jpegOf({{0xC0, frame(16, 16)}}), "oak", false);
            }),
            "textures/oak isn't a PNG");
  EXPECT_EQ(refusal([&] { budget.admit(pngOf(1000, 1000), "oak", false); }),
            "textures/oak is 1000×1000 px: textures are square, with power-of-two sides from 16 to 1024 px");
  EXPECT_EQ(refusal([&] { budget.admitPicture(toBytes("GIF89a"), "shop"); }),
            "billboards/shop isn't a JPEG or a PNG");
  EXPECT_EQ(refusal([&] { budget.admitPicture(pngOf(15, 100), "shop"); }),
            "billboards/shop is 15×100 px: a billboard's picture is 16–2048 px each way");
}

}  // namespace
}  // namespace tavik
