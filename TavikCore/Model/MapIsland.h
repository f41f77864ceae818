#pragma once
// The compact summary of a world that has both terrain and a road network,
// with the network, coasts, regions and first lake as one canonical JSON text.
#include <vector>

#include "TavikCore/Model/MapFile.h"
#include "TavikCore/Model/MapRegion.h"

namespace tavik {

struct MapIsland {
  Point2 lo;  // the world box's origin
  double size = 0;
  double base = 0;
  std::vector<MapFile::Hill> hills;
  std::vector<std::vector<Point2>> coasts;
  std::vector<Point2> lake;  // the first lake's shore; empty without lakes
  double lakeLevel = 0;
  std::vector<MapRegion> regions;
  Bytes networkJSON;  // roads JSON with further members, canonical form

  friend bool operator==(const MapIsland&, const MapIsland&) = default;
};

}  // namespace tavik
