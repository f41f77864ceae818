#pragma once
// A structured workout: steps of time, each with a power target as a share of
// threshold power, or a cadence target, a heart-rate zone or free riding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Workouts/CoachCall.h"
#include "TavikCore/Workouts/ScriptLine.h"

namespace tavik {

struct WorkoutStep {
  enum class Role { warmup, work, rest, steady, cooldown, ramp };
  enum class Cue { effort, sprint, climb, spin, steady };

  Role role = Role::work;
  double seconds = 0;
  double from = 0;
  double to = 0;
  Cue cue = Cue::steady;
  std::optional<std::int64_t> cadence;
  std::string label;
  std::optional<bool> free;
  std::optional<std::int64_t> heartZone;
  std::optional<std::int64_t> rep;
  std::optional<std::int64_t> repCount;
  std::optional<std::int64_t> set;
  std::optional<std::int64_t> setCount;
  std::optional<std::int64_t> work;
  std::optional<std::vector<ScriptLine>> calls;

  // The target t seconds into the step, moving straight from `from` to `to`.
  double pct(double t) const;
  bool isFree() const { return free.value_or(false); }
  // A short all-out effort ridden without a power target.
  bool isShortFree() const { return isFree() && role == Role::work && seconds <= 30; }
  bool isLastRepOfSet() const { return rep && repCount && *rep == *repCount; }
  double upperTarget() const { return from > to ? from : to; }
  // The label in the chosen language when the tables have it.
  std::string title() const;

  JSONValue toJSON() const;
  static WorkoutStep fromJSON(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const WorkoutStep&, const WorkoutStep&) = default;
};

class Workout {
 public:
  enum class Focus {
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
  enum class Origin { library, imported, built, test };
  enum class LengthBand { short_, medium, hour, long_, epic };
  enum class Stress { light, moderate, hard, veryHard };

  // One line of the outline a detail page lists: a step or a group of like steps.
  struct OutlineLine {
    std::int64_t id = 0;  // index of the first step the line covers
    std::string text;
    double pct = 0;
    double seconds = 0;
    friend bool operator==(const OutlineLine&, const OutlineLine&) = default;
  };
  struct Alternates;

  // The ramp test rises this share of threshold a minute; its threshold is
  // this share of the best minute.
  static constexpr double rampStep = 0.06;
  static constexpr double rampFactor = 0.75;

  Workout(std::string id, std::string name, Focus focus, std::string summary, std::vector<WorkoutStep> steps,
          Origin origin, std::optional<std::string> note = {}, std::optional<CoachCall> finish = {});

  std::string id;
  std::string name;
  Focus focus;
  std::string summary;
  Origin origin;
  std::optional<std::string> note;
  std::optional<CoachCall> finish;

  const std::vector<WorkoutStep>& steps() const { return steps_; }
  // The start of each step in seconds; the first is 0.
  const std::vector<double>& starts() const { return starts_; }
  double duration() const { return duration_; }

  std::int64_t minutes() const;
  double tss() const;
  double intensity() const;
  std::int64_t workCount() const;
  LengthBand lengthBand() const { return lengthBandOf(minutes()); }
  Stress stress() const { return stressOf(tss()); }
  bool isTest() const { return origin == Origin::test; }

  // Built-in names and summaries are keys of the strings tables; a rider's
  // own are shown as typed.
  std::string title() const;
  std::string subtitle() const;
  // The author's note when there is one, else why the focus is worth riding.
  std::string why() const;

  // The index of the step ridden at `t`: the last whose start is at or before it.
  std::size_t stepIndex(double t) const;
  double pct(double t) const;
  std::optional<std::size_t> nextWork(double t) const;

  static LengthBand lengthBandOf(std::int64_t minutes);
  static Stress stressOf(double tss);
  // Fills in reps, sets and work numbers of the work steps.
  static std::vector<WorkoutStep> numbered(std::vector<WorkoutStep> steps);

  JSONValue toJSON() const;
  static Workout fromJSON(const JSONValue& json, const std::string& path = "");

  // Outline and changes made during a ride; each change gives a new workout.
  // The copy with the focus inferred when it is mixed or a test and the
  // summary written when it is empty.
  Workout described() const;
  static Focus focusOf(const std::vector<WorkoutStep>& steps);
  static std::string zoneLabel(double level);
  std::vector<OutlineLine> outline() const;
  Alternates alternates(const std::vector<Workout>& library) const;
  Workout with(std::vector<WorkoutStep> steps) const;
  Workout skipping(double t) const;
  Workout extending(double t, double by) const;
  bool canRepeat(double t) const;
  std::optional<Workout> repeating(double t) const;
  Workout endingRamp(double t) const;
  static std::int64_t rampThreshold(double bestMinute);

  // The built-in workouts, read once from the built-in folder.
  static const std::vector<Workout>& library();
  // The distinct lengths in minutes of the built-in workouts, ascending.
  static const std::vector<std::int64_t>& lengths();
  static const Workout& rampTest();
  // The ramp test or a built-in workout; imported and built ones are not searched.
  static std::optional<Workout> find(std::string_view id);

  friend bool operator==(const Workout&, const Workout&) = default;

 private:
  std::vector<WorkoutStep> steps_;
  std::vector<double> starts_;
  double duration_ = 0;
};

struct Workout::Alternates {
  std::optional<Workout> easier;
  std::optional<Workout> harder;
  std::optional<Workout> shorter;
  std::optional<Workout> longer;
  bool isEmpty() const { return !easier && !harder && !shorter && !longer; }
  friend bool operator==(const Alternates&, const Alternates&) = default;
};

std::string title(Workout::Focus focus);
std::string_view symbol(Workout::Focus focus);
std::string why(Workout::Focus focus);
std::string feel(Workout::Focus focus);
// Every focus but the threshold test.
const std::vector<Workout::Focus>& trainingFocuses();
std::string title(Workout::LengthBand band);
std::string title(Workout::Stress stress);

template <>
struct EnumTraits<WorkoutStep::Role> {
  using R = WorkoutStep::Role;
  static constexpr std::string_view what = "step role";
  static constexpr std::array<EnumCase<R>, 6> cases{{{R::warmup, "warmup"},
                                                     {R::work, "work"},
                                                     {R::rest, "rest"},
                                                     {R::steady, "steady"},
                                                     {R::cooldown, "cooldown"},
                                                     {R::ramp, "ramp"}}};
};

template <>
struct EnumTraits<WorkoutStep::Cue> {
  using C = WorkoutStep::Cue;
  static constexpr std::string_view what = "step cue";
  static constexpr std::array<EnumCase<C>, 5> cases{{{C::effort, "effort"},
                                                     {C::sprint, "sprint"},
                                                     {C::climb, "climb"},
                                                     {C::spin, "spin"},
                                                     {C::steady, "steady"}}};
};

template <>
struct EnumTraits<Workout::Focus> {
  using F = Workout::Focus;
  static constexpr std::string_view what = "workout focus";
  static constexpr std::array<EnumCase<F>, 12> cases{{{F::recovery, "recovery"},
                                                      {F::endurance, "endurance"},
                                                      {F::tempo, "tempo"},
                                                      {F::sweetSpot, "sweetSpot"},
                                                      {F::threshold, "threshold"},
                                                      {F::vo2, "vo2"},
                                                      {F::anaerobic, "anaerobic"},
                                                      {F::sprint, "sprint"},
                                                      {F::cadence, "cadence"},
                                                      {F::climbing, "climbing"},
                                                      {F::mixed, "mixed"},
                                                      {F::test, "test"}}};
};

template <>
struct EnumTraits<Workout::Origin> {
  using O = Workout::Origin;
  static constexpr std::string_view what = "workout origin";
  static constexpr std::array<EnumCase<O>, 4> cases{
      {{O::library, "library"}, {O::imported, "imported"}, {O::built, "built"}, {O::test, "test"}}};
};

}  // namespace tavik
