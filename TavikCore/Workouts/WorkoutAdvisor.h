#pragma once
// Today's suggested workout from the rider's recent rides, and a higher
// threshold when the best efforts say the current one is too low.
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Workouts/Workout.h"

namespace tavik {

using Date = std::chrono::system_clock::time_point;

// The calendar days are counted in: the Gregorian calendar in a time zone.
struct DayCalendar {
  std::string timeZone = "UTC";  // an IANA name; an unknown one counts as UTC
  // Whole days from the start of `day`'s day to the start of `today`'s.
  std::optional<std::int64_t> dayCount(Date day, Date today) const;
};

// The summary of one finished ride.
struct TrainingRide {
  Date date;
  double tss = 0;
  std::optional<std::string> workoutID;
  std::int64_t minutes = 0;
  bool isRace = false;
  std::optional<std::string> courseKey;
  bool heartBased = false;
  double distance = 0;
  std::optional<std::string> id;
  friend bool operator==(const TrainingRide&, const TrainingRide&) = default;
};

struct TrainingLoad {
  double fitness = 0;  // daily stress averaged over about 42 days
  double fatigue = 0;  // ... and over about 7 days
  double week = 0;     // the stress of the last seven days, today included
  double form() const { return fitness - fatigue; }

  static TrainingLoad from(const std::vector<TrainingRide>& rides, Date now, const DayCalendar& calendar);
  friend bool operator==(const TrainingLoad&, const TrainingLoad&) = default;
};

struct WorkoutAdvice {
  Workout workout;
  std::string headline;
  std::string reason;
  TrainingLoad load;
  friend bool operator==(const WorkoutAdvice&, const WorkoutAdvice&) = default;
};

struct FTPSuggestion {
  double watts = 0;
  std::string basis;  // lower case, to follow "From"
  static std::optional<FTPSuggestion> from(double ftp, std::optional<double> best20,
                                           std::optional<double> best60);
  friend bool operator==(const FTPSuggestion&, const FTPSuggestion&) = default;
};

struct WorkoutAdvisor {
  // The focuses that count as hard training.
  static const std::set<Workout::Focus>& hard();
  // An empty library suggests the ramp test.
  static WorkoutAdvice advise(const std::vector<TrainingRide>& rides, std::int64_t minutes, Date now,
                              const DayCalendar& calendar, const std::vector<Workout>& library);
};

}  // namespace tavik
