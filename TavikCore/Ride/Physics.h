#pragma once
// How a rider's power becomes speed on a grade. Every rider of a ride, the
// course timing and the lap estimates move by these same few operations, so
// they must give the same bits everywhere.
#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

namespace tavik {

struct Physics {
  static constexpr double g = 9.81;
  static constexpr double airDensity = 1.225;
  static constexpr double rollingResistance = 0.004;
  static constexpr double dragArea = 0.32;
  static constexpr double drivetrain = 0.97;
  static constexpr double maxSpeed = 28;
  // A rider whose drive falls short of air and rolling resistance slows at
  // 1 / easing times the bare rate on level ground.
  static constexpr double easing = 0.25;

  // Resisting force in newtons: gravity along the road, rolling and air.
  static double resistance(double v, double grade, double mass, double drag);
  // The speed after `dt` seconds, in [0, maxSpeed].
  static double step(double v, double power, double grade, double mass, double dt, double drag);
  // The speed this power holds on this grade riding alone, in [0.05, maxSpeed];
  // 0.5 when the power cannot even hold 0.05 m/s.
  static double steadySpeed(double power, double grade, double mass);
  // How much of the easing applies on a grade: 1 from -1 % up, 0 from -3 % down.
  static double easingShare(double grade);
};

// Piecewise-linear lookup in (x, y) pairs sorted by x.
double interpolate(double x, std::span<const std::pair<double, double>> table);

inline double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

// min(max(value, lower), upper): the upper bound wins when the bounds cross,
// where std::clamp would be undefined.
template <class T>
constexpr T clamped(const T& value, const T& lower, const T& upper) {
  return std::min(std::max(value, lower), upper);
}

}  // namespace tavik
