#include "TavikCore/Workouts/Workout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikCore/Workouts/WorkoutCoach.h"

namespace tavik {
namespace {

using Role = WorkoutStep::Role;

WorkoutStep step(Role role, double seconds, double from, double to = -1) {
  WorkoutStep s;
  s.role = role;
  s.seconds = seconds;
  s.from = from;
  s.to = to < 0 ? from : to;
  s.label = "Step";
  return s;
}

Workout workout(std::vector<WorkoutStep> steps) {
  return Workout("w", "W", Workout::Focus::threshold, "", std::move(steps), Workout::Origin::built);
}

TEST(Workout, EmptyWorkout) {
  Workout w = workout({});
  EXPECT_EQ(w.duration(), 0);
  EXPECT_EQ(w.tss(), 0);
  EXPECT_EQ(w.intensity(), 0);
  EXPECT_EQ(w.minutes(), 0);
  EXPECT_EQ(w.lengthBand(), Workout::LengthBand::short_);
  EXPECT_EQ(w.stress(), Workout::Stress::light);
  EXPECT_EQ(w.pct(100), 0.6);
  EXPECT_FALSE(w.nextWork(0));
  EXPECT_EQ(w.stepIndex(50), 0u);
}

TEST(Workout, StepsAtTimes) {
  Workout w = workout({step(Role::warmup, 60, 0.5), step(Role::work, 0, 1.2), step(Role::work, 120, 1.0),
                       step(Role::rest, 60, 0.5), step(Role::work, 60, 1.1)});
  EXPECT_EQ(w.starts(), (std::vector<double>{0, 60, 60, 180, 240}));
  EXPECT_EQ(w.duration(), 300);
  EXPECT_EQ(w.stepIndex(-5), 0u);
  EXPECT_EQ(w.stepIndex(59.9), 0u);
  EXPECT_EQ(w.stepIndex(60), 2u);  // the zero-length step shares its start; the later wins
  EXPECT_EQ(w.stepIndex(180), 3u);
  EXPECT_EQ(w.stepIndex(300), 4u);
  EXPECT_EQ(w.stepIndex(1e9), 4u);
  EXPECT_EQ(w.nextWork(70), 4u);  // during a work step the next one is named
  EXPECT_EQ(w.nextWork(10), 1u);  // even a zero-length one
  EXPECT_FALSE(w.nextWork(250));
  EXPECT_EQ(w.workCount(), 3);
}

TEST(Workout, RampTargets) {
  Workout w = workout({step(Role::ramp, 600, 0.5, 1.0)});
  EXPECT_EQ(w.pct(0), 0.5);
  EXPECT_EQ(w.pct(300), 0.75);
  EXPECT_EQ(w.pct(600), 1.0);
  EXPECT_EQ(w.pct(900), 1.0);
  EXPECT_EQ(w.pct(-10), 0.5);
  EXPECT_EQ(step(Role::work, 0, 0.8, 1.0).pct(5), 0.8);
}

TEST(Workout, TrainingStress) {
  EXPECT_DOUBLE_EQ(workout({step(Role::steady, 3600, 1.0)}).tss(), 100);
  EXPECT_DOUBLE_EQ(workout({step(Role::steady, 3600, 1.0)}).intensity(), 1.0);
  EXPECT_DOUBLE_EQ(workout({step(Role::steady, 1800, 1.0)}).tss(), 50);
  EXPECT_DOUBLE_EQ(workout({step(Role::steady, 3600, 0.5)}).tss(), 25);
  // A ramp counts as six slices at their middles.
  double slices = 0;
  for (double x :
       {0.5 + 0.5 / 12, 0.5 + 1.5 / 12, 0.5 + 2.5 / 12, 0.5 + 3.5 / 12, 0.5 + 4.5 / 12, 0.5 + 5.5 / 12}) {
    slices += x * x * x * x * 100;
  }
  double share = std::pow(slices / 600, 0.25);
  EXPECT_DOUBLE_EQ(workout({step(Role::ramp, 600, 0.5, 1.0)}).tss(), 600.0 / 3600 * share * share * 100);
}

TEST(Workout, Bands) {
  struct Case {
    std::int64_t minutes;
    Workout::LengthBand band;
  };
  using L = Workout::LengthBand;
  for (const auto& c : std::vector<Case>{{35, L::short_},
                                         {36, L::medium},
                                         {52, L::medium},
                                         {53, L::hour},
                                         {67, L::hour},
                                         {68, L::long_},
                                         {99, L::long_},
                                         {100, L::epic}}) {
    EXPECT_EQ(Workout::lengthBandOf(c.minutes), c.band) << c.minutes;
  }
  EXPECT_EQ(workout({step(Role::work, 89.5, 1)}).minutes(), 1);
  EXPECT_EQ(workout({step(Role::work, 90, 1)}).minutes(), 2);
  using S = Workout::Stress;
  EXPECT_EQ(Workout::stressOf(34.9), S::light);
  EXPECT_EQ(Workout::stressOf(35), S::moderate);
  EXPECT_EQ(Workout::stressOf(60), S::hard);
  EXPECT_EQ(Workout::stressOf(90), S::veryHard);
}

TEST(Workout, NumberingRepsAndSets) {
  std::vector<WorkoutStep> steps{step(Role::warmup, 60, 0.5),  step(Role::work, 60, 1),
                                 step(Role::rest, 60, 0.5),    step(Role::work, 60, 1),
                                 step(Role::rest, 60, 0.5),    step(Role::work, 60, 1),
                                 step(Role::cooldown, 60, 0.4)};
  auto alone = Workout::numbered(steps);
  for (int i : {1, 3, 5}) {
    EXPECT_EQ(alone[i].set, (i + 1) / 2);
    EXPECT_EQ(alone[i].setCount, 3);
    EXPECT_EQ(alone[i].rep, 1);
    EXPECT_EQ(alone[i].repCount, 1);
    EXPECT_EQ(alone[i].work, (i + 1) / 2);
  }
  EXPECT_EQ(alone[0], steps[0]);
  EXPECT_EQ(alone[2], steps[2]);

  for (int i : {1, 3, 5}) steps[i].set = 7;
  auto grouped = Workout::numbered(steps);
  for (int i : {1, 3, 5}) {
    EXPECT_EQ(grouped[i].set, 1);
    EXPECT_EQ(grouped[i].setCount, 1);
    EXPECT_EQ(grouped[i].rep, (i + 1) / 2);
    EXPECT_EQ(grouped[i].repCount, 3);
    EXPECT_TRUE(i != 5 || grouped[i].isLastRepOfSet());
  }
  steps[3].set.reset();  // an ungrouped step between a set gets a set of its own
  auto mixed = Workout::numbered(steps);
  EXPECT_EQ(mixed[1].set, 1);
  EXPECT_EQ(mixed[3].set, 2);
  EXPECT_EQ(mixed[5].set, 1);
  EXPECT_EQ(mixed[5].rep, 2);
  EXPECT_EQ(mixed[3].setCount, 2);
}

TEST(Workout, StoredForm) {
  WorkoutStep s = step(Role::work, 300, 0.95);
  s.cue = WorkoutStep::Cue::climb;
  s.cadence = 90;
  s.free = false;
  s.calls = std::vector<ScriptLine>{ScriptLine::toGo(30, CoachCall::push("LAST PUSH"))};
  Workout w("id-1", "Threshold", Workout::Focus::vo2, "Hard", {step(Role::warmup, 60, 0.5), s},
            Workout::Origin::imported, "Because", CoachCall::done("DONE", "Well ridden", {}));
  JSONValue json = w.toJSON();
  EXPECT_FALSE(json.asObject()->contains("starts"));
  EXPECT_EQ(Workout::fromJSON(json), w);

  Workout bare = Workout::fromJSON(JSONValue::parse(
      R"({"id": "x", "name": "X", "steps": [{"role": "rest", "seconds": 30, "from": 0.5, "to": 0.5,
          "cue": "steady", "label": "Easy"}], "finish": {"text": 3}, "focus": "nope"})"));
  EXPECT_EQ(bare.focus, Workout::Focus::mixed);
  EXPECT_EQ(bare.summary, "");
  EXPECT_EQ(bare.origin, Workout::Origin::imported);
  EXPECT_FALSE(bare.note || bare.finish);
  EXPECT_EQ(bare.duration(), 30);

  for (
      const char* broken :
      {R"({"id": "x", "name": "X"})", R"({"id": "x", "steps": []})",
       R"({"id": "x", "name": "X", "steps": [{"role": "sprint", "seconds": 30, "from": 1, "to": 1, "cue": "steady", "label": ""}]})",
       R"({"id": "x", "name": "X", "steps": [{"role": "work", "seconds": 30, "from": 1, "to": 1, "cue": "fast", "label": ""}]})",
       R"({"id": "x", "name": "X", "steps": [{"role": "work", "seconds": 30, "from": 1, "to": 1, "cue": "steady"}]})"}) {
    EXPECT_THROW(Workout::fromJSON(JSONValue::parse(broken)), MapDecodeError) << broken;
  }
}

TEST(Workout, Texts) {
  Workout own("w", "My intervals", Workout::Focus::vo2, "Four by four", {}, Workout::Origin::built);
  EXPECT_EQ(own.title(), "My intervals");
  EXPECT_EQ(own.subtitle(), "Four by four");
  EXPECT_EQ(own.why(), "Short, very hard efforts raise your aerobic ceiling: the most oxygen your body can use.");
  own.note = "";
  EXPECT_EQ(own.why(), why(Workout::Focus::vo2));
  own.note = "Because the race is in May";
  EXPECT_EQ(own.why(), "Because the race is in May");
  EXPECT_EQ(title(Workout::Focus::vo2), "VO\u2082 max");
  EXPECT_EQ(title(Workout::Focus::mixed), "Race sim");
  EXPECT_EQ(symbol(Workout::Focus::threshold), "gauge.with.dots.needle.67percent");
  EXPECT_EQ(feel(Workout::Focus::endurance), "You should be able to talk in full sentences the whole way.");
  EXPECT_EQ(trainingFocuses().size(), 11u);
  EXPECT_EQ(trainingFocuses().back(), Workout::Focus::mixed);
  EXPECT_EQ(title(Workout::LengthBand::long_), "75\u201390 MIN");
  EXPECT_EQ(title(Workout::Stress::veryHard), "VERY HARD");
  EXPECT_EQ(rawValue(Workout::Focus::sweetSpot), "sweetSpot");
}

TEST(WorkoutCoach, CallsAndScriptLinesInTheirStoredForms) {
  CoachCall plain = CoachCall::go("GO");
  JSONValue json = plain.toJSON();
  EXPECT_EQ(json.asObject()->size(), 2u);
  EXPECT_EQ(CoachCall::fromJSON(json), plain);
  EXPECT_EQ(CoachCall::rank(CoachCall::Style::done), 4);
  EXPECT_EQ(CoachCall::rank(CoachCall::Style::info), 0);
  EXPECT_THROW(CoachCall::fromJSON(JSONValue::parse(R"({"text": "X", "style": "shout"})")), MapDecodeError);

  ScriptLine line = ScriptLine::toGo(30, CoachCall::info("HALF", "detail", "Half way"));
  EXPECT_EQ(ScriptLine::fromJSON(line.toJSON()), line);
  EXPECT_EQ(line.toJSON().asObject()->find("anchor")->canonicalText(), R"({"end":{"_0":30}})");
  for (const char* anchor : {R"({"start": {"_0": 5}, "end": {"_0": 5}})", "{}"}) {
    std::string text = std::string(R"({"anchor": )") + anchor + R"(, "call": {"text": "X", "style": "go"}})";
    try {
      ScriptLine::fromJSON(JSONValue::parse(text));
      ADD_FAILURE() << anchor;
    } catch (const MapDecodeError& e) {
      EXPECT_EQ(e.message, "Invalid number of keys found, expected one.");
    }
  }
  EXPECT_NE(ScriptLine::at(5, plain).anchor, ScriptLine::toGo(5, plain).anchor);
  EXPECT_EQ(ScriptLine::at(5, plain), ScriptLine::at(5, plain));
}

TEST(WorkoutCoach, Describe) {
  WorkoutStep threshold = step(Role::work, 300, 0.95);
  threshold.label = "Threshold";
  threshold.cadence = 90;
  WorkoutStep sprint = step(Role::work, 30, 1.5);
  sprint.label = "Sprint";
  sprint.free = true;
  sprint.cadence = 110;
  WorkoutStep zone = step(Role::steady, 120, 0.7);
  zone.label = "Base";
  zone.heartZone = 2;
  struct Case {
    WorkoutStep step;
    const char* expected;
  };
  WorkoutStep shortStep = step(Role::work, 59.9, 0.875);
  shortStep.label = "Kick";
  WorkoutStep ninety = step(Role::work, 90, 1.0);
  ninety.label = "Over";
  for (const auto& c : std::vector<Case>{{threshold, "5 min \u00B7 Threshold \u00B7 95% \u00B7 90 rpm"},
                                         {sprint, "30 s \u00B7 Sprint \u00B7 free ride \u00B7 110 rpm"},
                                         {zone, "2 min \u00B7 Base \u00B7 heart zone 2"},
                                         {shortStep, "59 s \u00B7 Kick \u00B7 88%"},
                                         {ninety, "1:30 \u00B7 Over \u00B7 100%"}}) {
    EXPECT_EQ(WorkoutCoach::describe(c.step), c.expected);
  }
}

}  // namespace
}  // namespace tavik
