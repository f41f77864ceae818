#pragma once
// Street names for a new map: names cleaned into acceptable labels, the road
// under each point of a ride, and the lap's street stretches.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct RoadWay;

struct RoadNames {
  struct Street {
    double start = 0;  // fraction of the path, 0 ≤ start < 1
    std::string name;
    friend bool operator==(const Street&, const Street&) = default;
  };

  // The name as a map label, or nothing when none can be made from it.
  static std::optional<std::string> clean(std::string_view name);
  static std::vector<std::optional<std::string>> along(const std::vector<Point2>& path,
                                                       const std::vector<RoadWay>& ways);
  static std::vector<Street> streets(const std::vector<std::optional<std::string>>& names, double step,
                                     double cover);
};

}  // namespace tavik
