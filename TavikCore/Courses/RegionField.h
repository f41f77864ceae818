#pragma once
// A map's biome circles as a field: the blend of biomes at a metre position,
// the strongest biome there, and biome zones along a lap.
#include <array>
#include <optional>
#include <vector>

#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Model/MapRegion.h"

namespace tavik {

struct RegionField {
  // One lane per biome in declaration order; lanes 9 to 15 stay 0.
  using Weights = std::array<float, 16>;

  struct Zone {
    double u = 0;  // fraction of the lap where the zone begins
    Biome biome = Biome::village;
    friend bool operator==(const Zone&, const Zone&) = default;
  };

  std::vector<MapRegion> regions;
  Point2 lo;        // metre position of design unit (0, 0)
  double size = 1;  // metres per design unit

  static RegionField of(const RouteDesign& design) {
    return {design.regions, design.dataLo, design.dataSize};
  }

  // Weights summing to 1; all village where no region reaches.
  Weights biome(Point2 metres) const;
  // Ties go to the biome declared first.
  Biome dominantBiome(Point2 metres) const;
  // Zones along the lap, none shorter than `minimum` metres except a lone one.
  std::vector<Zone> zones(const RouteDesign& design, double lapLength, double minimum) const;
  // The biome at the middle control point of a fork's other road.
  std::optional<Biome> branchBiome(const SplitDesign& split) const;

 private:
  Point2 metres(Point2 unit) const { return {lo.x + size * unit.x, lo.y + size * unit.y}; }
};

}  // namespace tavik
