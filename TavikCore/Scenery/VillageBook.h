#pragma once
// The villages book ("villages.json"). Only the fields that other books'
// checks read are here so far.
#include <map>
#include <optional>
#include <string>

namespace tavik {

struct VillageBook {
  struct Kind {
    // The prop scene on the village square, when the kind has one.
    std::optional<std::string> square;
    friend bool operator==(const Kind&, const Kind&) = default;
  };
  std::map<std::string, Kind> kinds;
  // Named squares: each value names a prop scene.
  std::map<std::string, std::string> squares;
  friend bool operator==(const VillageBook&, const VillageBook&) = default;
};

}  // namespace tavik
