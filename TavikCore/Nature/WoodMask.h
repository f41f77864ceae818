#pragma once
// Where a world's trees form woods: a grid of 8 m cells with a wood value
// from 0 to 255, a table of 64 m blocks that hold any wood, and the trunks
// that stand in or next to woods, by the 8 m world cell they stand in.
//
// Built once per world by the vegetation builder from the trees standing in
// it, then only asked questions; a plain value any thread may ask at once.
// All arithmetic is single precision, so every machine grows the same woods.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tavik {

struct WoodMask {
  // A position in the world's horizontal plane, metres.
  struct Position {
    float x = 0;
    float z = 0;
    friend bool operator==(const Position&, const Position&) = default;
  };
  struct Tree {
    Position at;
    float radius = 0;  // crown radius, metres
    friend bool operator==(const Tree&, const Tree&) = default;
  };
  // A test on a cell's centre: false keeps the cell out of the woods.
  using Keep = std::function<bool(Position)>;

  static constexpr float cell = 8;        // side of a cell, metres
  static constexpr float open = 0.3f;     // smoothed crown cover where wood begins
  static constexpr float closed = 0.55f;  // smoothed crown cover where wood is full
  static constexpr std::int64_t maxCells = 40'000'000;

  Position origin;  // the grid's least corner, a multiple of 8 on both axes
  int nx = 0;
  int nz = 0;
  std::vector<std::uint8_t> wood;  // cell (i, k) at k * nx + i
  std::vector<bool> blocks;        // block (a, b) of 8 x 8 cells at b * bx + a
  int bx = 0;
  int bz = 0;

  // The world cell a position stands in: floor(x / 8), floor(z / 8).
  struct Key {
    std::int32_t x = 0;
    std::int32_t z = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  // One indexed trunk under the key of the cell it stands in.
  struct Trunk {
    Key key;
    Position at;
    friend bool operator==(const Trunk&, const Trunk&) = default;
  };
  // The trunks standing in or next to wood, ordered by key (row, then
  // column) and in input order within a key: one flat array, so a query
  // searches three short runs of memory instead of chasing nine buckets.
  std::vector<Trunk> trunks;

  friend bool operator==(const WoodMask&, const WoodMask&) = default;

  // No mask when there are no trees, when the grid would pass `maxCells`,
  // when no cell is wooded, or when a tree stands at a position that is not
  // finite or whose cell number does not fit in 32 bits. A tree whose radius
  // is not finite lays no crown.
  static std::optional<WoodMask> build(const std::vector<Tree>& trees, const Keep& keep = {});

  // How wooded a position is, 0 to 1, interpolated between cell centres;
  // 0 at a position that is not finite.
  float at(Position p) const;
  // Whether any block within one block of the rectangle from `a` (least
  // corner) to `b` (greatest) holds wood; no when a corner is not finite.
  bool any(Position a, Position b) const;
  // Whether a trunk of a cell touching p's cell stands closer than `within`.
  bool nearTrunk(Position p, float within) const;
  // The trunks indexed under a key, in input order.
  std::vector<Position> trunksAt(Key key) const;

 private:
  static std::optional<Key> key(Position p);
  // The three-by-three box average, edges repeated, in place.
  static void smooth(std::vector<float>& grid, int nx, int nz);
  // Wood values from the smoothed cover; false when no cell is wooded.
  bool grade(const std::vector<float>& cover, const Keep& keep);
  void markBlocks();
  void index(const std::vector<Tree>& trees);
};

}  // namespace tavik
