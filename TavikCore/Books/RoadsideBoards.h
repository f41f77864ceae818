#pragma once
// The viewpoint boards book ("viewpoints.json"): per biome, the board the
// world puts up at roadside viewpoints and the one at picnic spots.
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "TavikCore/Books/BookKit.h"
#include "TavikCore/Model/Biome.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct RoadsideBoards {
  struct Board {
    // A model of the map's models/ folder, or "library:name".
    std::string model;
    // The right-hand arm's name, then the left-hand arm's.
    std::array<std::string, 2> names;
    friend bool operator==(const Board&, const Board&) = default;
  };

  using Checked = BookCheck<RoadsideBoards>;

  std::map<Biome, Board> viewpoints;
  std::map<Biome, Board> picnics;

  friend bool operator==(const RoadsideBoards&, const RoadsideBoards&) = default;

  static const BookFile file;

  // Throws MapDecodeError at the first problem.
  static RoadsideBoards read(ByteView data);
  // Never throws: a book that does not read is one issue; otherwise one issue
  // per board whose plain model name `models` lacks, viewpoints first, each
  // in biome-name order. A "library:name" model is not looked up.
  static Checked check(ByteView data, const std::set<std::string, std::less<>>& models);
  // The biome whose case name is `name`.
  static std::optional<Biome> biome(std::string_view name) { return biomeNamed(name); }
};

}  // namespace tavik
