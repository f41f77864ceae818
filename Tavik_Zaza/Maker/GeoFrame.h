#pragma once
// A flat metre frame round an origin: x east, y south.
#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct GPXTrack;

struct GeoFrame {
  static constexpr double metresPerDegreeLat = 110574;
  static constexpr double metresPerDegreeLonAtEquator = 111320;

  struct LatLon {
    double lat = 0;
    double lon = 0;
    friend bool operator==(const LatLon&, const LatLon&) = default;
  };

  LatLon origin;

  // The frame centred on the track's box, its origin rounded to 1/10000 of a degree.
  static GeoFrame centred(const GPXTrack& track);

  Point2 point(double lat, double lon) const;
  LatLon latLon(Point2 p) const;

  friend bool operator==(const GeoFrame&, const GeoFrame&) = default;

 private:
  double cosLat() const;
};

}  // namespace tavik
