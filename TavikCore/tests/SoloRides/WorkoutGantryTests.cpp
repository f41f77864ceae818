#include "TavikCore/SoloRides/WorkoutGantry.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

using Kind = WorkoutGantry::Kind;
using Mark = WorkoutGantry::Mark;
using Role = WorkoutStep::Role;

WorkoutStep step(Role role, double seconds, double level) {
  WorkoutStep s;
  s.role = role;
  s.seconds = seconds;
  s.from = s.to = level;
  s.label = "S";
  return s;
}

TEST(WorkoutGantry, KindsOfSteps) {
  EXPECT_EQ(WorkoutGantry::kind(step(Role::work, 60, 0.76)), Kind::tough);
  EXPECT_EQ(WorkoutGantry::kind(step(Role::ramp, 60, 0.76)), Kind::tough);
  EXPECT_EQ(WorkoutGantry::kind(step(Role::steady, 60, 0.76)), Kind::easy);
  EXPECT_EQ(WorkoutGantry::kind(step(Role::steady, 60, 0.88)), Kind::tough);
  EXPECT_EQ(WorkoutGantry::kind(step(Role::cooldown, 60, 1.5)), Kind::coolDown);
  EXPECT_EQ(WorkoutGantry::kindNumbered(2), Kind::coolDown);
  EXPECT_FALSE(WorkoutGantry::kindNumbered(3));
}

TEST(WorkoutGantry, MarksAndSpacing) {
  auto w = [](std::vector<WorkoutStep> s) {
    return Workout("w", "W", Workout::Focus::mixed, "", std::move(s), Workout::Origin::built);
  };
  EXPECT_TRUE(WorkoutGantry::marks(w({step(Role::work, 60, 1)})).empty());
  EXPECT_EQ(WorkoutGantry::marks(
                w({step(Role::steady, 60, 0.5), step(Role::work, 0.4, 1), step(Role::cooldown, 60, 0.5)})),
            (std::vector<Mark>{{60.4, Kind::coolDown}}));
  using V = std::vector<Mark>;
  EXPECT_EQ(WorkoutGantry::spaced({{100, Kind::tough}, {119, Kind::tough}}), (V{{100, Kind::tough}}));
  EXPECT_EQ(WorkoutGantry::spaced({{120, Kind::tough}, {100, Kind::tough}}),
            (V{{100, Kind::tough}, {120, Kind::tough}}));
  EXPECT_EQ(WorkoutGantry::spaced({{100, Kind::coolDown}, {119, Kind::easy}}), (V{{100, Kind::coolDown}}));
  EXPECT_EQ(WorkoutGantry::spaced({{101, Kind::tough}, {100, Kind::coolDown}}),
            (V{{100, Kind::coolDown}, {101, Kind::tough}}));
  EXPECT_EQ(WorkoutGantry::spaced({{100, Kind::easy}, {100, Kind::tough}, {100, Kind::coolDown}}),
            (V{{100, Kind::coolDown}, {100, Kind::tough}}));
}

TEST(WorkoutGantry, GroupWorkouts) {
  EXPECT_TRUE(WorkoutGantry::marks(EventSpec{std::nullopt, 60}).empty());
  auto marks = WorkoutGantry::marks(EventSpec{IntervalStyle::threshold, 20});
  ASSERT_FALSE(marks.empty());
  EXPECT_EQ(marks.back(), (Mark{1500, Kind::coolDown}));  // planned as if 30 minutes
  EXPECT_EQ(marks.front().at, 300);
  EXPECT_TRUE(std::any_of(marks.begin(), marks.end(), [](const Mark& m) { return m.kind == Kind::tough; }));
}

TEST(WorkoutGantry, PuttingUpAndTakingDown) {
  const std::vector<Mark> marks{{100, Kind::tough}};
  WorkoutGantry g;
  EXPECT_FALSE(g.update(marks, 60, 0));   // no speed yet
  EXPECT_FALSE(g.update(marks, 69, 90));  // 31 s ahead: not yet
  auto shown = g.update(marks, 70, 100);  // 30 s ahead at a steady 10 m/s
  ASSERT_TRUE(shown);
  EXPECT_EQ(*shown, (WorkoutGantry::Shown{100, Kind::tough, 400}));
  // Nudged toward where the rider will be, at most a few metres a second.
  auto nudged = g.update(marks, 71, 112);
  EXPECT_GT(nudged->distance, 400);
  EXPECT_NEAR(nudged->distance, 400 + 0.025 * (400 - 112), 1e-9);  // 288 m ahead: at most 7.2 m a second
  // Passed by 15 m: down for good.
  EXPECT_FALSE(g.update(marks, 100, nudged->distance + 15));
  EXPECT_FALSE(g.update(marks, 101, nudged->distance + 25));
  EXPECT_EQ(g.doneUpTo, 100);

  WorkoutGantry late;
  late.update(marks, 60, 0);
  late.update(marks, 70, 100);
  ASSERT_TRUE(late.shown);
  late.shown->distance = 1000;
  EXPECT_TRUE(late.update(marks, 102, 980));
  EXPECT_FALSE(late.update(marks, 103, 990));  // 3 s after its time and 10 m short

  WorkoutGantry tooClose;
  tooClose.update(marks, 90, 0);
  EXPECT_FALSE(tooClose.update(marks, 93, 30));  // 7 s ahead: skipped for good
  EXPECT_EQ(tooClose.doneUpTo, 100);

  WorkoutGantry surging;
  surging.update(marks, 68, 0);
  EXPECT_FALSE(surging.update(marks, 69, 8));   // 8 m/s, 31 s ahead
  EXPECT_FALSE(surging.update(marks, 70, 20));  // 12 m/s: the speeds disagree by over 15 %
  EXPECT_FALSE(surging.update(std::vector<Mark>{}, 76, 90));
}

TEST(WorkoutGantry, AGantryLeavesWhenItsMarkDoes) {
  WorkoutGantry g;
  g.update({{100, Kind::tough}}, 60, 0);
  ASSERT_TRUE(g.update({{100, Kind::tough}}, 70, 100));
  // The tough gantry comes down; the list's own mark goes up in its place.
  auto replaced = g.update({{100, Kind::easy}}, 71, 110);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->kind, Kind::easy);
}

}  // namespace
}  // namespace tavik
