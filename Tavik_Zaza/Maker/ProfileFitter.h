#pragma once
// A lap's height profile fitted into straight legs that ride well: smoothed,
// slope-limited, short legs merged, climbs joined, finished to the lap's exact
// length; and the lap's climbs and sprints.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct ProfileFitter {
  // Thrown for a tolerance or leg limit under which fitting could never end.
  struct BadParameter : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
  };

  struct Leg {
    double length = 0;  // metres
    double grade = 0;   // percent, negative downhill
    std::optional<std::string> name;
    bool sprint = false;
    double rise() const { return grade / 100 * length; }
    friend bool operator==(const Leg&, const Leg&) = default;
  };

  struct Climb {
    std::size_t leg = 0;  // the climb's first leg
    double start = 0;     // metres from the lap start
    double end = 0;
    double rise = 0;
    friend bool operator==(const Climb&, const Climb&) = default;
  };

  // A closed range of distances along the lap, in metres.
  struct Span {
    double lower = 0;
    double upper = 0;
    friend bool operator==(const Span&, const Span&) = default;
  };

  struct Boundaries {
    std::vector<double> s;  // distances at the leg boundaries, 0 first
    std::vector<double> h;  // heights there, 0 first
  };

  static std::vector<double> smooth(const std::vector<double>& heights, double sigma, bool circular);
  static std::vector<double> sweepSlopes(std::vector<double> heights, double step, double maxGrade);
  static std::vector<double> limitSlopes(const std::vector<double>& heights, double step, double maxGrade);
  static std::vector<double> follow(const std::vector<Point2>& points, const std::vector<Point2>& along);
  // Needs at least one height.
  static std::vector<std::size_t> dp(const std::vector<double>& heights, double tolerance);
  // Throws BadParameter unless the tolerance is positive and finite and maxLegs is at least 1.
  static std::vector<Leg> fit(std::vector<double> heights, double step, double tolerance, double minLeg,
                              std::size_t maxLegs, bool closed);
  static std::vector<Leg> joinClimbs(std::vector<Leg> legs);
  static std::vector<Leg> joinBothWays(const std::vector<Leg>& legs);
  static std::vector<Leg> mirrored(const std::vector<Leg>& legs);
  static std::vector<Leg> rotated(const std::vector<Leg>& legs, double by);
  static std::vector<Leg> finish(std::vector<Leg> legs, double target);
  static double height(const std::vector<Leg>& legs, double at);
  static Boundaries heights(const std::vector<Leg>& legs);

  static std::vector<Climb> climbs(const std::vector<Leg>& legs);
  static std::vector<Span> sprintSpans(const std::vector<Leg>& legs, const std::vector<Point2>& drawn,
                                       double step, int count, double length);
  static std::vector<Leg> insertSprints(const std::vector<Leg>& legs, const std::vector<Span>& spans,
                                        const std::vector<std::string>& names);

  static double totalLength(const std::vector<Leg>& legs);
  static bool climbing(const Leg& leg) { return leg.grade > 1.5 && !leg.sprint; }
};

}  // namespace tavik
