#pragma once
// The plane-geometry kit of the scenery builders: simplifying, rings,
// clipping, hulls, boxes, offsets and triangles. Points are metres, x east
// and y south, so a ring with a signed area of 0 or less runs anticlockwise
// on a north-up map.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct Geo2 {
  using Points = std::vector<Point2>;

  struct Bounds {
    Point2 lo;
    Point2 hi;
  };

  struct OrientedBox {
    Point2 centre;
    Point2 axis{1, 0};  // unit vector along the longer side
    Point2 half{1, 1};  // half extents along the axis and across it
    Points corners() const;
    friend bool operator==(const OrientedBox&, const OrientedBox&) = default;
  };

  static Points simplify(const Points& points, double tolerance);
  static Points simplifyRing(Points ring, double tolerance);
  static double signedArea(const Points& ring);
  static double area(const Points& ring);
  static Points anticlockwise(Points ring);
  static std::vector<Points> rings(const std::vector<Points>& lines);
  static Bounds bounds(const Points& points);
  static std::vector<Points> clip(const Points& line, Point2 lo, Point2 hi);
  static Points clipRing(const Points& ring, Point2 lo, Point2 hi);
  static bool contains(const Points& ring, Point2 p);
  static double edgeDistance(const Points& ring, Point2 p);
  // Throws std::invalid_argument for a step that is not positive and finite.
  static Points densify(const Points& line, double step);
  static double length(const Points& line);
  static Point2 centroid(const Points& ring);
  static Points convexHull(Points points);
  static OrientedBox orientedBox(const Points& points);
  static Points offset(const Points& line, double distance);
  static std::vector<std::uint32_t> triangulate(const Points& ring);
};

}  // namespace tavik
