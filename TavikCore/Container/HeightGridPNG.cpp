// The height grid's own PNG codec: one greyscale channel of 8 or 16 bits, no
// interlacing, every chunk's CRC verified, only IHDR, IDAT and IEND of the
// critical chunks.
#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>

#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Container/MapZip.h"
#include "TavikCore/Model/HeightGrid.h"

namespace tavik {

namespace {

using Error = HeightGrid::PNGError;

constexpr std::array<std::uint8_t, 8> signature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::size_t maxImageData = 67108864;

std::string size(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + " × " + std::to_string(height);
}

struct Header {
  std::int64_t width = 0;
  std::int64_t height = 0;
  int bytesPerSample = 0;
};

Header readHeader(ByteView data, std::int64_t maxSide) {
  std::int64_t width = readBE<std::uint32_t>(data, 0);
  std::int64_t height = readBE<std::uint32_t>(data, 4);
  int depth = data[8], colour = data[9];
  if (colour != 0) throw Error("isn't greyscale (it must be a greyscale PNG with no alpha)");
  if (depth != 8 && depth != 16)
    throw Error("must have 8 or 16 bits a sample (it has " + std::to_string(depth) + ")");
  if (data[10] != 0 || data[11] != 0) throw Error("uses a compression or filter method PNG doesn't define");
  if (data[12] != 0) throw Error("is interlaced (save it without interlacing)");
  if (width < 2 || height < 2 || width > maxSide || height > maxSide)
    throw Error("is " + size(width, height) + ": each side must be 2 to " + std::to_string(maxSide) +
                " samples");
  return {width, height, depth / 8};
}

// Walks the chunks; gives the header and the gathered image data.
std::pair<Header, Bytes> readChunks(ByteView png, std::int64_t maxSide) {
  std::optional<Header> header;
  Bytes image;
  std::size_t at = 8;
  while (png.size() - at >= 12) {
    std::size_t length = readBE<std::uint32_t>(png, at);
    if (length > png.size() - at - 12) throw Error("a chunk runs past the end of the file");
    ByteView typeAndData = png.subspan(at + 4, 4 + length);
    ByteView data = typeAndData.subspan(4);
    std::string type(asText(typeAndData.first(4)));
    if (MapZip::crc32(typeAndData) != readBE<std::uint32_t>(png, at + 8 + length))
      throw Error("its " + type + " chunk's CRC is wrong (the file is damaged)");
    if (type == "IHDR") {
      if (length != 13 || header) throw Error("its header is wrong");
      header = readHeader(data, maxSide);
    } else if (type == "IDAT") {
      if (!header) throw Error("its image data comes before its header");
      if (data.size() > maxImageData - image.size()) throw Error("its image data is too big");
      image.insert(image.end(), data.begin(), data.end());
    } else if (type == "IEND") {
      if (!header) break;
      return {*header, std::move(image)};
    } else if (!(typeAndData[0] & 0x20)) {
      throw Error("has a chunk (" + type + ") a greyscale PNG doesn't");
    }
    at += 12 + length;
  }
  throw Error("ends early");
}

std::uint8_t paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes PNG filtering in place; `previous` is the unfiltered row above.
void unfilter(std::uint8_t type, std::uint8_t* row, const std::uint8_t* previous, std::size_t length,
              int bpp) {
  switch (type) {
    case 0:
      return;
    case 1:
      for (std::size_t i = bpp; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
      return;
    case 2:
      for (std::size_t i = 0; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + previous[i]);
      return;
    case 3:
      for (std::size_t i = 0; i < length; ++i) {
        int left = i >= static_cast<std::size_t>(bpp) ? row[i - bpp] : 0;
        row[i] = static_cast<std::uint8_t>(row[i] + ((left + previous[i]) >> 1));
      }
      return;
    default:
      for (std::size_t i = 0; i < length; ++i) {
        bool first = i < static_cast<std::size_t>(bpp);
        row[i] = static_cast<std::uint8_t>(
            row[i] + paeth(first ? 0 : row[i - bpp], previous[i], first ? 0 : previous[i - bpp]));
      }
  }
}

std::vector<std::uint16_t> samplesOf(Bytes& raw, const Header& h) {
  std::size_t stride = static_cast<std::size_t>(h.width) * h.bytesPerSample;
  std::vector<std::uint8_t> zeros(stride, 0);
  std::vector<std::uint16_t> samples(static_cast<std::size_t>(h.width * h.height));
  const std::uint8_t* previous = zeros.data();
  for (std::int64_t r = 0; r < h.height; ++r) {
    std::uint8_t* line = raw.data() + r * (stride + 1);
    if (line[0] > 4)
      throw Error("row " + std::to_string(r) + " has an unknown filter (" + std::to_string(line[0]) + ")");
    unfilter(line[0], line + 1, previous, stride, h.bytesPerSample);
    std::uint16_t* out = samples.data() + r * h.width;
    for (std::int64_t c = 0; c < h.width; ++c)
      out[c] = h.bytesPerSample == 2 ? static_cast<std::uint16_t>(line[1 + 2 * c] << 8 | line[2 + 2 * c])
                                     : static_cast<std::uint16_t>(line[1 + c] * 257);
    previous = line + 1;
  }
  return samples;
}

void appendChunk(Bytes& out, const char* type, ByteView data) {
  appendBE(out, static_cast<std::uint32_t>(data.size()));
  std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  appendBE(out, MapZip::crc32(ByteView(out).subspan(start)));
}

}  // namespace

std::optional<HeightGrid::Header> HeightGrid::pngHeader(ByteView bytes) {
  constexpr std::array<std::uint8_t, 8> ihdr = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  if (bytes.size() < 29 || !std::equal(signature.begin(), signature.end(), bytes.begin()) ||
      !std::equal(ihdr.begin(), ihdr.end(), bytes.begin() + 8))
    return std::nullopt;
  return Header{readBE<std::uint32_t>(bytes, 16), readBE<std::uint32_t>(bytes, 20), bytes[24], bytes[25]};
}

HeightGrid::Picture HeightGrid::decodePNG(ByteView png, std::int64_t maxSide) {
  if (png.size() <= 8 || !std::equal(signature.begin(), signature.end(), png.begin()))
    throw Error("isn't a PNG");
  auto [header, image] = readChunks(png, maxSide);
  if (image.size() < 7) throw Error("has no image data");
  if ((image[0] & 0x0F) != 8 || (image[0] << 8 | image[1]) % 31 != 0 || (image[1] & 0x20))
    throw Error("its image data isn't a zlib stream");
  std::int64_t rawLength = header.height * (1 + header.width * header.bytesPerSample);
  auto raw = MapPackage::inflate(ByteView(image).subspan(2, image.size() - 6), rawLength);
  if (!raw)
    throw Error("its image data doesn't inflate to its " + size(header.width, header.height) + " samples");
  return {header.width, header.height, samplesOf(*raw, header)};
}

Bytes HeightGrid::encodePNG(std::int64_t width, std::int64_t height,
                            const std::vector<std::uint16_t>& samples) {
  constexpr std::int64_t maxSide32 = 0xFFFFFFFF;
  if (width < 0 || height < 0 || width > maxSide32 || height > maxSide32 ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) != samples.size())
    throw std::invalid_argument("a height grid of " + size(width, height) + " needs that many samples, not " +
                                std::to_string(samples.size()));
  // PNG has no picture without pixels; other readers refuse such a header.
  if (width == 0 || height == 0)
    throw std::invalid_argument("a height grid of " + size(width, height) + " has no samples to write");
  std::size_t stride = 1 + 2 * static_cast<std::size_t>(width);
  Bytes rows(stride * static_cast<std::size_t>(height));
  for (std::int64_t r = 0; r < height; ++r) {
    std::uint8_t* line = rows.data() + r * stride;
    const std::uint16_t* in = samples.data() + r * width;
    line[0] = 1;
    std::uint16_t before = 0;
    for (std::int64_t c = 0; c < width; ++c) {
      line[1 + 2 * c] = static_cast<std::uint8_t>((in[c] >> 8) - (before >> 8));
      line[2 + 2 * c] = static_cast<std::uint8_t>((in[c] & 0xFF) - (before & 0xFF));
      before = in[c];
    }
  }
  Bytes zlib = {0x78, 0x9C};
  auto packed = MapPackage::deflate(rows);
  // Rows are never empty here, so only a compressor that can't be made fails.
  if (!packed) throw std::bad_alloc();
  zlib.insert(zlib.end(), packed->begin(), packed->end());
  appendBE(zlib, static_cast<std::uint32_t>(libdeflate_adler32(1, rows.data(), rows.size())));

  Bytes header;
  appendBE(header, static_cast<std::uint32_t>(width));
  appendBE(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {16, 0, 0, 0, 0});
  Bytes out(signature.begin(), signature.end());
  appendChunk(out, "IHDR", header);
  appendChunk(out, "IDAT", zlib);
  appendChunk(out, "IEND", {});
  return out;
}

}  // namespace tavik
