#include "TavikCore/Workouts/SoloPlan.h"

#include <gtest/gtest.h>

#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

Workout workoutOf(const char* id, Workout::Origin origin) {
  WorkoutStep s;
  s.seconds = 600;
  s.from = s.to = 0.9;
  s.label = "Block";
  return Workout(id, "Name", Workout::Focus::sweetSpot, "", {s}, origin);
}

SoloPlan read(std::string_view text) {
  return SoloPlan::fromJSON(JSONValue::parse(text));
}

TEST(SoloPlan, Defaults) {
  SoloPlan plan;
  EXPECT_EQ(plan.mode, SoloMode::justRide);
  EXPECT_EQ(plan.rideMinutes, 45);
  EXPECT_EQ(plan.raceLaps, 2);
  EXPECT_EQ(plan.raceFormat, RaceFormat::road);
  EXPECT_TRUE(plan.powerUps && plan.company && plan.freeSprints);
  EXPECT_EQ(plan.workoutID, "ss-30");
  EXPECT_FALSE(plan.custom || plan.hrCap);
  EXPECT_EQ(plan.workoutBias, 0);
  EXPECT_EQ(SoloPlan::rideLengths(), (std::vector<std::int64_t>{20, 30, 45, 60, 75, 90, 120, 180}));
  EXPECT_EQ(raceFinishPoints(), (std::vector<std::int64_t>{10, 6, 4, 2}));
  EXPECT_EQ(read("{}"), plan);
}

TEST(SoloPlan, ChoosingWorkouts) {
  SoloPlan plan;
  Workout mine = workoutOf("my-1", Workout::Origin::imported);
  plan.choose(mine);
  EXPECT_EQ(plan.workoutID, "my-1");
  EXPECT_EQ(plan.custom, mine);
  plan.choose(workoutOf("ss-45", Workout::Origin::library));
  EXPECT_EQ(plan.workoutID, "ss-45");
  EXPECT_FALSE(plan.custom);

  plan.workoutBias = 0.1;
  plan.hrCap = 150;
  plan.choose(workoutOf("ramp", Workout::Origin::test));
  EXPECT_EQ(plan.workoutBias, 0);
  EXPECT_FALSE(plan.hrCap);
}

TEST(SoloPlan, HoldsHeartRate) {
  WorkoutStep s;
  s.role = WorkoutStep::Role::rest;
  EXPECT_TRUE(SoloPlan::holdsHeartRate(s));
  s.free = true;
  EXPECT_FALSE(SoloPlan::holdsHeartRate(s));
  s.free = false;
  s.role = WorkoutStep::Role::work;
  EXPECT_FALSE(SoloPlan::holdsHeartRate(s));
  s.role = WorkoutStep::Role::ramp;
  EXPECT_FALSE(SoloPlan::holdsHeartRate(s));
}

TEST(SoloPlan, LenientReading) {
  SoloPlan p = read(R"({"mode": "sprint", "raceLaps": "three", "rideMinutes": 90, "workoutBias": 0.5,
                        "powerUps": false, "hrCap": 160, "custom": {"id": 4}, "raceFormat": "points"})");
  EXPECT_EQ(p.mode, SoloMode::justRide);
  EXPECT_EQ(p.raceLaps, 2);
  EXPECT_EQ(p.rideMinutes, 90);
  EXPECT_EQ(p.workoutBias, 0.2);
  EXPECT_FALSE(p.powerUps);
  EXPECT_EQ(p.hrCap, 160);
  EXPECT_FALSE(p.custom);
  EXPECT_EQ(p.raceFormat, RaceFormat::points);
  EXPECT_EQ(read(R"({"workoutBias": -1})").workoutBias, -0.2);
  EXPECT_EQ(read(R"({"mode": "workout"})").mode, SoloMode::workout);
  EXPECT_THROW(read("[1]"), MapDecodeError);
}

TEST(SoloPlan, WritesAndReadsBack) {
  SoloPlan plan;
  plan.mode = SoloMode::race;
  plan.raceFormat = RaceFormat::elimination;
  plan.choose(workoutOf("built-1", Workout::Origin::built));
  plan.workoutBias = -0.05;
  plan.hrCap = 155;
  EXPECT_EQ(SoloPlan::fromJSON(plan.toJSON()), plan);
  JSONValue json = SoloPlan().toJSON();
  const JSONObject& bare = *json.asObject();
  EXPECT_EQ(bare.size(), 9u);
  EXPECT_FALSE(bare.contains("custom") || bare.contains("hrCap"));
}

TEST(SoloPlan, ModeAndFormatTexts) {
  EXPECT_EQ(title(SoloMode::justRide), "Just ride");
  EXPECT_EQ(symbol(SoloMode::workout), "waveform.path.ecg");
  EXPECT_EQ(blurb(RaceFormat::road), "First over the line wins.");
  EXPECT_EQ(title(RaceFormat::points), "Points race");
  EXPECT_FALSE(fromRawValue<SoloMode>("JustRide"));
  EXPECT_EQ(fromRawValue<RaceFormat>("elimination"), RaceFormat::elimination);
}

TEST(SoloPlan, ChosenWorkoutAndPlannedLength) {
  SoloPlan plan;
  EXPECT_EQ(plan.plannedSeconds(), 2700);
  EXPECT_FALSE(plan.workout());
  EXPECT_EQ(plan.chosenWorkout().id, "ss-30");
  plan.mode = SoloMode::workout;
  EXPECT_EQ(plan.workout()->id, "ss-30");
  EXPECT_EQ(plan.plannedSeconds(), Workout::find("ss-30")->duration());
  plan.mode = SoloMode::race;
  plan.rideMinutes = 90;
  EXPECT_FALSE(plan.plannedSeconds());

  Workout mine = workoutOf("my-1", Workout::Origin::imported);
  plan.choose(mine);
  EXPECT_EQ(plan.chosenWorkout(), mine);
  plan.choose(*Workout::find("ss-30"));
  EXPECT_FALSE(plan.custom);
  EXPECT_EQ(plan.chosenWorkout(), *Workout::find("ss-30"));
  plan.workoutID = "nowhere";
  plan.custom = mine;
  EXPECT_EQ(plan.chosenWorkout(), Workout::library().front());
  plan.workoutID = "ramp-test";
  EXPECT_EQ(plan.chosenWorkout(), Workout::rampTest());

  // Without built-in workouts the plan falls back to the ramp test rather than
  // reading past an empty list.
  Workout ramp("ramp-test", "Ramp Test", Workout::Focus::test, "", {}, Workout::Origin::test);
  plan.workoutID = "ss-30";
  EXPECT_EQ(plan.chosenWorkout({}, ramp), ramp);
  EXPECT_EQ(plan.chosenWorkout({mine}, ramp), mine);
}

}  // namespace
}  // namespace tavik
