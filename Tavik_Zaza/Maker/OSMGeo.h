#pragma once
// The scenery's metre plane round a map's origin: x east, y south.
#include <cmath>
#include <numbers>

#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct OSMGeo {
  struct LatLon {
    double lat = 0;
    double lon = 0;
    friend bool operator==(const LatLon&, const LatLon&) = default;
  };

  LatLon origin;

  Point2 point(double lat, double lon) const {
    return {(lon - origin.lon) * 111320 * cosLat(), (origin.lat - lat) * 110574};
  }
  LatLon latLon(Point2 p) const {
    return {origin.lat - p.y / 110574, origin.lon + p.x / (111320 * cosLat())};
  }

  friend bool operator==(const OSMGeo&, const OSMGeo&) = default;

 private:
  double cosLat() const { return std::cos(origin.lat * std::numbers::pi / 180); }
};

}  // namespace tavik
