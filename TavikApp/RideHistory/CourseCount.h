#pragma once
// How often a course has been ridden, for its card: the rider's own rides
// with a whole lap and the riders and laps the network counted; and the
// whole laps between two distances along a lap.
#include <cstdint>
#include <optional>
#include <string>

namespace tavik {

struct CourseCount {
  std::int64_t rides = 0;
  std::optional<std::int64_t> riders;
  std::optional<std::int64_t> laps;  // only with riders, only above 0

  // From the rider's own rides and the network tally's riders (a number,
  // not necessarily whole) and laps; no tally gives no network figures.
  static CourseCount of(std::int64_t rides, std::optional<double> tallyRiders, std::int64_t tallyLaps = 0);
  bool isEmpty() const { return rides == 0 && !riders; }
  // "You've ridden it 3 times · Ridden by 12 riders · 40 laps"; none when there is nothing to say.
  std::optional<std::string> sentence() const;

  friend bool operator==(const CourseCount&, const CourseCount&) = default;
};

struct CourseCounting {
  static constexpr std::int64_t maxLaps = 100'000;
  // Whole laps from one lap line to the next inside the ride, with 1 m of
  // grace at either end; 0 for anything it cannot count.
  static std::int64_t wholeLaps(double from, double to, double lapLength);
};

}  // namespace tavik
