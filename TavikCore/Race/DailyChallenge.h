#pragma once
// One challenge a calendar day, picked from the date alone so every rider
// whose device shows the same day gets the same one.
#include <cstdint>
#include <string>
#include <variant>

namespace tavik {

struct DailyChallenge {
  static constexpr std::int64_t xp = 250;

  struct Goal {
    enum class Kind {
      win,
      podium,
      beat,
      distance,
      ascent,
      takeFork,
      segmentWin,
      night,
      rain,
      perfectIntervals,
      mars
    };
    Kind kind = Kind::win;
    std::string rider;  // beat: the computer rider's id
    double metres = 0;  // distance and ascent
    friend bool operator==(const Goal&, const Goal&) = default;
  };

  Goal goal;
  std::string title;
  std::string symbol;

  // The day of a moment in the device's own time zone: "2026-3-7".
  static std::string dayKey(double moment);
  static DailyChallenge today(double moment);
  // The challenge of a civil day.
  static DailyChallenge of(std::int64_t year, std::int64_t month, std::int64_t day);

  friend bool operator==(const DailyChallenge&, const DailyChallenge&) = default;
};

}  // namespace tavik
