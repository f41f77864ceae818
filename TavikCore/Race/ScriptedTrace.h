#pragma once
// A ride computed in advance: the moment a scripted rider passes every 10 m
// mark. Built once by running the shared motion model over the lap with a
// power rule that depends on the gradient, so every participant that builds
// it sees the scripted rider in the same place without exchanging messages.
#include <functional>
#include <utility>
#include <vector>

namespace tavik {

class MapLap;

struct ScriptedTrace {
  static constexpr double buildStep = 0.25;  // seconds a motion step
  static constexpr double longest = 21600;   // six hours

  // Watts for the distance ridden so far, the place on the lap and the gradient there.
  using PowerRule = std::function<double(double ridden, double onLap, double gradePct)>;

  std::vector<double> times{0};  // seconds at which mark i (i × step metres) is passed
  double step = 10;

  double duration() const { return times.empty() ? 0 : times.back(); }
  double distance() const { return times.empty() ? 0 : step * static_cast<double>(times.size() - 1); }

  // The main line only: a trace takes no forks.
  static ScriptedTrace build(const MapLap& lap, double distance, double mass, const PowerRule& power);
  struct Reading {
    double distance = 0;
    double speed = 0;
    friend bool operator==(const Reading&, const Reading&) = default;
  };
  // Where the rider is `t` seconds after the start; standing once finished.
  Reading at(double t) const;

  friend bool operator==(const ScriptedTrace&, const ScriptedTrace&) = default;
};

}  // namespace tavik
