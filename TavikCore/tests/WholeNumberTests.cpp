#include "TavikCore/Ride/WholeNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TavikCore/Workouts/Workout.h"

namespace tavik {
namespace {

TEST(WholeNumber, RoundsHalvesAwayAndSaturates) {
  constexpr auto most = std::numeric_limits<std::int64_t>::max();
  constexpr auto least = std::numeric_limits<std::int64_t>::min();
  struct Case {
    double x;
    std::int64_t expected;
  };
  for (const auto& c : std::vector<Case>{{2.5, 3},
                                         {-2.5, -3},
                                         {2.49, 2},
                                         {std::nan(""), 0},
                                         {INFINITY, most},
                                         {-INFINITY, least},
                                         {1e300, most},
                                         {-1e300, least},
                                         {9223372036854775807.0, most},
                                         {-9223372036854775808.0, least}}) {
    EXPECT_EQ(wholeNumber(c.x), c.expected) << c.x;
  }
}

TEST(WholeNumber, WorkoutMinutesOfAnAbsurdLength) {
  WorkoutStep step;
  step.seconds = 1e300;
  Workout w("w", "W", Workout::Focus::mixed, "", {step, step}, Workout::Origin::imported);
  EXPECT_EQ(w.minutes(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(w.lengthBand(), Workout::LengthBand::epic);
}

}  // namespace
}  // namespace tavik
