#include "Tavik_Zaza/Maker/GeoFrame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Tavik_Zaza/Maker/GPXTrack.h"

namespace tavik {

GeoFrame GeoFrame::centred(const GPXTrack& track) {
  if (track.points.empty()) return {};
  double minLat = 90, minLon = 180, maxLat = -90, maxLon = -180;
  for (const auto& p : track.points) {
    minLat = std::min(minLat, p.lat);
    minLon = std::min(minLon, p.lon);
    maxLat = std::max(maxLat, p.lat);
    maxLon = std::max(maxLon, p.lon);
  }
  auto tenThousandths = [](double v) { return std::round(v * 10000) / 10000; };
  return GeoFrame{{tenThousandths((minLat + maxLat) / 2), tenThousandths((minLon + maxLon) / 2)}};
}

double GeoFrame::cosLat() const {
  return std::cos(origin.lat * std::numbers::pi / 180);
}

Point2 GeoFrame::point(double lat, double lon) const {
  return {(lon - origin.lon) * cosLat() * metresPerDegreeLonAtEquator,
          (origin.lat - lat) * metresPerDegreeLat};
}

GeoFrame::LatLon GeoFrame::latLon(Point2 p) const {
  return {origin.lat - p.y / metresPerDegreeLat, origin.lon + p.x / (metresPerDegreeLonAtEquator * cosLat())};
}

}  // namespace tavik
