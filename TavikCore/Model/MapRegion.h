#pragma once
#include <string>

#include "TavikCore/Model/Biome.h"
#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

// A region of country as a route design carries it: its centre in metres and its reach.
struct MapRegion {
  std::string name;
  Biome biome = Biome::village;
  Point2 centre;
  double radius = 0;
  friend bool operator==(const MapRegion&, const MapRegion&) = default;
};

}  // namespace tavik
