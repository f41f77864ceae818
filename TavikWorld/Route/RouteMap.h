#pragma once
// One rideable course laid into world space: the main line, one line per
// fork, the places where the main line passes over itself, the river, the
// bounds, and the numbers that tie the design's units to world metres. Built
// once per ride and then only read, from any thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Courses/Course.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikWorld/Route/RoutePolyline.h"

namespace tavik {

struct RouteMap {
  // Where the main line passes over or under itself.
  struct Crossing {
    GroundPoint point;
    double lowS = 0;
    double highS = 0;
    float lowHeight = 0;
    float highHeight = 0;

    float rise() const { return highHeight - lowHeight; }
    bool isBridge() const { return rise() > 4.5f; }
    float groundReach() const;
    float deckHalf() const;
  };

  struct Frame {
    Float3 pos;
    Float3 forward;
    Float3 right;
  };

  struct Line {
    std::int64_t id = -1;
    const RoutePolyline* line = nullptr;
  };

  static constexpr float halfWidth = 5.0f;
  // The default vertical exaggeration: "-tavik-relief" clamped to [1, 3], else 2; read once.
  static double defaultRelief();
  // The rule behind it, for a flag's text.
  static double reliefFrom(const std::optional<std::string>& flag);

  RoutePolyline main;
  std::map<std::int64_t, RoutePolyline> branches;
  bool isLoop = false;
  GroundPoint lo;
  GroundPoint hi;
  float minHeight = 0;
  float maxHeight = 0;
  std::vector<Crossing> crossings;
  bool wraps = false;
  std::int64_t lapForkCount = 0;
  std::vector<CourseFork> lapForkTemplates;
  std::vector<RoutePolyline> extras;
  std::optional<GroundPoint> worldLo;
  std::optional<GroundPoint> worldHi;
  double scale = 1;
  Point2 centre;
  std::vector<GroundPoint> river;
  float riverHalfWidth = 0;
  double relief = 1;  // the exaggeration its heights were made with; 1 unless true scale

  // Building (route map building and line shaping).
  static RouteMap build(const Course& base, const RouteDesign& design, double relief);
  static std::vector<Crossing> findCrossings(const RoutePolyline& line);
  static std::vector<GroundPoint> roundCorners(std::vector<GroundPoint> points, float minRadius,
                                               std::int64_t pinHead, std::int64_t pinTail);
  static std::vector<GroundPoint> spread(const std::vector<GroundPoint>& points, std::int64_t count);
  static std::vector<float> levelled(const std::vector<GroundPoint>& points,
                                     const std::vector<float>& heights);
  static std::vector<GroundPoint> easeOntoMain(std::vector<GroundPoint> branch, const RoutePolyline& main,
                                               double start, double rejoin, double length, float minRadius);

  // Queries.
  const RoutePolyline& line(std::int64_t id) const;
  std::vector<Line> lines() const;
  GroundPoint boundsLo() const;
  GroundPoint boundsHi() const;
  Course::Place place(double d, const Course& course) const;
  Frame frame(double d, const Course& course) const;
  Frame frame(std::int64_t line, double s) const;
  std::vector<CourseFork> lapForks(const Course& course) const;
  GroundPoint world(Point2 p) const;
};

}  // namespace tavik
