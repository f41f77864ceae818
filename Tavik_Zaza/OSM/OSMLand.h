#pragma once
// The land of a map: regions of country with biomes and flavours sampled
// from land cover, the building and tree character of a place, the named
// places that become villages, and the verges where a route runs through town.
#include <optional>
#include <utility>
#include <vector>

#include "TavikCore/Model/MapFile.h"
#include "Tavik_Zaza/Maker/OSMGeo.h"
#include "Tavik_Zaza/Maker/SegmentIndex.h"
#include "Tavik_Zaza/OSM/OSMBuildings.h"
#include "Tavik_Zaza/OSM/OSMScenery.h"
#include "Tavik_Zaza/OSM/OSMWorld.h"

namespace tavik {

struct OSMLand {
  using Points = std::vector<Point2>;

  enum class Cover { sea, water, wood, town, city, farm, open, rock, ice, sand };
  struct Verge {
    Point2 at;
    double radius = 0;
  };

  static std::vector<MapFile::Region> regions(const OSMWorld& world, const MapFile::Box& box,
                                              const std::vector<Points>& coasts, const OSMGeo& geo,
                                              const OSMScenery::Ground& ground);
  static OSMBuildings::Feel feel(double latitude, double longitude, std::optional<double> altitude);
  static std::string_view feelName(OSMBuildings::Feel feel);
  static std::vector<MapFile::Village> villages(const OSMWorld& world, const MapFile::Box& box,
                                                const SegmentIndex& route, const SegmentIndex& coastline,
                                                const std::vector<MapFile::Lake>& lakes,
                                                const OSMScenery::Ground& ground, std::size_t limit);
  static std::vector<Verge> townVerges(const std::vector<MapFile::Region>& regions,
                                       const std::vector<Points>& routes, const SegmentIndex& route);

  // The cover at a point among the candidate areas, by priority.
  static Cover cover(Point2 p, const std::vector<Points>& coasts, const std::vector<OSMWorld::Area>& areas,
                     const std::vector<std::int32_t>& candidates);
};

}  // namespace tavik
