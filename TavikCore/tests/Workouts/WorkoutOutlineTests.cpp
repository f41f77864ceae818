#include <gtest/gtest.h>

#include "TavikCore/Workouts/Workout.h"

namespace tavik {
namespace {

using Role = WorkoutStep::Role;
using Focus = Workout::Focus;

WorkoutStep step(Role role, double seconds, double from, double to, std::string label = "Step") {
  WorkoutStep s;
  s.role = role;
  s.seconds = seconds;
  s.from = from;
  s.to = to;
  s.label = std::move(label);
  return s;
}
WorkoutStep flat(Role role, double seconds, double level, std::string label = "Step") {
  return step(role, seconds, level, level, std::move(label));
}

Workout make(std::vector<WorkoutStep> steps, Focus focus = Focus::mixed, std::string summary = "",
             Workout::Origin origin = Workout::Origin::built, std::string id = "w") {
  return Workout(std::move(id), "W", focus, std::move(summary), Workout::numbered(std::move(steps)), origin);
}

// Warm-up, four 240 s efforts with 180 s rests between, cool-down.
std::vector<WorkoutStep> fourByFour(bool restAfterLast = false) {
  std::vector<WorkoutStep> s{step(Role::warmup, 300, 0.5, 0.75, "Warm up")};
  for (int i = 0; i < 4; ++i) {
    s.push_back(flat(Role::work, 240, 1.0, "Threshold"));
    if (i < 3 || restAfterLast) s.push_back(flat(Role::rest, 180, 0.5, "Easy"));
  }
  s.push_back(step(Role::cooldown, 300, 0.6, 0.4, "Cool down"));
  for (auto& x : s) {
    if (x.role == Role::work) x.set = 1;
  }
  return s;
}

TEST(WorkoutOutline, ZoneLabels) {
  const std::pair<double, const char*> cases[] = {
      {0.55, "Easy"},      {0.56, "Endurance"}, {0.76, "Tempo"},    {0.88, "Sweet spot"},
      {1.05, "Threshold"}, {1.06, "VO\u2082"},  {1.21, "Anaerobic"}};
  for (const auto& [level, label] : cases) EXPECT_EQ(Workout::zoneLabel(level), label) << level;
}

TEST(WorkoutOutline, FocusOfSteps) {
  EXPECT_EQ(Workout::focusOf({}), Focus::endurance);
  EXPECT_EQ(Workout::focusOf({flat(Role::steady, 600, 0.5)}), Focus::recovery);
  EXPECT_EQ(Workout::focusOf({flat(Role::steady, 600, 0.7)}), Focus::endurance);
  EXPECT_EQ(Workout::focusOf({flat(Role::steady, 600, 0.8)}), Focus::tempo);
  // Four 240 s at threshold (960) outweigh ten 30 s sprints counted at 60 s each (600).
  std::vector<WorkoutStep> steps;
  for (int i = 0; i < 4; ++i) steps.push_back(flat(Role::work, 240, 1.0));
  for (int i = 0; i < 10; ++i) {
    WorkoutStep s = flat(Role::work, 30, 1.5);
    s.cue = WorkoutStep::Cue::sprint;
    steps.push_back(s);
  }
  EXPECT_EQ(Workout::focusOf(steps), Focus::threshold);
  WorkoutStep climb = flat(Role::work, 600, 0.9);
  climb.cue = WorkoutStep::Cue::climb;
  EXPECT_EQ(Workout::focusOf({climb}), Focus::climbing);
  WorkoutStep free = flat(Role::work, 600, 0.9);
  free.free = true;
  EXPECT_EQ(Workout::focusOf({free}), Focus::sprint);
}

TEST(WorkoutOutline, Described) {
  auto kept = make({flat(Role::work, 240, 1.05)}, Focus::sweetSpot, "Mine").described();
  EXPECT_EQ(kept.focus, Focus::sweetSpot);
  EXPECT_EQ(kept.summary, "Mine");
  std::vector<WorkoutStep> efforts;
  for (int i = 0; i < 4; ++i) efforts.push_back(flat(Role::work, 240, 1.05));
  auto four = make(efforts).described();
  EXPECT_EQ(four.focus, Focus::threshold);
  EXPECT_EQ(four.summary, "4 efforts of up to 4:00, to 105%");
  EXPECT_EQ(make({flat(Role::work, 90, 1.2)}).described().summary, "1 effort of up to 1:30, to 120%");
  EXPECT_EQ(make({flat(Role::steady, 2700, 0.6)}).described().summary, "45 min of steady riding");
  EXPECT_EQ(make({}).described().summary, "0 min of steady riding");
}

TEST(WorkoutOutline, Skipping) {
  auto w = make({step(Role::steady, 300, 0.5, 0.8), flat(Role::rest, 100, 0.5)});
  auto skipped = w.skipping(100);
  EXPECT_DOUBLE_EQ(skipped.steps()[0].seconds, 100);
  EXPECT_NEAR(skipped.steps()[0].to, 0.6, 1e-12);
  EXPECT_DOUBLE_EQ(skipped.starts()[1], 100);
  EXPECT_DOUBLE_EQ(w.skipping(300).steps()[1].seconds, 0.1);  // at the very start of the second step
  EXPECT_EQ(w.skipping(400), w);
  EXPECT_EQ(w.skipping(500), w);
}

TEST(WorkoutOutline, Extending) {
  auto w = make({flat(Role::steady, 300, 0.7), step(Role::work, 300, 0.5, 0.8)});
  EXPECT_DOUBLE_EQ(w.extending(10, 60).steps()[0].seconds, 360);
  auto sloped = w.extending(310, 60);
  ASSERT_EQ(sloped.steps().size(), 3u);
  const WorkoutStep& hold = sloped.steps()[2];
  EXPECT_EQ(hold.seconds, 60);
  EXPECT_EQ(hold.from, 0.8);
  EXPECT_EQ(hold.to, 0.8);
  EXPECT_EQ(hold.role, Role::steady);  // a held work ramp is not another effort
  EXPECT_FALSE(hold.set);
  EXPECT_EQ(sloped.workCount(), 1);
  EXPECT_EQ(w.extending(10, 0), w);
  EXPECT_EQ(w.extending(600, 60), w);
}

TEST(WorkoutOutline, Repeating) {
  auto w = make(fourByFour());
  EXPECT_FALSE(w.canRepeat(10));  // warm-up
  // In the second effort (starts at 300 + 240 + 180 = 720).
  auto again = w.repeating(800);
  ASSERT_TRUE(again);
  EXPECT_DOUBLE_EQ(again->duration(), w.duration() + 420);
  EXPECT_EQ(again->steps()[4].role, Role::rest);
  EXPECT_EQ(again->steps()[5].role, Role::work);
  EXPECT_EQ(again->steps()[5].repCount, 5);
  // In a rest the effort comes first.
  auto fromRest = w.repeating(600);
  ASSERT_TRUE(fromRest);
  EXPECT_EQ(fromRest->steps()[3].role, Role::work);
  EXPECT_EQ(fromRest->steps()[4].role, Role::rest);

  auto lone = make({flat(Role::steady, 60, 0.6), flat(Role::work, 20, 1.5), flat(Role::steady, 60, 0.6)});
  auto short_ = lone.repeating(70);
  ASSERT_TRUE(short_);
  EXPECT_EQ(short_->steps()[2].seconds, 30);
  EXPECT_EQ(short_->steps()[2].from, 0.5);
  EXPECT_EQ(short_->steps()[2].label, "Easy");
  auto longEffort = make({flat(Role::work, 600, 1.0)}).repeating(10);
  EXPECT_EQ(longEffort->steps()[1].seconds, 180);

  auto restFirst = make({flat(Role::rest, 60, 0.5), flat(Role::work, 60, 1.0)});
  EXPECT_FALSE(restFirst.canRepeat(10));
  auto test = make(fourByFour(), Focus::test, "", Workout::Origin::test);
  EXPECT_FALSE(test.canRepeat(800));
  EXPECT_FALSE(test.repeating(800));
}

TEST(WorkoutOutline, EndingTheRampAndItsThreshold) {
  std::vector<WorkoutStep> steps{flat(Role::warmup, 300, 0.5)};
  for (int i = 0; i < 10; ++i) steps.push_back(flat(Role::ramp, 60, 0.6 + 0.06 * i));
  steps.push_back(step(Role::cooldown, 600, 0.5, 0.4));
  auto ramp = make(steps, Focus::test, "", Workout::Origin::test);
  auto ended = ramp.endingRamp(455);
  ASSERT_EQ(ended.steps().size(), 5u);
  EXPECT_DOUBLE_EQ(ended.steps()[3].seconds, 35);
  EXPECT_EQ(ended.steps()[4].role, Role::cooldown);
  EXPECT_DOUBLE_EQ(ended.duration(), 1055);
  EXPECT_EQ(ramp.endingRamp(100), ramp);  // in the warm-up
  EXPECT_EQ(Workout::rampThreshold(333), 250);
}

TEST(WorkoutOutline, Outline) {
  auto lines = make(fourByFour()).outline();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "5:00 warm up from 50% to 75%");
  EXPECT_EQ(lines[0].pct, 0.625);
  EXPECT_EQ(lines[1], (Workout::OutlineLine{1, "4 \u00d7 4:00 threshold at 100%, 3:00 easy", 1.0, 1500}));
  EXPECT_EQ(lines[2].id, 8);
  auto withTail = make(fourByFour(true)).outline();
  ASSERT_EQ(withTail.size(), 3u);
  EXPECT_EQ(withTail[1].seconds, 1680);

  auto single = make({flat(Role::work, 240, 1.0, "Threshold"), flat(Role::rest, 180, 0.5, "Easy")}).outline();
  ASSERT_EQ(single.size(), 2u);
  EXPECT_EQ(single[0].text, "4:00 threshold at 100%");
  EXPECT_EQ(single[1].text, "3:00 easy at 50%");

  std::vector<WorkoutStep> ramp{flat(Role::ramp, 60, 0.6), flat(Role::ramp, 60, 0.66)};
  WorkoutStep sprint = flat(Role::work, 20, 1.7, "Sprint");
  sprint.free = true;
  sprint.cadence = 110;
  ramp.push_back(sprint);
  auto rampLines = make(ramp).outline();
  ASSERT_EQ(rampLines.size(), 2u);
  EXPECT_EQ(rampLines[0].text, "Up to 2:00 of ramp: 60%, then 6% harder every minute until you stop");
  EXPECT_EQ(rampLines[0].pct, 1.0);
  EXPECT_EQ(rampLines[1].text, "0:20 sprint flat out \u00b7 110 rpm");
}

TEST(WorkoutOutline, Alternates) {
  auto steady = [](std::string id, double minutes, double level, Focus focus = Focus::endurance) {
    return make({flat(Role::steady, minutes * 60, level)}, focus, "s", Workout::Origin::library,
                std::move(id));
  };
  Workout self = steady("self", 65, 0.7);
  std::vector<Workout> library{self,
                               steady("short-easy", 45, 0.5),
                               steady("near-easy", 60, 0.55),
                               steady("near-hard", 70, 0.85),
                               steady("test", 60, 0.5, Focus::test),
                               steady("longer", 90, 0.7)};
  auto alt = self.alternates(library);
  ASSERT_TRUE(alt.easier && alt.harder && alt.shorter && alt.longer);
  EXPECT_EQ(alt.easier->id, "near-easy");
  EXPECT_EQ(alt.harder->id, "near-hard");
  EXPECT_EQ(alt.shorter->id, "short-easy");  // 45 min is never easier for 65, but can be shorter
  EXPECT_EQ(alt.longer->id, "longer");
  EXPECT_TRUE(self.alternates({self}).isEmpty());
}

}  // namespace
}  // namespace tavik
