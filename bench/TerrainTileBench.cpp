// bench-links: Tavik_Zaza png
// Elevation tiles: decoding a 256 x 256 Terrarium tile with our own PNG reader
// beside libpng on the same bytes (written by libpng, so both read a real
// zlib stream), and height lookups over a 30 km box of stitched samples.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "TavikCore/Ride/SeededRNG.h"
#include "Tavik_Zaza/Maker/TerrainTiles.h"

namespace {

using tavik::Bytes;

// Rolling ground between 0 and 2,000 m, as the tile host encodes it.
Bytes terrariumPixels() {
  Bytes pixels;
  pixels.reserve(256 * 256 * 3);
  for (int row = 0; row < 256; ++row)
    for (int col = 0; col < 256; ++col) {
      const double height = 1000 + 900 * std::sin(col * 0.05) * std::cos(row * 0.03) + 32768.0;
      const int whole = static_cast<int>(height);
      pixels.push_back(static_cast<std::uint8_t>(whole >> 8));
      pixels.push_back(static_cast<std::uint8_t>(whole & 255));
      pixels.push_back(static_cast<std::uint8_t>((height - whole) * 256));
    }
  return pixels;
}

const Bytes& tilePNG() {
  static const Bytes png = [] {
    Bytes pixels = terrariumPixels();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 256;
    image.height = 256;
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
      throw std::runtime_error("libpng can't size the tile");
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
      throw std::runtime_error("libpng can't write the tile");
    out.resize(size);
    return out;
  }();
  return png;
}

void TileDecodeOurs(benchmark::State& state) {
  const Bytes& png = tilePNG();
  for (auto _ : state) benchmark::DoNotOptimize(tavik::TerrainTiles::decode(png));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(png.size()));
}
BENCHMARK(TileDecodeOurs);

// The peer: libpng's simplified reader to RGB, then the same height formula.
void TileDecodeLibpng(benchmark::State& state) {
  const Bytes& png = tilePNG();
  std::vector<std::uint8_t> rgb(256 * 256 * 3);
  std::vector<float> heights(256 * 256);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
      state.SkipWithError("libpng refused");
    image.format = PNG_FORMAT_RGB;
    png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr);
    for (std::size_t i = 0; i < heights.size(); ++i)
      heights[i] = static_cast<float>(rgb[3 * i] * 256.0 + rgb[3 * i + 1] + rgb[3 * i + 2] / 256.0 - 32768.0);
    benchmark::DoNotOptimize(heights.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(png.size()));
}
BENCHMARK(TileDecodeLibpng);

// A zoom-12 grid covering a 30 km box around 46.5° N, 7.5° E, filled with
// rolling ground, read at random points inside the box.
void HeightLookups(benchmark::State& state) {
  constexpr double south = 46.365, north = 46.635, west = 7.305, east = 7.695;
  constexpr int zoom = 12;
  const auto [x0, y0] = tavik::TerrainTiles::pixel(north, west, zoom);
  const auto [x1, y1] = tavik::TerrainTiles::pixel(south, east, zoom);
  tavik::TerrainDEM dem;
  dem.zoom = zoom;
  dem.px0 = static_cast<std::int64_t>(std::floor(x0));
  dem.py0 = static_cast<std::int64_t>(std::floor(y0));
  dem.width = static_cast<std::int64_t>(std::ceil(x1)) - dem.px0 + 1;
  dem.height = static_cast<std::int64_t>(std::ceil(y1)) - dem.py0 + 1;
  dem.samples.resize(static_cast<std::size_t>(dem.width * dem.height));
  for (std::int64_t r = 0; r < dem.height; ++r)
    for (std::int64_t c = 0; c < dem.width; ++c)
      dem.samples[static_cast<std::size_t>(r * dem.width + c)] =
          static_cast<float>(1000 + 900 * std::sin(c * 0.05) * std::cos(r * 0.03));

  tavik::SeededRNG rng(7);
  std::vector<std::pair<double, double>> points(4096);
  for (auto& p : points) p = {rng.uniform(south, north), rng.uniform(west, east)};
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [lat, lon] = points[i++ & 4095];
    benchmark::DoNotOptimize(dem.heightAt(lat, lon));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(HeightLookups);

}  // namespace
