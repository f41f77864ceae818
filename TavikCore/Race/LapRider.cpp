#include "TavikCore/Race/LapRider.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Courses/MapLap.h"

namespace tavik {

double LapRider::nextSpeed(double speed, double power, double mass, double gradePct, double dt, double drag) {
  const double theta = std::atan(gradePct / 100);
  const double drive = power * 0.97 / std::max(speed, 1.0);
  const double weight = 9.81 * mass;
  const double resistance = drag * 0.196 * speed * speed + 0.004 * weight * std::cos(theta);
  double net = drive - resistance - weight * std::sin(theta);
  if (net < 0 && resistance > drive) {
    // Freewheeling riders lose speed faster than the forces alone say,
    // except on real descents.
    const double k = std::clamp((gradePct + 3) / 2, 0.0, 1.0);
    net -= 3 * std::min(-net, resistance - drive) * k;
  }
  return std::clamp(speed + net / (mass + 1.5) * dt, 0.0, maxSpeed);
}

bool LapRider::step(const MapLap& on, double power, double mass, double dt, double drag, double speedScale) {
  speed = nextSpeed(speed, power, mass, grade(on), dt, drag);
  const double ds = speedScale * speed * dt;
  distance += ds;
  const MapLap::Step next = on.advance(line, s, ds, alt);
  line = next.line;
  s = next.s;
  if (next.lapped) ++lap;
  return next.lapped;
}

double LapRider::grade(const MapLap& on) const {
  return on.grade(line, s);
}

double LapRider::lapPosition(const MapLap& on) const {
  return on.mainEquivalent(line, s);
}

double LapRider::progress(const MapLap& on) const {
  return static_cast<double>(lap) * on.length() + lapPosition(on);
}

}  // namespace tavik
