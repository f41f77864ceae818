#pragma once
// Hand-made PNG pictures for the tile decoder and the elevation tiles: any
// row filters, image data split over several IDAT chunks, extra chunks.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Container/MapZip.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik::testing {

struct PNGChunk {
  std::string type;
  Bytes data;
};

inline void putBE(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

inline Bytes chunkBytes(const PNGChunk& c) {
  Bytes out;
  putBE(out, static_cast<std::uint32_t>(c.data.size()));
  Bytes typed(c.type.begin(), c.type.end());
  typed.insert(typed.end(), c.data.begin(), c.data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  putBE(out, MapZip::crc32(typed));
  return out;
}

inline Bytes pngFile(const std::vector<PNGChunk>& chunks) {
  Bytes out = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  for (const auto& c : chunks) {
    Bytes b = chunkBytes(c);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

inline PNGChunk ihdr(std::uint32_t w, std::uint32_t h, int depth = 8, int colour = 2, int interlace = 0) {
  PNGChunk c{"IHDR", {}};
  putBE(c.data, w);
  putBE(c.data, h);
  c.data.insert(c.data.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colour), 0, 0,
                               static_cast<std::uint8_t>(interlace)});
  return c;
}

// Filters raw rows with filter `filterOf(y)` for row y.
template <class FilterOf>
Bytes filterRows(const Bytes& pixels, int width, int height, int channels, FilterOf filterOf) {
  std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  Bytes out;
  for (int y = 0; y < height; ++y) {
    int f = filterOf(y);
    out.push_back(static_cast<std::uint8_t>(f));
    for (std::size_t i = 0; i < rowBytes; ++i) {
      auto px = [&](int yy, std::size_t ii) -> int { return pixels[yy * rowBytes + ii]; };
      int a = i >= static_cast<std::size_t>(channels) ? px(y, i - channels) : 0;
      int b = y > 0 ? px(y - 1, i) : 0;
      int c = y > 0 && i >= static_cast<std::size_t>(channels) ? px(y - 1, i - channels) : 0;
      int p = 0;
      if (f == 1) p = a;
      if (f == 2) p = b;
      if (f == 3) p = (a + b) / 2;
      if (f == 4) {
        int q = a + b - c, pa = std::abs(q - a), pb = std::abs(q - b), pc = std::abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out.push_back(static_cast<std::uint8_t>(px(y, i) - p));
    }
  }
  return out;
}

// A zlib stream (header, raw DEFLATE, a dummy Adler-32 the reader ignores).
inline Bytes zlibOf(const Bytes& raw) {
  Bytes out = {0x78, 0x9C};
  auto deflated = MapPackage::deflate(raw);
  out.insert(out.end(), deflated->begin(), deflated->end());
  out.insert(out.end(), {0, 0, 0, 0});
  return out;
}

// The image data cut into `parts` IDAT chunks of about equal size.
inline std::vector<PNGChunk> idats(const Bytes& zlib, int parts = 1) {
  std::vector<PNGChunk> out;
  std::size_t step = (zlib.size() + parts - 1) / parts;
  for (std::size_t at = 0; at < zlib.size(); at += step)
    out.push_back({"IDAT", Bytes(zlib.begin() + at, zlib.begin() + std::min(zlib.size(), at + step))});
  return out;
}

struct PNGOptions {
  int channels = 3;
  int idatParts = 1;
  bool iend = true;
  std::vector<PNGChunk> before = {};  // between IHDR and the image data
  std::vector<PNGChunk> after = {};   // after the image data
};

template <class FilterOf>
Bytes makePNG(const Bytes& pixels, int width, int height, FilterOf filterOf, const PNGOptions& o = {}) {
  std::vector<PNGChunk> chunks = {ihdr(width, height, 8, o.channels == 3 ? 2 : 6)};
  chunks.insert(chunks.end(), o.before.begin(), o.before.end());
  auto data = idats(zlibOf(filterRows(pixels, width, height, o.channels, filterOf)), o.idatParts);
  chunks.insert(chunks.end(), data.begin(), data.end());
  chunks.insert(chunks.end(), o.after.begin(), o.after.end());
  if (o.iend) chunks.push_back({"IEND", {}});
  return pngFile(chunks);
}

inline Bytes makePNG(const Bytes& pixels, int width, int height, const PNGOptions& o = {}) {
  return makePNG(
      pixels, width, height, [](int y) { return y % 5; }, o);
}

// A 256 × 256 Terrarium tile whose every pixel encodes `heightAt(column, row)`.
template <class HeightAt>
Bytes terrariumTile(HeightAt heightAt, const PNGOptions& o = {}) {
  Bytes pixels;
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c) {
      double v = heightAt(c, r) + 32768.0;
      int whole = static_cast<int>(v);
      int frac = static_cast<int>((v - whole) * 256.0);
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(whole >> 8),
                                   static_cast<std::uint8_t>(whole & 255), static_cast<std::uint8_t>(frac)});
      if (o.channels == 4) pixels.push_back(255);
    }
  return makePNG(pixels, 256, 256, o);
}

}  // namespace tavik::testing
