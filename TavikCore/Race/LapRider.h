#pragma once
// A rider moved along a lap by the shared motion model rather than by a
// trainer: power, mass and drag in, speed and place out, taking the forks'
// alternative lines it chose and counting laps.
#include <cstdint>
#include <set>

namespace tavik {

class MapLap;

struct LapRider {
  static constexpr double maxSpeed = 28;  // m/s

  std::int64_t line = -1;  // -1 the main line, else the id of the fork whose alternative it rides
  double s = 0;            // metres along the current line
  std::int64_t lap = 0;    // laps completed
  double speed = 0;        // m/s
  std::int64_t lane = 0;   // kept for the callers' lane drafting
  std::set<std::int64_t> alt;
  double distance = 0;  // metres ridden in total

  // One step; true when it completed a lap.
  bool step(const MapLap& lap, double power, double mass, double dt, double drag = 1, double speedScale = 1);
  double grade(const MapLap& lap) const;
  // The place expressed on the main line.
  double lapPosition(const MapLap& lap) const;
  double progress(const MapLap& lap) const;

  // Speed after `dt` seconds at `power` W on a gradient of `gradePct` percent
  // (drag multiplier `drag`): the force balance every scripted rider shares.
  static double nextSpeed(double speed, double power, double mass, double gradePct, double dt, double drag);

  friend bool operator==(const LapRider&, const LapRider&) = default;
};

}  // namespace tavik
