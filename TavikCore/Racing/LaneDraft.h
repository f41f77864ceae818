#pragma once
// Shelter in five lanes on a lap that wraps around, shifted a lane by a strong
// crosswind.
#include <optional>
#include <vector>

namespace tavik {

struct LaneDraft {
  static constexpr int lowestLane = -2;
  static constexpr int highestLane = 2;
  static constexpr float laneWidth = 0.9f;

  struct Position {
    double s = 0;  // metres along the lap
    int lane = 0;
  };

  // The lane in which a rider in `lane` gives shelter.
  static int pocket(int lane, double crosswind);
  // The share of air resistance left, 0.68 to 1: the single best shelter.
  static double drag(double s, int lane, const std::vector<Position>& others, double crosswind,
                     std::optional<double> lapLength);
};

}  // namespace tavik
