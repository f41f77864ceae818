#pragma once
// What stands over the road along a ridden course: start and finish arches,
// the roll-out arch, the red kite a kilometre out, banners at the tops of
// long climbs, effort markers, sign gantries before forks, and the gates
// where racers pick up power-ups. Only positions along a road are decided
// here.
#include <cstdint>
#include <optional>
#include <vector>

#include "TavikCore/Courses/Course.h"

namespace tavik {

struct RouteDressing {
  // Where race furniture goes, in course metres.
  struct Race {
    double start = 0;
    double finish = 0;
    friend bool operator==(const Race&, const Race&) = default;

    // The race of a solo ride: with no solo plan, or one in race mode.
    static std::optional<Race> solo(const Course& course);
    // The same, but none for lap courses, for previews before riding.
    static std::optional<Race> preview(const Course& course);
    // Every race layout the course might be ridden with.
    static std::vector<std::optional<Race>> possible(const Course& course);
  };

  struct Overhead {
    enum class Kind { summit, effort, fork, line, rollOut, raceStart, finish, flammeRouge };
    Kind kind = Kind::line;
    std::int64_t payload = 0;  // the feature index or fork id; 0 for the other kinds
    double s = 0;              // road position

    bool isGantry() const { return kind == Kind::fork; }
    friend bool operator==(const Overhead&, const Overhead&) = default;
  };

  // The overheads of one road, which starts at course distance `offset`, in
  // increasing road position.
  static std::vector<Overhead> overheads(const Course& course, double length, double offset, bool wraps,
                                         bool main, const std::vector<CourseFork>& forks,
                                         const std::optional<Race>& race);
  // The course positions of the power-up gates, in increasing order.
  static std::vector<double> powerUpGates(const Course& course);
};

}  // namespace tavik
