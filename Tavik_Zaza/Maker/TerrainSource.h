#pragma once
// Where a made map's ground heights come from: a grid of elevations over a
// box of degrees. The elevation tiles are the studio's one source; tests and
// benchmarks hand the maker sources of their own.
#include "Tavik_Zaza/Maker/TerrainTiles.h"

namespace tavik {

class TerrainSource {
 public:
  virtual ~TerrainSource() = default;
  // A grid covering the box at about `metresPerPixel`, reporting fractions
  // from 0 to 1. Throws what fetching or decoding throws, or TaskCancelled.
  virtual TerrainDEM dem(double south, double west, double north, double east, double metresPerPixel,
                         const TerrainTiles::Progress& progress, const HttpCancel* cancel) const = 0;
};

// The elevation tiles as a source.
class TerrainTilesSource final : public TerrainSource {
 public:
  explicit TerrainTilesSource(TerrainTiles tiles) : tiles_(std::move(tiles)) {}
  TerrainDEM dem(double south, double west, double north, double east, double metresPerPixel,
                 const TerrainTiles::Progress& progress, const HttpCancel* cancel) const override {
    return tiles_.dem(south, west, north, east, metresPerPixel, progress, cancel);
  }
  const TerrainTiles& tiles() const { return tiles_; }

 private:
  TerrainTiles tiles_;
};

}  // namespace tavik
