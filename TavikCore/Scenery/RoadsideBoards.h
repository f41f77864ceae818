#pragma once
// The viewpoint boards book ("viewpoints.json"). Only the fields that other
// books' checks read are here so far.
#include <map>
#include <string>

namespace tavik {

struct RoadsideBoards {
  struct Board {
    // A model reference.
    std::string model;
    friend bool operator==(const Board&, const Board&) = default;
  };
  // By the biome's name ("alpine", "coast"), so the maps iterate in name order.
  std::map<std::string, Board> viewpoints;
  std::map<std::string, Board> picnics;
  friend bool operator==(const RoadsideBoards&, const RoadsideBoards&) = default;
};

}  // namespace tavik
