#pragma once
// An analysed track closed into a lap by the author's way back, with its
// start, its control points and its tightest bend.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"
#include "Tavik_Zaza/Maker/TrackAnalysis.h"
#include "Tavik_Zaza/Maker/WayBack.h"

namespace tavik {

struct LoopPath {
  // Thrown for a tolerance or point limit under which thinning could never end.
  struct BadParameter : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
  };

  std::vector<Point2> path;  // riding order; closes from the last point to the first
  std::vector<std::optional<double>> ele;
  bool retraced = false;
  std::vector<bool> recorded;
  std::optional<std::size_t> turn;

  // Throws MapMakerError when no lap can be made.
  LoopPath(const TrackAnalysis& analysis, WayBack wayBack,
           const std::optional<std::vector<Point2>>& roads = {});

  static bool retraces(const std::vector<Point2>& a, const std::vector<Point2>& b);
  static bool snapRetraced(std::vector<Point2>& points);
  static std::vector<std::size_t> douglasPeucker(const std::vector<Point2>& points, double tolerance);

  std::size_t startIndex() const;
  // Throws BadParameter for an empty lap, a tolerance that is not positive and
  // finite, or a limit below 1.
  std::vector<Point2> controlPoints(std::size_t start, double tolerance, std::size_t limit) const;
  double tightestBend() const;

 private:
  void join(const std::vector<Point2>& polyline);
};

}  // namespace tavik
