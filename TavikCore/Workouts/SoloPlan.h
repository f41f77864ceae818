#pragma once
// What the rider sets up before riding alone: the kind of ride, its length,
// how a race is run and which workout is ridden.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Workouts/Workout.h"

namespace tavik {

enum class SoloMode { justRide, race, workout };
enum class RaceFormat { road, points, elimination };

template <>
struct EnumTraits<SoloMode> {
  static constexpr std::string_view what = "solo mode";
  static constexpr std::array<EnumCase<SoloMode>, 3> cases{
      {{SoloMode::justRide, "justRide"}, {SoloMode::race, "race"}, {SoloMode::workout, "workout"}}};
};

template <>
struct EnumTraits<RaceFormat> {
  static constexpr std::string_view what = "race format";
  static constexpr std::array<EnumCase<RaceFormat>, 3> cases{
      {{RaceFormat::road, "road"}, {RaceFormat::points, "points"}, {RaceFormat::elimination, "elimination"}}};
};

std::string title(SoloMode mode);
std::string_view symbol(SoloMode mode);
std::string blurb(SoloMode mode);
std::string title(RaceFormat format);
std::string_view symbol(RaceFormat format);
std::string blurb(RaceFormat format);

// Points for the first four over a sprint or summit banner, and over the finish.
inline const std::vector<std::int64_t>& raceBannerPoints() {
  static const std::vector<std::int64_t> points{5, 3, 2, 1};
  return points;
}
inline const std::vector<std::int64_t>& raceFinishPoints() {
  static const std::vector<std::int64_t> points{10, 6, 4, 2};
  return points;
}

struct SoloPlan {
  SoloMode mode = SoloMode::justRide;
  std::int64_t rideMinutes = 45;
  std::int64_t raceLaps = 2;
  RaceFormat raceFormat = RaceFormat::road;
  bool powerUps = true;
  std::string workoutID = "ss-30";
  std::optional<Workout> custom;
  bool company = true;
  double workoutBias = 0;
  bool freeSprints = true;
  std::optional<std::int64_t> hrCap;

  static const std::vector<std::int64_t>& rideLengths();

  // The workout the plan rides, whatever the mode: the rider's own copy, else
  // the built-in workout or ramp test of `workoutID`, else the first built-in
  // workout, else (a library without files) the ramp test.
  Workout chosenWorkout() const;
  Workout chosenWorkout(const std::vector<Workout>& library, const Workout& rampTest) const;
  // The chosen workout in workout mode.
  std::optional<Workout> workout() const;
  // The ride's planned length: a just-ride's minutes, a workout's length; a race has none.
  std::optional<double> plannedSeconds() const;

  // Makes the workout the plan's: a rider's own copy is kept, a built-in one
  // is found again by id; the threshold test resets bias and cap.
  void choose(const Workout& workout);
  // Whether the heart-rate cap may ease this step's power.
  static bool holdsHeartRate(const WorkoutStep& step);

  JSONValue toJSON() const;
  // Lenient: every unreadable member keeps its default. Fails only when the
  // value is not an object.
  static SoloPlan fromJSON(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const SoloPlan&, const SoloPlan&) = default;
};

}  // namespace tavik
