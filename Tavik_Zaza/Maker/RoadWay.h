#pragma once
// An OpenStreetMap way as a road a cyclist may ride, in local metres.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct RoadWay {
  std::int64_t id = 0;
  std::optional<std::string> name;
  std::optional<std::string> ref;
  std::string kind = "road";
  std::vector<std::int64_t> nodes;
  std::vector<Point2> points;  // one per node
  int oneway = 0;              // 1 along the points only, -1 against them only, 0 both ways
  bool bikesWelcome = false;

  RoadWay() = default;
  RoadWay(std::int64_t id, const std::map<std::string, std::string>& tags, std::vector<std::int64_t> nodes,
          std::vector<Point2> points);

  friend bool operator==(const RoadWay&, const RoadWay&) = default;
};

}  // namespace tavik
