#pragma once
// The public map gallery's rules for the maps it lists.
#include <optional>
#include <string>
#include <vector>

namespace tavik {

struct MapGallery {
  // Why a map with these lap lengths (metres) would not be listed; nothing
  // when one lap is 5 km or more.
  static std::optional<std::string> listingProblem(const std::vector<double>& lapLengths);
};

}  // namespace tavik
