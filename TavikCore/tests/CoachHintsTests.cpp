#include "TavikCore/Workouts/CoachHints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tavik {
namespace {

using Role = WorkoutStep::Role;
using Kind = CoachHints::Kind;

WorkoutStep step(Role role, double seconds, double target, const char* label = "Block",
                 std::optional<std::int64_t> cadence = {}) {
  WorkoutStep s;
  s.role = role;
  s.seconds = seconds;
  s.from = s.to = target;
  s.label = label;
  s.cadence = cadence;
  return s;
}

CoachHints hintsFor(std::vector<WorkoutStep> steps, std::vector<double> cueTimes = {},
                    Workout::Origin origin = Workout::Origin::built) {
  Workout w("w", "W", Workout::Focus::threshold, "", std::move(steps), origin);
  WorkoutCoach coach{w, {}};
  for (double at : cueTimes)
    coach.cues.push_back({at, CoachCall::info("CUE"), 0, WorkoutCoach::Cue::Source::script});
  return CoachHints(coach, -1000);
}

struct Given {
  double at;
  Kind kind;
};

// Feeds one reading a second over [from, to] and collects the hints given.
std::vector<CoachHints::Hint> feed(CoachHints& hints, double from, double to, CoachHints::Reading reading) {
  std::vector<CoachHints::Hint> out;
  for (double t = from; t <= to; t += 1) {
    reading.clock = t;
    if (auto h = hints.update(reading)) out.push_back(*h);
  }
  return out;
}

std::vector<Given> summary(const std::vector<CoachHints::Hint>& hints) {
  std::vector<Given> out;
  for (const auto& h : hints) out.push_back({h.at, h.kind});
  return out;
}

void expectGiven(const std::vector<CoachHints::Hint>& hints, const std::vector<Given>& expected) {
  auto got = summary(hints);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].at, expected[i].at) << i;
    EXPECT_EQ(got[i].kind, expected[i].kind) << i;
  }
}

TEST(CoachHints, NothingOutsideARunningWorkout) {
  auto test = hintsFor({step(Role::work, 300, 1.0, "Test", 90)}, {}, Workout::Origin::test);
  EXPECT_TRUE(feed(test, 0, 299, {0, 100, 50, 250, false}).empty());
  EXPECT_FALSE(test.smooth);

  auto after = hintsFor({step(Role::work, 300, 1.0, "Block", 90)});
  EXPECT_FALSE(after.update({300, 100, 50, 250, false}));
  EXPECT_FALSE(after.update({-1, 100, 50, 250, false}));
  EXPECT_FALSE(after.smooth || after.lastClock);
  EXPECT_EQ(after.step, -1);
}

TEST(CoachHints, ReadingsThatAreNotFiniteChangeNothing) {
  auto hints = hintsFor({step(Role::work, 300, 1.0, "Block", 90)});
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr double inf = std::numeric_limits<double>::infinity();
  for (CoachHints::Reading r : {CoachHints::Reading{50, nan, 80, 200, false},
                                {50, 200, inf, 200, false},
                                {50, 200, 80, -inf, false},
                                {nan, 200, 80, 200, false}}) {
    EXPECT_FALSE(hints.update(r));
  }
  EXPECT_FALSE(hints.smooth || hints.lastClock);
}

TEST(CoachHints, SmoothsPowerOverAtMostTwoSeconds) {
  auto hints = hintsFor({step(Role::work, 600, 1.0)});
  hints.update({0, 300, 90, 250, true});
  EXPECT_EQ(*hints.smooth, 300);
  hints.update({5, 150, 90, 250, true});  // a 5 s gap counts as 2 s: a third of the way
  EXPECT_DOUBLE_EQ(*hints.smooth, 250);
  hints.update({4, 0, 90, 250, true});  // time going back moves nothing
  EXPECT_DOUBLE_EQ(*hints.smooth, 250);
}

TEST(CoachHints, CadenceUpAfterTenSecondsBelowTarget) {
  auto hints = hintsFor({step(Role::work, 300, 0.8, "Block", 90)});
  auto given = feed(hints, 20, 40, {0, 200, 81, 200, false});
  expectGiven(given, {{30, Kind::cadenceUp}});
  EXPECT_EQ(given[0].call,
            CoachCall::push("CADENCE UP", "90 rpm asked \u00B7 you're on 81", "Cadence up. Find 90."));

  auto close = hintsFor({step(Role::work, 300, 0.8, "Block", 90)});
  EXPECT_TRUE(feed(close, 20, 60, {0, 200, 82, 200, false}).empty());
  auto fast = hintsFor({step(Role::work, 300, 0.8, "Block", 90)});
  auto down = feed(fast, 20, 40, {0, 200, 101, 200, false});
  expectGiven(down, {{30, Kind::cadenceDown}});
  EXPECT_EQ(*down[0].call.spoken, "Ease the cadence back to 90.");
}

TEST(CoachHints, SpinUpUnderErgAndNoPaceHintsWhileHeld) {
  auto hints = hintsFor({step(Role::work, 300, 0.9)});
  auto given = feed(hints, 10, 40, {0, 400, 60, 225, true});
  expectGiven(given, {{25, Kind::spinUp}});
  EXPECT_EQ(given[0].call.text, "SPIN IT UP");
  auto fastLegs = hintsFor({step(Role::work, 300, 0.9)});
  EXPECT_TRUE(feed(fastLegs, 10, 280, {0, 400, 90, 225, true}).empty());
}

TEST(CoachHints, EaseInEarlyThenHoldIt) {
  auto hints = hintsFor({step(Role::work, 300, 0.8)});
  auto given = feed(hints, 0, 200, {0, 224, 90, 200, false});
  // easeIn has held 8 s at 8 s but the step is 10 s old only at 10 s; holdIt
  // takes over at 90 s and has held 12 s at 102 s.
  expectGiven(given, {{10, Kind::easeIn}, {102, Kind::holdIt}});
  EXPECT_EQ(given[0].call, CoachCall::info("EASE INTO IT", "200 W is the target \u00B7 settle there",
                                           "Ease into it. Settle at the target."));
  EXPECT_EQ(given[1].call, CoachCall::push("HOLD IT", "A touch over \u00B7 200 W is plenty",
                                           "Hold it there. Don't chase more."));
}

TEST(CoachHints, BringUpEasyNowAndSteady) {
  auto low = hintsFor({step(Role::work, 300, 0.8)});
  auto given = feed(low, 0, 40, {0, 150, 90, 200, false});
  expectGiven(given, {{15, Kind::bringUp}});
  EXPECT_EQ(*given[0].call.detail, "200 W asked \u00B7 you're on 150 W");

  auto rest = hintsFor({step(Role::rest, 120, 0.5)});
  auto easy = feed(rest, 0, 40, {0, 200, 90, 120, false});
  expectGiven(easy, {{10, Kind::easyNow}});
  EXPECT_EQ(easy[0].call,
            CoachCall::relax("EASY NOW", "Recovery \u00B7 under 130 W", "Easy now. Let the legs recover."));

  auto steady = hintsFor({step(Role::steady, 600, 0.7)});
  auto held = feed(steady, 0, 40, {0, 230, 90, 200, false});
  expectGiven(held, {{20, Kind::holdIt}});
  EXPECT_EQ(held[0].call,
            CoachCall::info("STEADY", "200 W is the pace today", "Steady. Hold the pace you were given."));
}

TEST(CoachHints, SpacingRules) {
  // Within 12 s of anything spoken.
  auto hints = hintsFor({step(Role::work, 300, 0.8, "Block", 90)});
  hints.heard(25);
  expectGiven(feed(hints, 20, 40, {0, 200, 81, 200, false}), {{37, Kind::cadenceUp}});
  hints.heard(10);
  EXPECT_EQ(hints.lastSaid, 37);

  // Within 12 s of a scheduled cue, before or after it.
  auto cued = hintsFor({step(Role::work, 300, 0.8, "Block", 90)}, {40});
  expectGiven(feed(cued, 20, 60, {0, 200, 81, 200, false}), {{52, Kind::cadenceUp}});

  // The same kind not within 120 s, other kinds not within 45 s, at most
  // twice in one step.
  auto across = hintsFor({step(Role::work, 100, 0.8, "Block", 90), step(Role::work, 300, 0.8, "Block", 90)});
  expectGiven(feed(across, 20, 200, {0, 200, 81, 200, false}), {{30, Kind::cadenceUp}, {150, Kind::cadenceUp}});

  auto slow = hintsFor({step(Role::work, 900, 0.8, "Block", 90)});
  expectGiven(feed(slow, 20, 800, {0, 200, 81, 200, false}), {{30, Kind::cadenceUp}, {150, Kind::cadenceUp}});
}

TEST(CoachHints, NoHintButNextInAStepsFirstTenOrLastTwelveSeconds) {
  auto hints = hintsFor({step(Role::work, 100, 0.8, "Block", 90), step(Role::work, 100, 0.8, "Block", 90)});
  // The condition holds from 95 s; the next step starts at 100 s and settles until 110 s.
  expectGiven(feed(hints, 95, 120, {0, 200, 81, 200, false}), {{110, Kind::cadenceUp}});
  auto late = hintsFor({step(Role::work, 100, 0.8, "Block", 90)});
  EXPECT_TRUE(feed(late, 80, 99, {0, 200, 81, 200, false}).empty());
}

TEST(CoachHints, NextUpAnnouncesAChangeOnce) {
  auto hints =
      hintsFor({step(Role::work, 300, 0.9, "Tempo"), step(Role::work, 300, 1.05, "VO\u2082 burst", 100)});
  auto given = feed(hints, 270, 299, {0, 225, 90, 225, true});
  expectGiven(given, {{278, Kind::next}});  // 22 s left
  EXPECT_EQ(given[0].call,
            CoachCall::info("COMING UP", "5 min \u00B7 VO\u2082 burst \u00B7 105% \u00B7 100 rpm",
                            "Coming up: 5 minutes v o 2 burst, 105 percent, 100 r p m."));
  EXPECT_EQ(hints.announced, (std::set<std::int64_t>{0}));

  struct Case {
    const char* why;
    std::vector<WorkoutStep> steps;
  };
  std::vector<Case> quiet{
      {"same effort", {step(Role::work, 300, 0.9), step(Role::work, 300, 0.93)}},
      {"before a rest", {step(Role::work, 300, 0.9), step(Role::rest, 300, 0.5)}},
      {"before the cool-down", {step(Role::work, 300, 0.9), step(Role::cooldown, 300, 0.5)}},
      {"short next step", {step(Role::work, 300, 0.9), step(Role::work, 29, 1.2)}},
      {"short current step", {step(Role::work, 44, 0.9), step(Role::work, 300, 1.2)}}};
  for (auto& c : quiet) {
    double end = c.steps[0].seconds;
    auto h = hintsFor(c.steps);
    EXPECT_TRUE(feed(h, end - 30, end - 1, {0, 225, 90, 225, true}).empty()) << c.why;
  }
  auto cued = hintsFor({step(Role::work, 300, 0.9), step(Role::work, 300, 1.05)}, {285});
  EXPECT_TRUE(feed(cued, 270, 299, {0, 225, 90, 225, true}).empty());
}

TEST(CoachHints, Spoken) {
  struct Case {
    WorkoutStep step;
    const char* expected;
  };
  WorkoutStep free = step(Role::work, 20, 1.5, "Sprint");
  free.free = true;
  WorkoutStep zone = step(Role::steady, 600, 0.7, "Endurance");
  zone.heartZone = 2;
  WorkoutStep ramp = step(Role::ramp, 90, 0.5, "Ramp");
  ramp.to = 0.75;
  for (const auto& c : std::vector<Case>{
           {step(Role::work, 60, 0.95, "Threshold"), "1 minute threshold, 95 percent"},
           {step(Role::work, 120, 0.95, "Threshold"), "2 minutes threshold, 95 percent"},
           {step(Role::work, 300, 0.95, "Threshold", 90), "5 minutes threshold, 95 percent, 90 r p m"},
           {ramp, "90 seconds ramp, 75 percent"},
           {free, "20 seconds sprint, ridden free"},
           {zone, "10 minutes endurance, in heart zone 2"}}) {
    EXPECT_EQ(CoachHints::spoken(c.step), c.expected);
  }
}

TEST(CoachHints, ZoneFactor) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  std::pair<std::int64_t, std::int64_t> zone{130, 145};
  EXPECT_DOUBLE_EQ(CoachHints::zoneFactor(1.0, 155, zone, 1), 0.985);
  EXPECT_EQ(CoachHints::zoneFactor(1.0, 128, zone, 1), 1.0);
  EXPECT_DOUBLE_EQ(CoachHints::zoneFactor(1.0, 120, zone, 1), 1.004);
  EXPECT_EQ(CoachHints::zoneFactor(0.5, 200, zone, 10), 0.5);
  EXPECT_EQ(CoachHints::zoneFactor(1.25, 60, zone, 10), 1.25);
  EXPECT_EQ(CoachHints::zoneFactor(1.1, nan, zone, 1), 1.1);
  EXPECT_EQ(CoachHints::zoneFactor(nan, 150, zone, 1), 1.0);
  EXPECT_EQ(CoachHints::zoneFactor(3.0, 140, zone, 1), 1.25);
}

TEST(CoachHints, HugeTargetsSaturateInTheWords) {
  auto rest = hintsFor({step(Role::rest, 120, 0.5)});
  auto given = feed(rest, 0, 20, {0, 1e300, 90, 1e200, false});
  ASSERT_EQ(given.size(), 1u);
  EXPECT_EQ(*given[0].call.detail, "Recovery \u00B7 under 9223372036854775807 W");
}

TEST(CoachHints, KindTextForms) {
  EXPECT_EQ(fromRawValue<Kind>("easyNow"), Kind::easyNow);
  EXPECT_FALSE(fromRawValue<Kind>("EasyNow"));
  EXPECT_EQ(rawValue(Kind::next), "next");
}

}  // namespace
}  // namespace tavik
