#include "TavikWorld/Route/RideTrack.h"

#include <cmath>
#include <thread>

namespace tavik {
namespace {

double round6(double v) {
  return std::round(v * 1000000) / 1000000;
}

}  // namespace

MapGeo MapGeo::of(const RouteDesign& design, const RouteMap& route) {
  MapGeo geo;
  geo.origin = design.geoOrigin.value_or(elsewhere);
  geo.scale = std::max(1e-9, route.scale);
  geo.centre = route.centre;
  if (design.dataFile) {
    geo.dataLo = design.dataLo;
    geo.dataSize = design.dataSize;
  } else {
    geo.dataSize = geo.scale;
  }
  return geo;
}

Point2 MapGeo::metres(GroundPoint p) const {
  return {dataSize * ((p.x + centre.x) / scale) + dataLo.x, dataSize * ((p.z + centre.y) / scale) + dataLo.y};
}

Point2 MapGeo::coordinate(GroundPoint p) const {
  Point2 m = metres(p);
  double latitude = origin.x + m.y / -110574.0;
  double longitude = origin.y + m.x / (std::cos(origin.x * M_PI / 180) * 111320.0);
  return {round6(latitude), round6(longitude)};
}

RideTrack::Map RideTrack::build(const Course& base, const RouteDesign& design) {
  RouteMap route = RouteMap::build(base, design, RouteMap::defaultRelief());
  MapGeo geo = MapGeo::of(design, route);
  return {std::move(route), geo};
}

std::shared_ptr<RideTrack> RideTrack::start(MainQueue& main, Course base, RouteDesign design) {
  auto track = std::make_shared<RideTrack>();
  std::weak_ptr<RideTrack> weak = track;
  // The worker shares nothing with the track but its own copies; the hand
  // over happens on the main thread, and only if the ride still wants it.
  std::thread([&main, weak, base = std::move(base), design = std::move(design)] {
    auto made = std::make_shared<Map>(build(base, design));
    main.post([weak, made] {
      if (auto alive = weak.lock()) alive->map_ = std::move(*made);
    });
  }).detach();
  return track;
}

std::optional<Point2> RideTrack::coordinate(double distance, const Course& course) const {
  if (!map_) return std::nullopt;
  Course::Place place = map_->first.place(distance, course);
  return map_->second.coordinate(map_->first.line(place.line).position(place.s));
}

std::optional<Point2> RideTrack::coordinate(std::int64_t line, double s) const {
  if (!map_) return std::nullopt;
  Float3 pos = map_->first.frame(line, s).pos;
  return map_->second.coordinate({pos.x, pos.z});
}

}  // namespace tavik
