#include <gtest/gtest.h>
#include <libdeflate.h>
#include <png.h>

#include <cmath>
#include <random>

#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Container/MapZip.h"
#include "TavikCore/Model/HeightGrid.h"

namespace tavik {
namespace {

struct Chunk {
  std::string type;
  Bytes data;
};

Bytes ihdr(std::uint32_t width, std::uint32_t height, int depth = 8, int colour = 0, int interlace = 0) {
  Bytes b;
  appendBE(b, width);
  appendBE(b, height);
  b.insert(b.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colour), 0, 0,
                     static_cast<std::uint8_t>(interlace)});
  return b;
}

Bytes zlib(const Bytes& raw) {
  Bytes out = {0x78, 0x9C};
  Bytes packed = MapPackage::deflate(raw).value();
  out.insert(out.end(), packed.begin(), packed.end());
  appendBE(out, static_cast<std::uint32_t>(libdeflate_adler32(1, raw.data(), raw.size())));
  return out;
}

Bytes png(const std::vector<Chunk>& chunks) {
  Bytes out = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  for (const auto& c : chunks) {
    appendBE(out, static_cast<std::uint32_t>(c.data.size()));
    std::size_t start = out.size();
    out.insert(out.end(), c.type.begin(), c.type.end());
    out.insert(out.end(), c.data.begin(), c.data.end());
    appendBE(out, MapZip::crc32(ByteView(out).subspan(start)));
  }
  return out;
}

// A 2 × 2 8-bit picture: 0, 255 / 255, 0, rows unfiltered.
const Bytes twoByTwo = {0, 0, 255, 0, 255, 0};

std::string refusal(const Bytes& bytes, std::int64_t maxSide = 4096) {
  try {
    HeightGrid::decodePNG(bytes, maxSide);
  } catch (const HeightGrid::PNGError& e) {
    return e.description();
  }
  return "(decoded)";
}

TEST(HeightGridPNG, Decodes8BitSamplesAndSamplesTheCentre) {
  Bytes file = png({{"IHDR", ihdr(2, 2)}, {"tEXt", toBytes("a\0b")}, {"IDAT", zlib(twoByTwo)}, {"IEND", {}}});
  file.insert(file.end(), {1, 2, 3});  // bytes after IEND are ignored
  auto picture = HeightGrid::decodePNG(file, 4096);
  EXPECT_EQ(picture.samples, (std::vector<std::uint16_t>{0, 65535, 65535, 0}));
  HeightGrid grid = HeightGrid::fromPNG({100, 200}, 10, -50, 150, file);
  EXPECT_EQ(grid.width, 2);
  EXPECT_EQ(grid.hi(), (Point2{110, 210}));
  EXPECT_EQ(grid.bytes(), 8);
  EXPECT_DOUBLE_EQ(grid.heightAtMetres({105, 205}), 50);
  EXPECT_DOUBLE_EQ(grid.heightAtMetres({110, 200}), 150);    // exactly on the last column
  EXPECT_DOUBLE_EQ(grid.heightAtMetres({1000, 1000}), -50);  // beyond the far corner
  EXPECT_DOUBLE_EQ(grid.heightAtMetres({-1000, 200}), -50);
  EXPECT_FLOAT_EQ(grid.heightAtGrid(0.5f, 0), 50);
}

TEST(HeightGridPNG, UndoesEveryFilter) {
  // 3 × 3 16-bit rows, each with its own filter, against samples worked out by hand.
  std::vector<std::uint16_t> samples = {0x0102, 0x0304, 0x0506, 0x1000, 0x2000,
                                        0x3000, 0xFFFF, 0x0001, 0x8000};
  Bytes raw;
  auto row = [&](int r) {
    return std::vector<std::uint16_t>(samples.begin() + 3 * r, samples.begin() + 3 * r + 3);
  };
  auto bytesOf = [](const std::vector<std::uint16_t>& s) {
    Bytes b;
    for (auto v : s) appendBE(b, v);
    return b;
  };
  Bytes r0 = bytesOf(row(0)), r1 = bytesOf(row(1)), r2 = bytesOf(row(2));
  auto paeth = [](int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
  };
  for (int filter : {0, 1, 2, 3, 4}) {
    raw.clear();
    raw.push_back(0);
    raw.insert(raw.end(), r0.begin(), r0.end());
    raw.push_back(static_cast<std::uint8_t>(filter));
    for (std::size_t i = 0; i < r1.size(); ++i) {
      int left = i >= 2 ? r1[i - 2] : 0, up = r0[i], corner = i >= 2 ? r0[i - 2] : 0;
      int predicted[] = {0, left, up, (left + up) / 2, paeth(left, up, corner)};
      raw.push_back(static_cast<std::uint8_t>(r1[i] - predicted[filter]));
    }
    raw.push_back(0);
    raw.insert(raw.end(), r2.begin(), r2.end());
    Bytes file = png({{"IHDR", ihdr(3, 3, 16)}, {"IDAT", zlib(raw)}, {"IEND", {}}});
    EXPECT_EQ(HeightGrid::decodePNG(file, 4096).samples, samples) << "filter " << filter;
  }
}

TEST(HeightGridPNG, RefusesWhatAHeightGridIsNot) {
  Bytes idat = zlib(twoByTwo);
  Bytes good = png({{"IHDR", ihdr(2, 2)}, {"IDAT", idat}, {"IEND", {}}});
  Bytes badCRC = png({{"IHDR", ihdr(2, 2, 16)}, {"IDAT", idat}, {"IEND", {}}});
  badCRC[42] ^= 1;  // a byte of the IDAT data
  Bytes runsPast = good;
  runsPast[8 + 3] = 200;  // IHDR claims 200 bytes
  Bytes notZlib = idat;
  notZlib[0] = 0x79;
  Bytes unknownFilter = twoByTwo;
  unknownFilter[3] = 5;
  const std::pair<Bytes, std::string> cases[] = {
      {Bytes(good.begin(), good.begin() + 8), "isn't a PNG"},
      {toBytes("GIF89a...."), "isn't a PNG"},
      {runsPast, "a chunk runs past the end of the file"},
      {badCRC, "its IDAT chunk's CRC is wrong (the file is damaged)"},
      {png({{"IHDR", ihdr(2, 2)}, {"IHDR", ihdr(2, 2)}}), "its header is wrong"},
      {png({{"IHDR", Bytes(12, 0)}}), "its header is wrong"},
      {png({{"IHDR", ihdr(2, 2, 8, 2, 1)}}), "isn't greyscale (it must be a greyscale PNG with no alpha)"},
      {png({{"IHDR", ihdr(2, 2, 4)}}), "must have 8 or 16 bits a sample (it has 4)"},
      {png({{"IHDR",
             [] {
               Bytes h = ihdr(2, 2);
               h[10] = 1;
               return h;
             }()}}),
       "uses a compression or filter method PNG doesn't define"},
      {png({{"IHDR", ihdr(2, 2, 8, 0, 1)}}), "is interlaced (save it without interlacing)"},
      {png({{"IHDR", ihdr(4097, 10)}}), "is 4097 × 10: each side must be 2 to 4096 samples"},
      {png({{"IHDR", ihdr(1, 100)}}), "is 1 × 100: each side must be 2 to 4096 samples"},
      {png({{"IDAT", idat}, {"IHDR", ihdr(2, 2)}, {"IEND", {}}}), "its image data comes before its header"},
      {png({{"IHDR", ihdr(2, 2)}, {"PLTE", Bytes(3, 0)}, {"IDAT", idat}, {"IEND", {}}}),
       "has a chunk (PLTE) a greyscale PNG doesn't"},
      {png({{"IHDR", ihdr(2, 2)}, {"IDAT", idat}}), "ends early"},
      {png({{"IEND", {}}}), "ends early"},
      {png({{"IHDR", ihdr(2, 2)}, {"IDAT", Bytes(6, 0x78)}, {"IEND", {}}}), "has no image data"},
      {png({{"IHDR", ihdr(2, 2)}, {"IDAT", notZlib}, {"IEND", {}}}), "its image data isn't a zlib stream"},
      {png({{"IHDR", ihdr(3, 2)}, {"IDAT", idat}, {"IEND", {}}}),
       "its image data doesn't inflate to its 3 × 2 samples"},
      {png({{"IHDR", ihdr(2, 2)}, {"IDAT", zlib(unknownFilter)}, {"IEND", {}}}),
       "row 1 has an unknown filter (5)"},
  };
  for (const auto& [bytes, message] : cases) EXPECT_EQ(refusal(bytes), message);
  EXPECT_EQ(refusal(good, 1), "is 2 × 2: each side must be 2 to 1 samples");
}

TEST(HeightGridPNG, ImageDataSplitOverChunksWithOthersBetween) {
  Bytes idat = zlib(twoByTwo);
  Bytes first(idat.begin(), idat.begin() + 3), second(idat.begin() + 3, idat.end());
  Bytes file =
      png({{"IHDR", ihdr(2, 2)}, {"IDAT", first}, {"tIME", Bytes(7, 0)}, {"IDAT", second}, {"IEND", {}}});
  EXPECT_EQ(HeightGrid::decodePNG(file, 4096).samples, (std::vector<std::uint16_t>{0, 65535, 65535, 0}));
}

TEST(HeightGridPNG, EncodeRoundTripsAndWritesOnlyTheThreeChunks) {
  std::mt19937 gen(5);
  for (auto [w, h] : {std::pair{2, 2}, {3, 7}, {64, 5}, {257, 33}}) {
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(w * h));
    for (auto& s : samples) s = static_cast<std::uint16_t>(gen());
    Bytes file = HeightGrid::encodePNG(w, h, samples);
    auto picture = HeightGrid::decodePNG(file, 4096);
    EXPECT_EQ(picture.width, w);
    EXPECT_EQ(picture.height, h);
    EXPECT_EQ(picture.samples, samples);
    EXPECT_EQ(HeightGrid::pngHeader(file), (HeightGrid::Header{w, h, 16, 0}));
    EXPECT_EQ(hex(ByteView(file).last(4)), "ae426082");
    std::size_t idatLength = readBE<std::uint32_t>(file, 33);
    EXPECT_EQ(asText(ByteView(file).subspan(37, 4)), "IDAT");
    EXPECT_EQ(file.size(), 8 + 25 + 12 + idatLength + 12);
  }
}

TEST(HeightGridPNG, EncodeRefusesASampleCountThatDoesNotMatch) {
  EXPECT_THROW(HeightGrid::encodePNG(4, 4, std::vector<std::uint16_t>(15)), std::invalid_argument);
  EXPECT_THROW(HeightGrid::encodePNG(1 << 20, 1 << 20, std::vector<std::uint16_t>(4)), std::invalid_argument);
  EXPECT_THROW(HeightGrid::encodePNG(-1, -4, std::vector<std::uint16_t>(4)), std::invalid_argument);
}

// A PNG has at least one pixel; a header with a side of 0 is refused by
// other readers, so no such file is written.
TEST(HeightGridPNG, EncodeRefusesAnEmptyGrid) {
  for (auto [w, h] : {std::pair{0, 0}, {0, 5}, {5, 0}}) {
    try {
      HeightGrid::encodePNG(w, h, {});
      ADD_FAILURE() << w << " × " << h << " was written";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "a height grid of " + std::to_string(w) + " × " + std::to_string(h) +
                                           " has no samples to write");
    }
  }
}

// libpng, an outside reader, gives back the samples the encoder wrote.
TEST(HeightGridPNG, EncodedPicturesReadInLibpng) {
  std::mt19937 gen(11);
  for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {1, 9}, {3, 7}, {257, 33}}) {
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(w * h));
    for (auto& s : samples) s = static_cast<std::uint16_t>(gen());
    Bytes file = HeightGrid::encodePNG(w, h, samples);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, file.data(), file.size())) << image.message;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(w));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(h));
    image.format = PNG_FORMAT_LINEAR_Y;
    std::vector<std::uint16_t> read(PNG_IMAGE_SIZE(image) / 2);
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr)) << image.message;
    EXPECT_EQ(read, samples) << w << " × " << h;
  }
}

TEST(HeightGrid, SamplingNeverReadsOutsideTheSamples) {
  HeightGrid column{1, 3, {0, 0}, 1, 0, 65535, {0, 100, 200}};
  EXPECT_FLOAT_EQ(column.heightAtGrid(5, 1.5f), 150);
  HeightGrid short_{4, 4, {0, 0}, 1, 10, 20, {1, 2, 3}};
  EXPECT_FLOAT_EQ(short_.heightAtGrid(3, 3), 10);
  HeightGrid empty;
  EXPECT_DOUBLE_EQ(empty.heightAtMetres({1, 1}), 0);
  HeightGrid grid{2, 2, {0, 0}, 1, 0, 65535, {0, 65535, 65535, 0}};
  EXPECT_FLOAT_EQ(grid.heightAtGrid(std::nanf(""), 0), 0);
}

TEST(HeightGridPNG, HeaderNeedsTwentyNineBytes) {
  Bytes file = HeightGrid::encodePNG(2, 2, {1, 2, 3, 4});
  EXPECT_TRUE(HeightGrid::pngHeader(ByteView(file).first(29)));
  EXPECT_FALSE(HeightGrid::pngHeader(ByteView(file).first(28)));
  file[12] = 'i';
  EXPECT_FALSE(HeightGrid::pngHeader(file));
}

}  // namespace
}  // namespace tavik
