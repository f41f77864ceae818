#pragma once
// A training plan as a coach writes it: weeks with a phase, a load and up to
// seven sessions, each naming the kind of session and its part of the week.
// A plan says nothing about dates; the schedule lays it out over real days.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Racing/RideMode.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Workouts/Workout.h"

namespace tavik {

// The twelve kinds of session, in this order.
enum class PlanKind {
  recovery,
  endurance,
  tempo,
  sweetSpot,
  threshold,
  vo2,
  anaerobic,
  sprint,
  cadence,
  climbing,
  mixed,
  test
};

template <>
struct EnumTraits<PlanKind> {
  using K = PlanKind;
  static constexpr std::string_view what = "session kind";
  static constexpr std::array<EnumCase<K>, 12> cases{{{K::recovery, "recovery"},
                                                      {K::endurance, "endurance"},
                                                      {K::tempo, "tempo"},
                                                      {K::sweetSpot, "sweet-spot"},
                                                      {K::threshold, "threshold"},
                                                      {K::vo2, "vo2"},
                                                      {K::anaerobic, "anaerobic"},
                                                      {K::sprint, "sprint"},
                                                      {K::cadence, "cadence"},
                                                      {K::climbing, "climbing"},
                                                      {K::mixed, "mixed"},
                                                      {K::test, "test"}}};
};

// The fixed properties of each kind.
struct PlanKinds {
  static bool isHard(PlanKind kind);
  // Default bounds of a session's length, in whole minutes.
  static std::pair<std::int64_t, std::int64_t> range(PlanKind kind);
  // Kinds tried in turn when no workout of this kind suits.
  static std::vector<PlanKind> fallbacks(PlanKind kind);
  static std::optional<PlanKind> easier(PlanKind kind);
  // Modes of races that may stand in for a session of this kind.
  static std::set<RideMode> raceModes(PlanKind kind);
  // The workout focus of the same word.
  static std::optional<Workout::Focus> focus(PlanKind kind);
};

struct PlanSessionSpec {
  enum class Day { first, last };

  PlanKind kind = PlanKind::endurance;
  double share = 1;
  bool isLong = false;  // "long" in the file: the week's long ride
  std::optional<std::pair<std::int64_t, std::int64_t>> minutes;
  std::optional<std::string> workout;
  bool race = false;
  std::optional<Day> day;
  std::optional<std::string> note;

  friend bool operator==(const PlanSessionSpec&, const PlanSessionSpec&) = default;
};

template <>
struct EnumTraits<PlanSessionSpec::Day> {
  static constexpr std::string_view what = "session day";
  static constexpr std::array<EnumCase<PlanSessionSpec::Day>, 2> cases{
      {{PlanSessionSpec::Day::first, "first"}, {PlanSessionSpec::Day::last, "last"}}};
};

struct PlanWeek {
  std::string phase;
  double load = 1;
  std::optional<std::string> note;
  std::vector<PlanSessionSpec> sessions;

  friend bool operator==(const PlanWeek&, const PlanWeek&) = default;
};

struct TrainingPlan {
  enum class Goal { ftp, base, climbing, sportive, comeback, race, maintain };
  enum class Origin { library, imported };

  std::string id;
  std::string name;
  std::string summary;
  std::optional<std::string> note;
  Goal goal = Goal::base;
  std::optional<std::int64_t> order;
  std::pair<double, double> hours{3, 12};
  std::pair<std::int64_t, std::int64_t> days{3, 6};
  bool repeats = false;
  std::vector<PlanWeek> weeks;
  Origin origin = Origin::library;

  // Zero-based indices of the weeks holding a test, ascending.
  std::vector<std::size_t> testWeeks() const;
  // The week at a zero-based index; a repeating plan goes round.
  std::optional<PlanWeek> week(std::int64_t index) const;

  friend bool operator==(const TrainingPlan&, const TrainingPlan&) = default;
};

template <>
struct EnumTraits<TrainingPlan::Goal> {
  using G = TrainingPlan::Goal;
  static constexpr std::string_view what = "plan goal";
  static constexpr std::array<EnumCase<G>, 7> cases{{{G::ftp, "ftp"},
                                                     {G::base, "base"},
                                                     {G::climbing, "climbing"},
                                                     {G::sportive, "sportive"},
                                                     {G::comeback, "comeback"},
                                                     {G::race, "race"},
                                                     {G::maintain, "maintain"}}};
};

template <>
struct EnumTraits<TrainingPlan::Origin> {
  static constexpr std::string_view what = "plan origin";
  static constexpr std::array<EnumCase<TrainingPlan::Origin>, 2> cases{
      {{TrainingPlan::Origin::library, "library"}, {TrainingPlan::Origin::imported, "imported"}}};
};

}  // namespace tavik
