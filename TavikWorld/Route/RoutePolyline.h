#pragma once
// One road line in world space, sampled every 5 m of line distance, so that
// every position along it is index arithmetic. Reads clamp to the line's
// ends; nothing is extrapolated.
#include <vector>

#include "TavikWorld/Shared/GroundPoint.h"

namespace tavik {

struct RoutePolyline {
  static constexpr double step = 5.0;

  std::vector<GroundPoint> xz;
  std::vector<float> h;  // at least as many as xz
  double length = 0;

  // A line of fewer than two points answers its one point (or the origin).
  GroundPoint position(double s) const;
  float height(double s) const;
  Float3 point(double s) const;
  // Unit (x, z); (0, -1) where the line does not move.
  GroundPoint direction(double s) const;
  GroundPoint right(double s) const;

 private:
  struct Span {
    std::size_t i = 0;
    float t = 0;
  };
  Span span(double s) const;
};

}  // namespace tavik
