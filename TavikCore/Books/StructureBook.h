#pragma once
// The structure book ("structures.json"): the numbered hairpin bends of named
// climbs, and the countries whose roads get galleries.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Books/BookKit.h"
#include "TavikCore/Model/Biome.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct StructureBook {
  struct Climb {
    std::optional<std::string> name;  // at most 60 characters
    // The hairpins in climbing order, 1 to 99, in metres in the map's plane;
    // the first carries the highest number.
    std::vector<Point2> bends;
    // The route ids it belongs to; empty: every route.
    std::vector<std::string> routes;
    friend bool operator==(const Climb&, const Climb&) = default;
  };

  using Checked = BookCheck<StructureBook>;

  static constexpr std::int64_t maxBytes = 1'048'576;
  static const BookFile file;

  std::vector<Climb> climbs;  // at most 64
  // With no climbs at all, the scenery builder finds the hairpins itself.
  bool findBends = false;
  std::vector<Biome> galleries;  // in file order, repeats kept

  friend bool operator==(const StructureBook&, const StructureBook&) = default;

  // Throws MapDecodeError at the first problem.
  static StructureBook read(ByteView data);
  // Never throws: one issue when the file does not read, else none.
  static Checked check(ByteView data) {
    return file.check([&] { return read(data); });
  }
};

}  // namespace tavik
