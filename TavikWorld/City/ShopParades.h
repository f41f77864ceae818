#pragma once
// Shop parades: front extensions of the kit's parade height built out from
// the walls of terraced buildings that carry shops near the route, over the
// ground in front up to a clearance from the road, the streets and
// everything else. The shops on them move forward onto the new front face,
// and the stretches between get new, unnamed shop fronts.
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "TavikCore/Books/CityKit.h"
#include "TavikWorld/City/CityDetail.h"
#include "TavikWorld/City/CityWorld.h"
#include "TavikWorld/Index/PolygonIndex.h"
#include "TavikWorld/Index/StreetIndex.h"
#include "TavikWorld/Route/RouteMap.h"

namespace tavik {

struct CityWorld::ShopParades {
  struct Range {
    float low = 0;
    float high = 0;
    bool contains(float v) const { return low <= v && v <= high; }
  };

  // The parade measures of a city kit; none unless every part is there.
  struct Kit {
    std::set<std::int64_t> styles;
    Range terrace;
    float height = 0;
    float pavement = 0;
    Range depth;
    float unit = 0;
    float join = 0;
    float run = 0;
    static std::optional<Kit> from(const std::optional<CityKit>& kit);
  };

  struct Result {
    std::vector<CityWorld::Building> extensions;
    std::vector<CityDetail::World::Shop> shops;
    std::int64_t units = 0;
  };

  static Result build(const Kit& kit, const std::vector<CityWorld::Building>& buildings,
                      const PolygonIndex& index, const std::vector<CityDetail::World::Shop>& shops,
                      const RouteMap& map, const StreetIndex& streets, const PolygonIndex& greens,
                      const PolygonIndex& landmarks);
};

}  // namespace tavik
