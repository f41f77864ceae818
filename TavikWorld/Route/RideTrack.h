#pragma once
// Positions along a ride as latitude and longitude. A ride track builds its
// own route map on a background thread when a ride starts and answers only
// once that map has been handed back on the main thread; a ride that ends
// first simply drops the result.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "TavikCore/Courses/Course.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikFoundation/Runtime/MainQueue.h"
#include "TavikWorld/Route/RouteMap.h"

namespace tavik {

// How world metres relate to the map's data area and to the Earth.
struct MapGeo {
  static constexpr Point2 elsewhere{32.0, -47.0};  // the origin of a map that gives none

  Point2 origin;  // latitude and longitude of the map point (0, 0)
  double scale = 1;
  Point2 centre;
  Point2 dataLo;
  double dataSize = 1;

  static MapGeo of(const RouteDesign& design, const RouteMap& route);
  // The map point (map units) of a world point.
  Point2 metres(GroundPoint p) const;
  // (latitude, longitude) of a world point, each rounded to 6 decimals.
  Point2 coordinate(GroundPoint p) const;
  friend bool operator==(const MapGeo&, const MapGeo&) = default;
};

class RideTrack {
 public:
  using Map = std::pair<RouteMap, MapGeo>;

  // Starts the build; the track belongs to the main thread of `main`, which
  // must outlive the build.
  static std::shared_ptr<RideTrack> start(MainQueue& main, Course base, RouteDesign design);
  static Map build(const Course& base, const RouteDesign& design);

  const std::optional<Map>& map() const { return map_; }
  // Nothing while the map is still being built.
  std::optional<Point2> coordinate(double distance, const Course& course) const;
  std::optional<Point2> coordinate(std::int64_t line, double s) const;

 private:
  std::optional<Map> map_;
};

}  // namespace tavik
