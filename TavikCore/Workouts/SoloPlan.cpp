#include "TavikCore/Workouts/SoloPlan.h"

#include <cmath>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Ride/Physics.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

struct Texts {
  const char* title;
  const char* comment;
  std::string_view symbol;
  const char* blurb;
};

const Texts& textsOf(SoloMode mode) {
  static const Texts texts[] = {
      {"Just ride", "A solo ride's mode: riding the route with no race or workout. Short.", "bicycle",
       "Ride the route with the bunch. The road sets the effort; you make it harder or easier."},
      {"Race", "A solo ride's mode: racing the computer riders. Short (a noun).", "flag.checkered",
       "Race the computer riders over laps of the route."},
      {"Workout", "A solo ride's mode: a structured training session. Short.", "waveform.path.ecg",
       "A structured session with a coach: the trainer holds each target, and lets go for the sprints."}};
  return texts[static_cast<int>(mode)];
}

const Texts& textsOf(RaceFormat format) {
  static const Texts texts[] = {
      {"Road race", "A solo race's format: first over the line wins. Short.", "flag.checkered",
       "First over the line wins."},
      {"Points race", "A race won on points at sprints, summits and the finish. Short.", "star.circle.fill",
       "Points at every sprint and summit, double at the finish. Most points wins."},
      {"Elimination", "A race where the last rider each lap is out. Short.", "person.fill.xmark",
       "The last rider over each checkpoint is out. The last two sprint for the line."}};
  return texts[static_cast<int>(format)];
}

// A member that is present and of the right type, else none.
std::optional<double> numberIn(JSONFields& f, std::string_view key) {
  const JSONValue* v = f.find(key);
  return v && v->asNumber() ? std::optional(*v->asNumber()) : std::nullopt;
}

std::optional<std::int64_t> integerIn(JSONFields& f, std::string_view key) {
  auto n = numberIn(f, key);
  if (!n || std::trunc(*n) != *n || std::fabs(*n) >= 9.2e18) return std::nullopt;
  return static_cast<std::int64_t>(*n);
}

std::optional<bool> boolIn(JSONFields& f, std::string_view key) {
  const JSONValue* v = f.find(key);
  return v && v->asBool() ? std::optional(*v->asBool()) : std::nullopt;
}

}  // namespace

std::string title(SoloMode mode) {
  return tr(textsOf(mode).title, textsOf(mode).comment);
}
std::string_view symbol(SoloMode mode) {
  return textsOf(mode).symbol;
}
std::string blurb(SoloMode mode) {
  return tr(textsOf(mode).blurb, nullptr);
}
std::string title(RaceFormat format) {
  return tr(textsOf(format).title, textsOf(format).comment);
}
std::string_view symbol(RaceFormat format) {
  return textsOf(format).symbol;
}
std::string blurb(RaceFormat format) {
  return tr(textsOf(format).blurb, nullptr);
}

const std::vector<std::int64_t>& SoloPlan::rideLengths() {
  static const std::vector<std::int64_t> lengths{20, 30, 45, 60, 75, 90, 120, 180};
  return lengths;
}

Workout SoloPlan::chosenWorkout() const { return chosenWorkout(Workout::library(), Workout::rampTest()); }

Workout SoloPlan::chosenWorkout(const std::vector<Workout>& library, const Workout& rampTest) const {
  if (custom && custom->id == workoutID) return *custom;
  if (rampTest.id == workoutID) return rampTest;
  for (const auto& w : library) {
    if (w.id == workoutID) return w;
  }
  // Never index an empty library: the ramp test is always there to ride.
  return library.empty() ? rampTest : library.front();
}

std::optional<Workout> SoloPlan::workout() const {
  if (mode != SoloMode::workout) return std::nullopt;
  return chosenWorkout();
}

std::optional<double> SoloPlan::plannedSeconds() const {
  switch (mode) {
    case SoloMode::justRide:
      return static_cast<double>(rideMinutes) * 60;
    case SoloMode::race:
      return std::nullopt;
    case SoloMode::workout:
      return chosenWorkout().duration();
  }
  return std::nullopt;
}

void SoloPlan::choose(const Workout& workout) {
  workoutID = workout.id;
  bool ownCopy = workout.origin == Workout::Origin::imported || workout.origin == Workout::Origin::built;
  if (ownCopy) {
    custom = workout;
  } else {
    custom.reset();
  }
  if (workout.origin == Workout::Origin::test) {
    workoutBias = 0;
    hrCap.reset();
  }
}

bool SoloPlan::holdsHeartRate(const WorkoutStep& step) {
  if (step.role == WorkoutStep::Role::work || step.role == WorkoutStep::Role::ramp) return false;
  return !step.isFree();
}

JSONValue SoloPlan::toJSON() const {
  JSONObject o;
  o.set("mode", enumJSON(mode));
  o.set("rideMinutes", JSONValue::number(static_cast<double>(rideMinutes)));
  o.set("raceLaps", JSONValue::number(static_cast<double>(raceLaps)));
  o.set("raceFormat", enumJSON(raceFormat));
  o.set("powerUps", JSONValue::boolean(powerUps));
  o.set("workoutID", JSONValue::string(workoutID));
  if (custom) o.set("custom", custom->toJSON());
  o.set("company", JSONValue::boolean(company));
  o.set("workoutBias", JSONValue::number(workoutBias));
  o.set("freeSprints", JSONValue::boolean(freeSprints));
  if (hrCap) o.set("hrCap", JSONValue::number(static_cast<double>(*hrCap)));
  return JSONValue::object(std::move(o));
}

SoloPlan SoloPlan::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  SoloPlan plan;
  plan.mode = enumFrom<SoloMode>(f.find("mode")).value_or(plan.mode);
  plan.rideMinutes = integerIn(f, "rideMinutes").value_or(plan.rideMinutes);
  plan.raceLaps = integerIn(f, "raceLaps").value_or(plan.raceLaps);
  plan.raceFormat = enumFrom<RaceFormat>(f.find("raceFormat")).value_or(plan.raceFormat);
  plan.powerUps = boolIn(f, "powerUps").value_or(plan.powerUps);
  if (const JSONValue* id = f.find("workoutID"); id && id->asString()) plan.workoutID = *id->asString();
  if (const JSONValue* custom = f.find("custom")) {
    try {
      plan.custom = Workout::fromJSON(*custom, f.at("custom"));
    } catch (const MapDecodeError&) {
      plan.custom.reset();  // an unreadable custom workout is left out
    }
  }
  plan.company = boolIn(f, "company").value_or(plan.company);
  plan.workoutBias = clamped(numberIn(f, "workoutBias").value_or(plan.workoutBias), -0.2, 0.2);
  plan.freeSprints = boolIn(f, "freeSprints").value_or(plan.freeSprints);
  plan.hrCap = integerIn(f, "hrCap");
  return plan;
}

}  // namespace tavik
