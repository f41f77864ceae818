#pragma once
// Where across the road each rider of a group should ride: followers tuck in
// behind a wheel, riders closing on others swing out, and everyone keeps
// clear of the others where the road leaves room.
#include <vector>

namespace tavik {

struct BunchLayout {
  static constexpr double length = 2.0;      // metres along the road one rider takes
  static constexpr float width = 0.8f;       // metres across between riders side by side
  static constexpr double wheelReach = 6.0;  // a wheel to follow lies closer than this
  static constexpr double lookAhead = 2.5;   // seconds of closing speed kept clear ahead

  struct Rider {
    double along = 0;  // metres along the course
    float across = 0;  // metres from the centre line, now
    float wants = 0;   // metres from the centre line, wished for
    double speed = 0;  // metres per second
    bool follows = true;
    bool fixed = false;  // given by others; still an obstacle
  };

  // One target across the road per rider, in input order.
  static std::vector<float> targets(const std::vector<Rider>& riders, float half, float shelter);
  // The free place nearest the wish; ties within 5 cm go to the place nearest `now`.
  static float nearestFree(float wish, float now, const std::vector<float>& blockers, float half);
};

}  // namespace tavik
