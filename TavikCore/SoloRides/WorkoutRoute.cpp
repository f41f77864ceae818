#include "TavikCore/SoloRides/WorkoutRoute.h"

#include <algorithm>
#include <cmath>

namespace tavik {

namespace {

using Role = WorkoutStep::Role;
using Cue = WorkoutStep::Cue;

// What riding one sample of a step on this grade is worth.
double worth(const WorkoutStep& s, double g) {
  if (s.role == Role::work) {
    if (s.cue == Cue::sprint) return -1.5 * std::fabs(g);
    if (s.cue == Cue::climb) return 2 * std::min(g, 8.0);
    return g <= -3 ? -1.2 : 0.4 * std::min(g, 3.0);
  }
  if (s.role == Role::rest) return g <= -4 ? 2 : -0.5 * std::min(g, 4.0);
  return 0;
}

}  // namespace

double WorkoutRoute::sampleDistance(double power, double grade, double mass) {
  const double theta = std::atan(grade / 100);
  const double F = (0.004 * std::cos(theta) + std::sin(theta)) * mass * 9.81;
  auto needed = [&](double v) { return (0.196 * v * v + F) * v; };
  if (!(power > needed(0.05))) return 7.5;
  if (power > needed(28)) return 420;
  double lo = 0.05, hi = 28;
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2;
    (needed(mid) < power ? lo : hi) = mid;
  }
  return std::max(0.5, (lo + hi) / 2) * sampleSeconds;
}

double WorkoutRoute::score(const Workout& workout, const Course& lap, double lapLength, double start,
                           double ftp, double mass) {
  const double duration = workout.duration();
  if (!(duration > 0)) return 0;
  double total = 0, d = start;
  for (int sample = 0; sample < mostSamples; ++sample) {
    const double t = sample * sampleSeconds;
    const std::size_t i = workout.stepIndex(t);
    const WorkoutStep& s = workout.steps()[i];
    const double g = lap.grade(std::fmod(d, lapLength));
    total += worth(s, g);
    const double power = std::max(40.0, ftp * s.pct(t - workout.starts()[i])) * 0.97;
    if (!(t + sampleSeconds < duration)) break;
    d += sampleDistance(power, g, mass);
  }
  return total;
}

double WorkoutRoute::bestStart(const Workout& workout, const Course& lap, double lapLength, double ftp,
                               double mass) {
  const auto& steps = workout.steps();
  const bool fits = std::any_of(steps.begin(), steps.end(), [](const WorkoutStep& s) {
    return s.role == Role::work && (s.cue == Cue::sprint || s.cue == Cue::climb);
  });
  // A workout of no finite length has no ride to sample.
  if (!(lapLength > 200) || !fits || !std::isfinite(workout.duration())) return 0;
  const int n = static_cast<int>(std::clamp(std::trunc(lapLength / 100), 1.0, double(mostStarts)));
  double best = 0, bestScore = 0;
  for (int i = 0; i < n; ++i) {
    const double start = i * lapLength / n;
    const double s = score(workout, lap, lapLength, start, ftp, mass);
    if (i == 0) {
      bestScore = s + 20;  // the lap's own start is preferred
    } else if (s > bestScore + 0.000001) {
      best = start;
      bestScore = s;
    }
  }
  return best;
}

}  // namespace tavik
