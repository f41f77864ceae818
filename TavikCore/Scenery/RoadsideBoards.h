#pragma once
// The viewpoint boards book ("viewpoints.json"). Only the fields that other
// books' checks read are here so far.
#include <map>
#include <string>

#include "TavikCore/Course/Biome.h"

namespace tavik {

struct RoadsideBoards {
  struct Board {
    // A model reference.
    std::string model;
    friend bool operator==(const Board&, const Board&) = default;
  };
  std::map<Biome, Board> viewpoints;
  std::map<Biome, Board> picnics;
  friend bool operator==(const RoadsideBoards&, const RoadsideBoards&) = default;
};

}  // namespace tavik
