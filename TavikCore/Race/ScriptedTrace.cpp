#include "TavikCore/Race/ScriptedTrace.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Race/LapRider.h"

namespace tavik {

ScriptedTrace ScriptedTrace::build(const MapLap& lap, double distance, double mass, const PowerRule& power) {
  ScriptedTrace trace;
  if (!(distance > 0)) return trace;
  const double length = lap.length();
  double s = 0, t = 0, speed = 0.5, mark = 10;
  while (t < longest) {
    const double onLap = length > 0 ? std::fmod(s, length) : s;
    const double grade = lap.course().grade(onLap);
    speed = LapRider::nextSpeed(speed, power(s, onLap, grade), mass, grade, buildStep, 1);
    s += speed * buildStep;
    t += buildStep;
    for (; mark <= s && mark <= distance; mark += 10)
      trace.times.push_back(t - (s - mark) / std::max(speed, 0.1));
    if (s >= distance) break;
  }
  return trace;
}

ScriptedTrace::Reading ScriptedTrace::at(double t) const {
  const std::size_t n = times.size();
  if (n < 2 || !(t > 0)) return {};
  if (t >= times.back()) return {step * static_cast<double>(n - 1), 0};
  std::size_t lo = 0, hi = n - 1;
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    (t >= times[mid] ? lo : hi) = mid;
  }
  const double dt = std::max(times[hi] - times[lo], 0.000001);
  return {static_cast<double>(lo) * step + (t - times[lo]) / dt * step, step / dt};
}

}  // namespace tavik
