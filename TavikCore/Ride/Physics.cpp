#include "TavikCore/Ride/Physics.h"

#include <array>
#include <cmath>

namespace tavik {

namespace {

// ½ × air density × drag area, kept as the one double both forms give.
constexpr double airTerm = 0.196;
constexpr std::array<std::pair<double, double>, 2> easingTable{{{-3, 0}, {-1, 1}}};

}  // namespace

double Physics::resistance(double v, double grade, double mass, double drag) {
  double theta = std::atan(grade / 100);
  double s = std::sin(theta);
  double c = std::cos(theta);
  return mass * g * (s + rollingResistance * c) + drag * airTerm * v * v;
}

double Physics::step(double v, double power, double grade, double mass, double dt, double drag) {
  double drive = power * drivetrain / std::max(v, 1.0);
  double theta = std::atan(grade / 100);
  double s = std::sin(theta);
  double c = std::cos(theta);
  double weight = g * mass;
  double gravity = weight * s;
  double resist = drag * airTerm * v * v + (c * rollingResistance + s) * weight;
  double bare = resist - gravity;
  double net = drive - bare - gravity;
  if (net < 0) {
    double excess = bare - drive;
    double extra = excess <= 0 ? 0.0 : 3 * std::min(-net, excess);
    net = net - easingShare(grade) * extra;
  }
  double next = v + dt * net / (mass + 1.5);
  if (next <= 0) return 0;
  return next > maxSpeed ? maxSpeed : next;
}

double Physics::steadySpeed(double power, double grade, double mass) {
  double p = power * drivetrain;
  double theta = std::atan(grade / 100);
  double fixed = mass * g * (rollingResistance * std::cos(theta) + std::sin(theta));
  auto need = [fixed](double v) { return (airTerm * v * v + fixed) * v; };
  if (p <= need(0.05)) return 0.5;
  if (p > need(maxSpeed)) return maxSpeed;
  double lo = 0.05;
  double hi = maxSpeed;
  for (int i = 0; i < 60; ++i) {
    double mid = (lo + hi) / 2;
    if (need(mid) < p) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return (lo + hi) / 2;
}

double Physics::easingShare(double grade) {
  return interpolate(grade, easingTable);
}

double interpolate(double x, std::span<const std::pair<double, double>> table) {
  if (table.empty()) return 0;
  if (x <= table.front().first) return table.front().second;
  if (x >= table.back().first) return table.back().second;
  for (std::size_t i = 1; i < table.size(); ++i) {
    auto [x1, y1] = table[i];
    if (x <= x1) {
      auto [x0, y0] = table[i - 1];
      return (y1 - y0) * ((x - x0) / (x1 - x0)) + y0;
    }
  }
  return table.back().second;  // x is not a number
}

}  // namespace tavik
