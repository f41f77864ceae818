#pragma once
// Small generated tracks in local metres, turned into GPX points round a fixed origin.
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "Tavik_Zaza/Maker/GPXTrack.h"
#include "Tavik_Zaza/Maker/GeoFrame.h"

namespace tavik::fixtures {

inline const GeoFrame frame{{46.5, 7.5}};

inline GPXTrack track(const std::vector<Point2>& metres, const std::vector<std::optional<double>>& ele = {}) {
  GPXTrack t;
  t.name = "Test";
  for (std::size_t i = 0; i < metres.size(); ++i) {
    auto ll = frame.latLon(metres[i]);
    t.points.push_back({ll.lat, ll.lon, i < ele.size() ? ele[i] : std::nullopt});
  }
  return t;
}

// A straight line east from the origin, one point every `spacing` metres.
inline std::vector<Point2> line(double length, double spacing, Point2 from = {0, 0}, Point2 dir = {1, 0}) {
  std::vector<Point2> out;
  for (double s = 0; s <= length + 1e-9; s += spacing) out.push_back(from + dir * s);
  return out;
}

// A circle of the given circumference, `turns` times round, starting at its top.
inline std::vector<Point2> circle(double circumference, double spacing, double turns = 1) {
  const double r = circumference / (2 * std::numbers::pi);
  std::vector<Point2> out;
  for (double s = 0; s <= circumference * turns + 1e-9; s += spacing) {
    double a = s / r;
    out.push_back({r * std::sin(a), r - r * std::cos(a)});
  }
  return out;
}

// Out along a line and back along the same line, slightly to the side.
inline std::vector<Point2> outAndBack(double length, double spacing, double side = 3) {
  auto out = line(length, spacing);
  for (double s = length - spacing; s >= -1e-9; s -= spacing) out.push_back({s, side});
  return out;
}

}  // namespace tavik::fixtures
