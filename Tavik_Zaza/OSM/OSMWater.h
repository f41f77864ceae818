#pragma once
// The water of a map: coasts, the land rings the coastline cuts out of the
// sea inside a rectangle, and lakes near the route with their level, bank,
// depth and name.
#include <vector>

#include "TavikCore/Model/MapFile.h"
#include "Tavik_Zaza/Maker/SegmentIndex.h"
#include "Tavik_Zaza/OSM/OSMScenery.h"
#include "Tavik_Zaza/OSM/OSMWorld.h"

namespace tavik {

struct OSMWater {
  using Points = std::vector<Point2>;

  // Positions along the rectangle's edge, anticlockwise on the map from the
  // south-west corner, so the rectangle lies on the left of the walk.
  struct Edge {
    Point2 lo;
    Point2 hi;
    double w() const { return hi.x - lo.x; }
    double h() const { return hi.y - lo.y; }
    double perimeter() const { return 2 * (w() + h()); }
    double position(Point2 p) const;
    Point2 point(double position) const;
    Point2 snap(Point2 p) const { return point(position(p)); }
  };

  // Land rings, largest first; none when they would leave the route at sea.
  static std::vector<Points> coasts(const OSMWorld& world, Point2 lo, Point2 hi,
                                    const std::vector<Points>& routes, std::size_t limit);
  static std::vector<MapFile::Lake> lakes(const OSMWorld& world, const SegmentIndex& route,
                                          const std::vector<Points>& routes, Point2 lo, Point2 hi,
                                          const OSMScenery::Ground& ground, std::size_t limit);
};

}  // namespace tavik
