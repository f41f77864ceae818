#include "TavikCore/Exchange/MapGallery.h"

#include <algorithm>
#include <cstdio>

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

std::optional<std::string> MapGallery::listingProblem(const std::vector<double>& lapLengths) {
  double longest = lapLengths.empty() ? 0 : *std::max_element(lapLengths.begin(), lapLengths.end());
  if (longest >= 4999.5) return std::nullopt;
  char km[32];
  std::snprintf(km, sizeof km, "%.1f", longest / 1000);
  return tr(
      "The gallery lists maps with at least one route of 5 km or more; this map's longest is %@ km. Short "
      "circuits are fine as extra routes.",
      "Submit to gallery: why the gallery wouldn't list a map. %@ is the longest lap in km, such as 3.2.",
      std::string(km));
}

}  // namespace tavik
