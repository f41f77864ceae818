#pragma once
// The ground heights of a map as a grid of 16-bit samples, stored in the map
// folder as a greyscale PNG ("heights.png") with the system's own codec.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct HeightGrid {
  static constexpr const char* fileName = "heights.png";
  static constexpr std::int64_t maxSide = 4096;

  // A decoding failure; the text follows the file's name.
  class PNGError : public std::runtime_error {
   public:
    explicit PNGError(const std::string& description) : std::runtime_error(description) {}
    std::string description() const { return what(); }
  };

  struct Picture {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::vector<std::uint16_t> samples;
  };

  struct Header {
    std::int64_t width = 0;
    std::int64_t height = 0;
    int depth = 0;
    int colour = 0;
    friend bool operator==(const Header&, const Header&) = default;
  };

  std::int64_t width = 0;
  std::int64_t height = 0;
  Point2 origin;                       // metres, where column 0 of row 0 lies
  double cell = 1;                     // metres between neighbouring samples
  double low = 0;                      // the height sample 0 stands for
  double high = 0;                     // the height sample 65,535 stands for
  std::vector<std::uint16_t> samples;  // row after row, the top (northern) row first

  // A grid placed by a terrain base's origin, cell and height range, with its
  // samples from a heights.png; throws PNGError.
  static HeightGrid fromPNG(Point2 origin, double cell, double low, double high, ByteView png);
  static Picture decodePNG(ByteView png, std::int64_t maxSide);
  // A 16-bit greyscale PNG. Throws std::invalid_argument unless exactly
  // width × height samples are given and both sides are 1 or more and fit in
  // 32 bits.
  static Bytes encodePNG(std::int64_t width, std::int64_t height, const std::vector<std::uint16_t>& samples);
  // Sides, bit depth and colour type from the first 29 bytes of a PNG.
  static std::optional<Header> pngHeader(ByteView bytes);

  Point2 lo() const { return origin; }
  Point2 hi() const { return origin + Point2{double(width - 1), double(height - 1)} * cell; }
  std::int64_t bytes() const { return 2 * static_cast<std::int64_t>(samples.size()); }

  // Bilinear height in single precision; points outside the grid are clamped
  // to its edge.
  double heightAtMetres(Point2 metres) const;
  float heightAtGrid(float gx, float gy) const;
};

}  // namespace tavik
