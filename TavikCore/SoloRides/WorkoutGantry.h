#pragma once
// The gantry across the road where the next hard, easy or cool-down block of
// a workout begins: planned from the workout, thinned, and on every tick put
// up ahead of the rider where the rider will be when the block starts.
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "TavikCore/Events/EventSpec.h"
#include "TavikCore/Workouts/Workout.h"

namespace tavik {

struct WorkoutGantry {
  enum class Kind { tough = 0, easy = 1, coolDown = 2 };
  struct Mark {
    double at = 0;  // seconds on the workout clock
    Kind kind = Kind::easy;
    friend bool operator==(const Mark&, const Mark&) = default;
  };
  struct Shown {
    double at = 0;
    Kind kind = Kind::easy;
    double distance = 0;  // metres on the rider's distance scale
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  struct Sample {
    double t = 0;
    double d = 0;
  };

  static constexpr double lead = 30;        // the furthest ahead a gantry goes up, in seconds
  static constexpr double minLead = 8;      // the least time ahead to put one up
  static constexpr double minGap = 20;      // between two kept marks
  static constexpr double passMargin = 15;  // metres past the gantry before it comes down
  static constexpr double lateBy = 3;       // seconds an unreached gantry stays up after its time

  std::optional<Shown> shown;
  std::optional<double> speed;  // smoothed, m/s
  double latest = 0;            // the latest raw speed
  std::optional<Sample> last;
  double doneUpTo = -std::numeric_limits<double>::infinity();

  static std::optional<Kind> kindNumbered(std::int64_t raw);
  static Kind kind(const WorkoutStep& step);
  static std::vector<Mark> marks(const Workout& workout);
  static std::vector<Mark> marks(const EventSpec& groupWorkout);
  static std::vector<Mark> spaced(std::vector<Mark> marks);

  // The gantry to show at `clock` seconds and `distance` metres; also kept in `shown`.
  std::optional<Shown> update(const std::vector<Mark>& marks, double clock, double distance);
};

}  // namespace tavik
