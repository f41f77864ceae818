// The scenery a route passes through, weighed from the world's regions.
#include <algorithm>
#include <cmath>
#include <map>

#include "TavikCore/Course/Biome.h"
#include "TavikCore/Model/MapFile.h"

namespace tavik {

std::vector<std::string> MapFile::regionScenery(const World& world, const Route& route) {
  std::map<std::string, double> weights;
  for (Point2 p : route.points) {
    for (const Region& region : world.regions) {
      if (!biomeNamed(region.biome)) continue;
      const double d = std::hypot(p.x - region.centre.x, p.y - region.centre.y) / std::max(1.0, region.radius);
      weights[region.biome] += std::exp(-2.2 * d * d);
    }
  }
  double sum = 0;
  for (const auto& [name, weight] : weights) sum += weight;
  if (!(sum > 1e-9)) return {};
  std::vector<std::pair<std::string, double>> kept;
  for (const auto& [name, weight] : weights) {
    if (weight / sum >= 0.15) kept.emplace_back(name, weight);
  }
  // The map is ordered by name, so a stable sort by weight breaks ties by name.
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kept.size() && i < 3; ++i) out.push_back(kept[i].first);
  return out;
}

}  // namespace tavik
