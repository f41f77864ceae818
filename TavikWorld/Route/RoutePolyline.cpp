#include "TavikWorld/Route/RoutePolyline.h"

#include <algorithm>
#include <cmath>

namespace tavik {

RoutePolyline::Span RoutePolyline::span(double s) const {
  double n = static_cast<double>(xz.size());
  double u = s / step;
  // A distance that is not a number reads as the start.
  double b = u > 0 ? std::min(n - 1, u) : std::min(n - 1, 0.0);
  double i = std::min(n - 2, std::trunc(b));
  return {static_cast<std::size_t>(i), static_cast<float>(b - i)};
}

GroundPoint RoutePolyline::position(double s) const {
  if (xz.size() < 2) return xz.empty() ? GroundPoint{} : xz[0];
  Span sp = span(s);
  return xz[sp.i] + (xz[sp.i + 1] - xz[sp.i]) * sp.t;
}

float RoutePolyline::height(double s) const {
  if (xz.size() < 2 || h.size() < xz.size()) return h.empty() ? 0.0f : h[0];
  Span sp = span(s);
  return h[sp.i] + (h[sp.i + 1] - h[sp.i]) * sp.t;
}

Float3 RoutePolyline::point(double s) const {
  GroundPoint p = position(s);
  return {p.x, height(s), p.z};
}

GroundPoint RoutePolyline::direction(double s) const {
  GroundPoint d = position(s + 3) - position(s - 3);
  if (d.length() > 0.0001f) return d.normalised();
  return {0, -1};
}

GroundPoint RoutePolyline::right(double s) const {
  GroundPoint d = direction(s);
  return {-d.z, d.x};
}

}  // namespace tavik
