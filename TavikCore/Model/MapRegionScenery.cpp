// The scenery a route passes through, weighed from the world's regions.
#include <algorithm>
#include <cmath>

#include "TavikCore/Model/Biome.h"
#include "TavikCore/Model/MapFile.h"

namespace tavik {

namespace {

// A region of a known biome, with the slot of its biome's weight.
struct Weighed {
  Point2 centre;
  double reach;
  std::size_t slot;
};

}  // namespace

std::vector<std::string> MapFile::regionScenery(const World& world, const Route& route) {
  std::vector<std::string> names;
  std::vector<Weighed> regions;
  for (const Region& region : world.regions) {
    if (!biomeNamed(region.biome)) continue;
    auto named = std::find(names.begin(), names.end(), region.biome);
    if (named == names.end()) named = names.insert(names.end(), region.biome);
    regions.push_back(
        {region.centre, std::max(1.0, region.radius), static_cast<std::size_t>(named - names.begin())});
  }
  // Regions with the same biome add into one weight.
  std::vector<double> weights(names.size(), 0);
  for (Point2 p : route.points) {
    for (const Weighed& r : regions) {
      const double dx = p.x - r.centre.x;
      const double dy = p.y - r.centre.y;
      weights[r.slot] += std::exp(-2.2 * (dx * dx + dy * dy) / (r.reach * r.reach));
    }
  }
  double sum = 0;
  for (double w : weights) sum += w;
  if (!(sum > 1e-9)) return {};
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] / sum >= 0.15) kept.push_back(i);
  }
  std::sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
    return weights[a] != weights[b] ? weights[a] > weights[b] : names[a] < names[b];
  });
  std::vector<std::string> out;
  for (std::size_t i = 0; i < kept.size() && i < 3; ++i) out.push_back(names[kept[i]]);
  return out;
}

}  // namespace tavik
