#pragma once
// The ground's heights from Terrarium elevation tiles: the tiles covering a
// box are fetched six at a time (four tries each), kept in a disk cache,
// decoded and stitched into one grid read by bilinear interpolation.
#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Web/HttpClient.h"
#include "Tavik_Zaza/Maker/TerrainError.h"
#include "Tavik_Zaza/Maker/WebFetch.h"

namespace tavik {

struct TerrainDEM {
  int zoom = 0;
  std::int64_t px0 = 0, py0 = 0;  // global pixels of the north-west sample
  std::int64_t width = 0, height = 0;
  std::vector<float> samples;  // rows north to south, each west to east

  // Bilinear between pixel centres; outside the grid, the nearest edge's height.
  double heightAt(double lat, double lon) const;
};

struct TerrainTiles {
  static constexpr int tileSide = 256;
  static constexpr int tileSamples = tileSide * tileSide;
  static constexpr int fetchesAtOnce = 6;
  static constexpr int triesPerTile = 4;
  // Refused before fetching: a grid of more tiles would take gigabytes.
  static constexpr std::int64_t mostTiles = 1024;

  using Heights = std::vector<float>;  // 65,536 of them
  using Progress = std::function<void(double)>;

  std::optional<std::filesystem::path> cache = std::nullopt;  // none: nothing read or written on disk
  int maxTiles = 144;
  HttpClient session = HttpClient();
  std::string host = "s3.amazonaws.com";  // a bare host[:port]
  bool secure = true;                     // https; plain http only for loopback tests
  RetryWait wait = waitOnClock;

  // Throws TerrainError or TaskCancelled.
  TerrainDEM dem(double south, double west, double north, double east, double metresPerPixel,
                 const Progress& progress = {}, const HttpCancel* cancel = nullptr) const;
  Heights tile(int z, std::int64_t x, std::int64_t y, const HttpCancel* cancel = nullptr) const;

  static std::pair<double, double> pixel(double lat, double lon, int zoom);
  static Heights decode(ByteView png);
  // A short text for the author of what went wrong.
  static std::string describe(const std::exception* error);

  std::string tileURL(int z, std::int64_t x, std::int64_t y) const;
  std::optional<std::filesystem::path> cacheFile(int z, std::int64_t x, std::int64_t y) const;
};

}  // namespace tavik
