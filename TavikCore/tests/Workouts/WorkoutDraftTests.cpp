#include "TavikCore/Workouts/WorkoutDraft.h"

#include <gtest/gtest.h>

#include <limits>

#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

using Block = WorkoutDraft::Block;
using Kind = Block::Kind;
using Target = Block::Target;
using Role = WorkoutStep::Role;

TEST(WorkoutDraft, NewDraftBuilds) {
  WorkoutDraft draft;
  EXPECT_EQ(draft.name, "My workout");
  ASSERT_EQ(draft.blocks.size(), 3u);
  EXPECT_EQ(draft.duration(), 2280);
  Workout w = draft.build("b-1", 250);
  EXPECT_EQ(w.id, "b-1");
  EXPECT_EQ(w.origin, Workout::Origin::built);
  EXPECT_EQ(w.focus, Workout::Focus::threshold);
  EXPECT_EQ(w.summary, "4 efforts of up to 4:00, to 100%");
  EXPECT_EQ(w.duration(), 2280);
  const auto& s = w.steps();
  ASSERT_EQ(s.size(), 9u);
  EXPECT_EQ(s[0].from, 0.45);
  EXPECT_EQ(s[0].to, 0.72);
  for (int i : {1, 3, 5, 7}) {
    EXPECT_EQ(s[i].role, Role::work);
    EXPECT_EQ(s[i].label, "Threshold");
    EXPECT_EQ(s[i].set, 1);
    EXPECT_EQ(s[i].from, 1.0);
  }
  for (int i : {2, 4, 6}) {
    EXPECT_EQ(s[i].role, Role::rest);
    EXPECT_EQ(s[i].seconds, 180);
    EXPECT_EQ(s[i].label, "Easy");
  }
  EXPECT_EQ(s[8].from, 0.6);
  EXPECT_EQ(s[8].to, 0.4);
}

TEST(WorkoutDraft, SetsSprintsAndLevels) {
  Block intervals = Block::make(Kind::intervals);
  intervals.sets = 3;
  intervals.setRestSeconds = 120;
  intervals.reps = 2;
  Block sprints = Block::make(Kind::sprints);
  WorkoutDraft draft{"", {intervals, sprints}};
  Workout w = draft.build("x", 200);
  EXPECT_EQ(w.name, "My workout");
  std::vector<std::int64_t> sets;
  int setRests = 0;
  for (const auto& s : w.steps()) {
    if (s.role == Role::work) sets.push_back(*s.set);
    if (s.role == Role::rest && s.seconds == 120) ++setRests;
  }
  EXPECT_EQ(sets, (std::vector<std::int64_t>{1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4}));
  EXPECT_EQ(setRests, 2);
  int freeSprints = 0, recoveries = 0;
  for (const auto& s : w.steps()) {
    if (s.label == "Sprint" && s.free == true) ++freeSprints;
    if (s.role == Role::rest && s.seconds == 105) ++recoveries;
  }
  EXPECT_EQ(freeSprints, 6);
  EXPECT_EQ(recoveries, 5);
  sprints.onSeconds = 31;
  WorkoutDraft longSprints{"s", {sprints}};
  EXPECT_FALSE(longSprints.build("s", 200).steps()[0].free);

  Block warm = Block::make(Kind::warmup), cool = Block::make(Kind::cooldown);
  warm.pct = 0.40;
  cool.pct = 0.35;
  auto easy = WorkoutDraft{"e", {warm, cool}}.build("e", 200).steps();
  EXPECT_EQ(easy[0].from, 0.40);
  EXPECT_EQ(easy[0].to, 0.40);
  EXPECT_EQ(easy[1].from, 0.35);
  EXPECT_EQ(easy[1].to, 0.35);

  auto empty = WorkoutDraft{"", {}}.build("z", 200);
  EXPECT_EQ(empty.duration(), 0);
  EXPECT_EQ(empty.summary, "0 min of steady riding");
}

TEST(WorkoutDraft, SwitchingTargets) {
  Block steady = Block::make(Kind::steady);
  steady.pct = 0.72;
  steady.setTarget(Target::watts, 250);
  EXPECT_EQ(steady.watts, 180);
  EXPECT_EQ(steady.levelText(250), "180 W");
  steady.setTarget(Target::heart, 250);
  EXPECT_EQ(steady.heartZone, 2);
  EXPECT_EQ(steady.levelText(250), "heart zone 2");
  steady.setTarget(Target::ftp, 250);
  EXPECT_EQ(steady.pct, 0.65);

  for (Kind kind : {Kind::warmup, Kind::freeRide, Kind::cooldown}) {
    Block b = Block::make(kind);
    Block before = b;
    b.setTarget(Target::watts, 250);
    EXPECT_EQ(b, before);
  }
  for (Kind kind : {Kind::sprints, Kind::ramp}) {
    Block b = Block::make(kind);
    Block before = b;
    b.setTarget(Target::heart, 250);
    EXPECT_EQ(b, before);
  }
  Block watts = Block::make(Kind::steady);
  watts.target = Target::watts;
  EXPECT_EQ(watts.level(0), 3.0);  // 200 W against at least 1 W, clamped
  Block zero = Block::make(Kind::steady);
  zero.setTarget(Target::watts, 0);
  EXPECT_EQ(zero.watts, 0);
}

TEST(WorkoutDraft, Summaries) {
  Block intervals = Block::make(Kind::intervals);
  intervals.sets = 2;
  EXPECT_EQ(intervals.summary(250), "2 sets of 4 \u00d7 4:00 at 100%, 3:00 easy");
  intervals.cadence = 90;
  EXPECT_EQ(intervals.summary(250), "2 sets of 4 \u00d7 4:00 at 100%, 3:00 easy \u00b7 90 rpm");
  Block warm = Block::make(Kind::warmup);
  warm.cadence = 90;  // a warm-up never shows a cadence
  EXPECT_EQ(warm.summary(250), "8:00 up to 72%");
  EXPECT_EQ(Block::make(Kind::sprints).summary(250), "6 \u00d7 15 s flat out, 1:45 easy");
  Block ramp = Block::make(Kind::ramp);
  EXPECT_EQ(ramp.summary(250), "5:00 from 70% to 100%");
  ramp.target = Target::watts;
  EXPECT_EQ(ramp.summary(250), "5:00 from 150 W to 200 W");
  EXPECT_EQ(Block::make(Kind::freeRide).summary(250), "10:00 ridden free");
  EXPECT_EQ(Block::make(Kind::cooldown).summary(250), "5:00 down from 60%");
}

TEST(WorkoutDraft, StoredForm) {
  WorkoutDraft draft;
  draft.blocks[1].target = Target::heart;
  EXPECT_EQ(WorkoutDraft::fromJSON(draft.toJSON()), draft);
  Block onlyKind = Block::fromJSON(JSONValue::parse(R"({"kind": "sprints", "reps": null})"));
  Block expected;
  expected.kind = Kind::sprints;
  expected.id = onlyKind.id;
  EXPECT_EQ(onlyKind, expected);  // the field defaults, not the kind's
  EXPECT_NE(Block::fromJSON(JSONValue::parse(R"({"kind": "ramp"})")).id, onlyKind.id);
  EXPECT_THROW(Block::fromJSON(JSONValue::parse(R"({"seconds": 1})")), MapDecodeError);
  EXPECT_THROW(Block::fromJSON(JSONValue::parse(R"({"kind": "hill"})")), MapDecodeError);
  EXPECT_THROW(Block::fromJSON(JSONValue::parse(R"({"kind": "ramp", "reps": 1.5})")), MapDecodeError);
  EXPECT_THROW(Block::fromJSON(JSONValue::parse(R"({"kind": "ramp", "id": "nope"})")), MapDecodeError);
  EXPECT_THROW(WorkoutDraft::fromJSON(JSONValue::parse(R"({"name": "x"})")), MapDecodeError);
}

TEST(WorkoutDraft, SyncedCountsNeitherHangNorOverflow) {
  Block huge = Block::make(Kind::intervals);
  huge.reps = std::numeric_limits<std::int64_t>::max();
  huge.sets = std::numeric_limits<std::int64_t>::max();
  huge.onSeconds = 1;
  huge.offSeconds = 1;
  EXPECT_GT(huge.duration(), 1e18);
  Block negative = Block::make(Kind::sprints);
  negative.reps = std::numeric_limits<std::int64_t>::min();
  EXPECT_EQ(negative.duration(), negative.onSeconds);
  WorkoutDraft draft{"big", {huge, huge, Block::make(Kind::cooldown)}};
  Workout w = draft.build("big", 250);
  EXPECT_EQ(w.steps().size(), WorkoutDraft::mostSteps);
  Workout one = WorkoutDraft{"n", {negative}}.build("n", 250);
  EXPECT_EQ(one.steps().size(), 1u);
}

}  // namespace
}  // namespace tavik
