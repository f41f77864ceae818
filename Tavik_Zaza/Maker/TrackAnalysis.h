#pragma once
// A recorded GPS track turned into a clean riding path in a local metre
// frame, about 5 m between points, with its length, gap, ascent and shape.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"
#include "Tavik_Zaza/Maker/GPXTrack.h"
#include "Tavik_Zaza/Maker/GeoFrame.h"
#include "Tavik_Zaza/Maker/WayBack.h"

namespace tavik {

struct TrackAnalysis {
  enum class Shape { loop, outAndBack, oneWay };
  static std::string_view rawValue(Shape shape);
  static std::optional<Shape> shapeNamed(std::string_view raw);

  // A projected track point with its height, when it has one.
  struct Sample {
    Point2 p;
    std::optional<double> e;
    friend bool operator==(const Sample&, const Sample&) = default;
  };
  struct Resampled {
    std::vector<Point2> path;
    std::vector<std::optional<double>> ele;
  };

  GPXTrack track;
  GeoFrame frame;
  std::vector<Point2> path;
  std::vector<std::optional<double>> ele;
  double length = 0;
  Shape shape = Shape::oneWay;
  std::optional<std::size_t> turn;
  double gap = 0;
  std::optional<double> ascent;

  // Throws GPXError when nothing usable is left of the track. Points whose
  // coordinates are not finite degrees are left out before anything else.
  explicit TrackAnalysis(GPXTrack track, std::optional<GeoFrame> frame = std::nullopt);

  // The ways back offered for the track's shape, most suitable first.
  std::vector<WayBack> choices() const;

  static std::vector<Sample> clean(const std::vector<Sample>& points);
  static Resampled resample(const std::vector<Sample>& points, double step);
  static std::vector<Point2> smoothed(const std::vector<Point2>& path, double sigma, bool circular);
  static std::optional<std::size_t> overshoot(const std::vector<Point2>& path);
  static std::optional<std::size_t> outAndBackTurn(const std::vector<Point2>& path, double gap);
  static double pathLength(const std::vector<Point2>& path);
};

}  // namespace tavik
