#pragma once
// A route's lap as the plan draws and measures it: the closed centripetal
// spline through its control points, sampled and turned to begin at the
// start line, with the length run so far at every sample. Positions along
// it are lap fractions.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct RouteCurve {
  static constexpr std::int64_t budget = 1600;
  static constexpr std::int64_t branchBudget = 500;

  struct Nearest {
    double u = 0;
    double distance = 0;
    std::size_t sample = 0;
    friend bool operator==(const Nearest&, const Nearest&) = default;
  };

  std::vector<Point2> pts;
  std::vector<double> cum;
  std::int64_t per = 1;
  std::int64_t rotation = 0;
  std::size_t controlCount = 0;

  RouteCurve() = default;
  RouteCurve(const std::vector<Point2>& points, double startAt);

  double length() const { return cum.empty() ? 0 : cum.back(); }
  std::optional<Nearest> nearest(Point2 p) const;
  Point2 point(double u) const;
  // Degrees clockwise from north (−y), in [0, 360).
  double heading(double u) const;
  Point2 tangent(double u) const;
  std::vector<Point2> branch(double start, double end, const std::vector<Point2>& points) const;
  std::vector<Point2> stretch(double from, double to) const;
  // Positive offsets lie to the right of the direction of travel.
  std::vector<Point2> beside(double from, double to, double offset) const;
  std::size_t segment(std::size_t sample) const;

  static double wrap(double u);

 private:
  std::vector<Point2> run(double a, double b) const;
  Point2 direction(double u) const;
};

}  // namespace tavik
