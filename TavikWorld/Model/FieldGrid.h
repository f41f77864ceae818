#pragma once
// The slowly varying quantities of the ground on a 40 m grid of nodes that
// covers the route with 3 km to spare: a base height and biome weights
// blended from samples along every road line, the share of sea, and the
// distances to the nearest road, the river and the coast, with the sea bed.
// Built once per world; `sample` is bilinear and clamps to the border.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikCore/Courses/Course.h"
#include "TavikCore/Courses/WorldPlan.h"
#include "TavikWorld/Route/RouteMap.h"
#include "TavikWorld/Terrain/TerrainWorld.h"

namespace tavik {

struct FieldGrid {
  using Weights = std::array<float, 16>;

  struct Value {
    float base = 0;
    Weights weights{};
    float sea = 0;
    float roadDist = 0;
    float riverDist = 0;
    float shore = 0;
    float seaBed = 0;
  };

  float cell = 40;
  GroundPoint origin;
  std::int64_t w = 2;
  std::int64_t h = 2;
  std::vector<float> base;
  std::vector<Weights> weights;
  std::vector<float> sea;
  std::vector<float> roadDist;
  std::vector<float> riverDist;  // empty without a river
  std::vector<float> shore;      // empty without coasts
  std::vector<float> seaBed;     // empty exactly when `shore` is

  static FieldGrid build(const RouteMap& route, const WorldPlan& plan, const Course& course,
                         const std::optional<TerrainWorld>& land);
  // 1 for nodes outside the closed outline of the main line, 0 inside; an
  // open route is closed by a far polygon on the right of its travel.
  static std::vector<float> outsideMask(const RouteMap& route, GroundPoint origin, float cell, std::int64_t w,
                                        std::int64_t h);

  Value sample(GroundPoint p) const;
};

}  // namespace tavik
