#include "TavikCore/Courses/RegionField.h"

#include <cmath>

namespace tavik {

namespace {

RegionField::Weights villageOnly() {
  RegionField::Weights w{};
  w[static_cast<std::size_t>(Biome::village)] = 1;
  return w;
}

using Zones = std::vector<RegionField::Zone>;

// Removes the first zone after the first that is too short; the zone before it takes its stretch.
bool dropShortInner(Zones& zones, double lapLength, double minimum) {
  for (std::size_t k = 1; k < zones.size(); ++k) {
    const double next = k + 1 < zones.size() ? zones[k + 1].u : 1.0;
    if ((next - zones[k].u) * lapLength < minimum) {
      zones.erase(zones.begin() + static_cast<std::ptrdiff_t>(k));
      return true;
    }
  }
  return false;
}

// A first zone that is too short takes the second zone's biome and stretch.
bool mergeShortFirst(Zones& zones, double lapLength, double minimum) {
  if (zones.size() < 2 || zones[1].u * lapLength >= minimum) return false;
  zones[0].biome = zones[1].biome;
  zones.erase(zones.begin() + 1);
  return true;
}

}  // namespace

RegionField::Weights RegionField::biome(Point2 at) const {
  if (regions.empty()) return villageOnly();
  Weights w{};
  float total = 0;
  for (const MapRegion& r : regions) {
    const double dx = at.x - r.centre.x;
    const double dy = at.y - r.centre.y;
    const double d = std::sqrt(dx * dx + dy * dy) / r.radius;
    const auto weight = static_cast<float>(std::exp(-2.2 * d * d));
    w[static_cast<std::size_t>(r.biome)] += weight;
    total += weight;
  }
  if (!(total > 1e-6f)) return villageOnly();
  for (float& lane : w) lane /= total;
  return w;
}

Biome RegionField::dominantBiome(Point2 at) const {
  const Weights w = biome(at);
  std::size_t best = 0;
  for (std::size_t lane = 1; lane < 9; ++lane) {
    if (w[lane] > w[best]) best = lane;
  }
  return static_cast<Biome>(best);
}

std::vector<RegionField::Zone> RegionField::zones(const RouteDesign& design, double lapLength,
                                                  double minimum) const {
  const Polyline line = design.polyline(1600);
  const double perSample = lapLength / 150;
  // One sample every 150 m; a lap too long to count in samples keeps the fewest.
  const auto n = perSample > 0 && perSample < 1e7 ? static_cast<std::int64_t>(perSample) : 0;
  const std::int64_t count = n >= 9 ? n : 8;
  Zones out;
  for (std::int64_t j = 0; j < count; ++j) {
    const double u = static_cast<double>(j) / static_cast<double>(count);
    const Biome b = dominantBiome(metres(RouteDesign::point(line, u)));
    if (out.empty() || out.back().biome != b) out.push_back({u, b});
  }
  while (out.size() >= 2) {
    const bool inner = dropShortInner(out, lapLength, minimum);
    const bool first = mergeShortFirst(out, lapLength, minimum);
    if (!inner && !first) break;
  }
  Zones merged;
  for (const Zone& z : out) {
    if (merged.empty() || merged.back().biome != z.biome) merged.push_back(z);
  }
  return merged;
}

std::optional<Biome> RegionField::branchBiome(const SplitDesign& split) const {
  if (split.alt.empty()) return std::nullopt;
  return dominantBiome(metres(split.alt[split.alt.size() / 2]));
}

}  // namespace tavik
