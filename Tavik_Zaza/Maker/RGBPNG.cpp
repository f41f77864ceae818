#include "Tavik_Zaza/Maker/RGBPNG.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "TavikCore/Container/MapZip.h"

namespace tavik {

namespace {

constexpr std::array<std::uint8_t, 8> signature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// DEFLATE never expands a byte into more than this many.
constexpr std::uint64_t deflateMaxRatio = 1032;

struct Header {
  int width = 0;
  int height = 0;
  int channels = 0;
};

Header readHeader(ByteView data) {
  if (data.size() < 13) throw TerrainError("has a broken header");
  std::uint32_t width = readBE<std::uint32_t>(data, 0);
  std::uint32_t height = readBE<std::uint32_t>(data, 4);
  int depth = data[8], colour = data[9], interlace = data[12];
  if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0)
    throw TerrainError("isn't an 8-bit RGB PNG");
  if (width < 1 || height < 1 || width > RGBPNG::maxSide || height > RGBPNG::maxSide)
    throw TerrainError("has an odd size");
  return {static_cast<int>(width), static_cast<int>(height), colour == 2 ? 3 : 4};
}

// Walks the chunks up to IEND or the end of the bytes; a later header replaces
// an earlier one and the image data of every IDAT is gathered in order.
std::pair<Header, Bytes> readChunks(ByteView png) {
  Header header;
  Bytes image;
  std::size_t at = 8;
  while (png.size() - at >= 12) {
    std::size_t length = readBE<std::uint32_t>(png, at);
    if (png.size() - at - 12 < length) throw TerrainError("a PNG chunk runs past the end");
    ByteView typeAndData = png.subspan(at + 4, 4 + length);
    if (MapZip::crc32(typeAndData) != readBE<std::uint32_t>(png, at + 8 + length))
      throw TerrainError("a PNG chunk's CRC is wrong");
    std::string_view type = asText(typeAndData.first(4));
    ByteView data = typeAndData.subspan(4);
    if (type == "IHDR") {
      header = readHeader(data);
    } else if (type == "IDAT") {
      image.insert(image.end(), data.begin(), data.end());
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  return {header, std::move(image)};
}

// The filtered rows: exactly `expected` bytes from the zlib stream, whose
// header and Adler-32 trailer are not checked.
Bytes inflateRows(ByteView image, std::size_t expected) {
  ByteView raw = image.subspan(2, image.size() - 6);
  // A stream far too small to give the rows is short whatever it holds; this
  // keeps a few hostile bytes from asking for a huge buffer.
  if (static_cast<std::uint64_t>(raw.size()) * deflateMaxRatio + 64 < expected)
    throw TerrainError("its image is short");
  std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> d(
      libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
  if (!d) throw TerrainError("its image doesn't inflate");
  Bytes rows(expected);
  std::size_t got = 0;
  auto result =
      libdeflate_deflate_decompress(d.get(), raw.data(), raw.size(), rows.data(), rows.size(), &got);
  if (result != LIBDEFLATE_SUCCESS) throw TerrainError("its image doesn't inflate");
  if (got < expected) throw TerrainError("its image is short");
  return rows;
}

int paeth(int a, int b, int c) {
  int q = a + b - c;
  int pa = std::abs(q - a), pb = std::abs(q - b), pc = std::abs(q - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

std::vector<std::uint8_t> unfilter(const Bytes& rows, const Header& h) {
  std::size_t rowBytes = static_cast<std::size_t>(h.width) * h.channels;
  std::size_t ch = h.channels;
  std::vector<std::uint8_t> out(rowBytes * h.height);
  for (int y = 0; y < h.height; ++y) {
    const std::uint8_t* in = rows.data() + y * (rowBytes + 1);
    int f = in[0];
    if (f > 4) throw TerrainError("row " + std::to_string(y) + " has an unknown filter");
    ++in;
    std::uint8_t* cur = out.data() + y * rowBytes;
    const std::uint8_t* up = y > 0 ? cur - rowBytes : nullptr;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      int a = i >= ch ? cur[i - ch] : 0;
      int b = up ? up[i] : 0;
      int c = up && i >= ch ? up[i - ch] : 0;
      int p = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : paeth(a, b, c);
      cur[i] = static_cast<std::uint8_t>(in[i] + p);
    }
  }
  return out;
}

}  // namespace

RGBPNG::Image RGBPNG::decode(ByteView png) {
  if (png.size() < 9 || !std::equal(signature.begin(), signature.end(), png.begin()))
    throw TerrainError("isn't a PNG");
  auto [header, image] = readChunks(png);
  if (header.width == 0 || image.size() < 7) throw TerrainError("has no image");
  std::size_t rowBytes = static_cast<std::size_t>(header.width) * header.channels;
  Bytes rows = inflateRows(image, (rowBytes + 1) * header.height);
  return {header.width, header.height, header.channels, unfilter(rows, header)};
}

}  // namespace tavik
