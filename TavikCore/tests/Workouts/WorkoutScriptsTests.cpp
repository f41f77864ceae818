#include "TavikCore/Workouts/WorkoutScripts.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

using Role = WorkoutStep::Role;
using Cue = WorkoutCoach::Cue;

WorkoutStep step(Role role, double seconds, double level, std::string label = "Step") {
  WorkoutStep s;
  s.role = role;
  s.seconds = seconds;
  s.from = s.to = level;
  s.label = std::move(label);
  return s;
}

Workout make(std::vector<WorkoutStep> steps, std::optional<CoachCall> finish = {}) {
  return Workout("w", "Tester", Workout::Focus::threshold, "", Workout::numbered(std::move(steps)),
                 Workout::Origin::built, std::nullopt, std::move(finish));
}

std::vector<std::pair<double, std::string>> timeline(const std::vector<Cue>& cues) {
  std::vector<std::pair<double, std::string>> out;
  for (const auto& c : cues) out.emplace_back(c.at, c.call.text);
  return out;
}

TEST(WorkoutScripts, TheWorkedExample) {
  WorkoutStep work = step(Role::work, 180, 1.0, "Threshold");
  work.cadence = 95;
  auto cues = WorkoutScripts::lines(
      make({step(Role::warmup, 300, 0.6, "Warm up"), work, step(Role::rest, 120, 0.5, "Easy"),
            step(Role::cooldown, 300, 0.5, "Cool down")}));
  EXPECT_EQ(timeline(cues), (std::vector<std::pair<double, std::string>>{{3, "WARM UP EASY"},
                                                                         {93, "SPIN THE LEGS"},
                                                                         {183, "LOOSEN UP"},
                                                                         {285, "LAST EFFORT NEXT"},
                                                                         {300, "LAST ONE \u00b7 GO!"},
                                                                         {360, "95 RPM"},
                                                                         {450, "30 SECONDS!"},
                                                                         {470, "10 SECONDS!"},
                                                                         {483, "WORK DONE"},
                                                                         {540, "RESET"},
                                                                         {603, "COOL DOWN"},
                                                                         {700, "SPIN IT OUT"},
                                                                         {800, "STRETCH"},
                                                                         {840, "ALMOST DONE"},
                                                                         {900, "WORKOUT COMPLETE"}}));
  EXPECT_EQ(cues[0].call.detail, "First effort in 5 min");
  EXPECT_EQ(cues[0].call.spoken, "Warm up easy. First effort in 5 minutes.");
  EXPECT_EQ(cues[3].call.detail, "3 min \u00b7 Threshold \u00b7 100% \u00b7 95 rpm");
  EXPECT_EQ(cues[4].call.spoken, "Last one! Make it count. Go!");
  EXPECT_EQ(cues[10].call.detail, "1 efforts done. You've earned it");
  EXPECT_EQ(cues[14].call,
            CoachCall::done("WORKOUT COMPLETE", "Tester", "Workout complete. Brilliant riding."));
  EXPECT_EQ(cues[14].step, 3);
  for (const auto& c : cues) EXPECT_EQ(c.source, Cue::Source::script);
}

TEST(WorkoutScripts, LineTimes) {
  using K = ScriptLine::Anchor::Kind;
  auto at = [](K kind, double d, double start, double seconds) {
    return ScriptLine{{kind, d}, CoachCall::info("X")}.time(start, seconds);
  };
  EXPECT_EQ(at(K::start, 0, 10, 2), 10);
  EXPECT_FALSE(at(K::start, 1, 10, 2));
  EXPECT_FALSE(at(K::start, 8, 10, 10));
  EXPECT_EQ(at(K::start, 7.9, 10, 10), 17.9);
  EXPECT_FALSE(at(K::end, 0, 10, 2));
  EXPECT_EQ(at(K::end, 7, 10, 10), 13);
  EXPECT_FALSE(at(K::end, 7.1, 10, 10));
  EXPECT_EQ(at(K::ahead, 15, 10, 2), -5);
  EXPECT_FALSE(at(K::ahead, 15, 10, 0));
}

TEST(WorkoutScripts, OwnLinesOpenersRampsAndSteadySteps) {
  WorkoutStep opener = step(Role::warmup, 60, 0.6);
  opener.cue = WorkoutStep::Cue::spin;
  WorkoutStep ramp = step(Role::ramp, 60, 0.6);
  // At the very start their lines fall at 0 s and are dropped; later they stay.
  auto first = WorkoutScripts::lines(make({opener, ramp}));
  EXPECT_EQ(timeline(first),
            (std::vector<std::pair<double, std::string>>{{60, "60%"}, {120, "WORKOUT COMPLETE"}}));
  auto steadyAt = [](double start) {
    std::vector<WorkoutStep> steps;
    if (start > 0) steps.push_back(step(Role::steady, start, 0.5));
    steps.push_back(step(Role::steady, 60, 0.72, "Tempo"));
    auto cues = WorkoutScripts::lines(make(steps));
    return std::count_if(cues.begin(), cues.end(), [&](const Cue& c) { return c.call.text == "TEMPO"; });
  };
  EXPECT_EQ(steadyAt(0), 0);
  EXPECT_EQ(steadyAt(1), 0);
  EXPECT_EQ(steadyAt(1.5), 1);

  WorkoutStep silent = step(Role::work, 600, 1.0);
  silent.calls = std::vector<ScriptLine>{};
  EXPECT_EQ(WorkoutScripts::lines(make({silent})).size(), 1u);
  WorkoutStep own = step(Role::steady, 600, 0.6);
  own.calls = std::vector<ScriptLine>{ScriptLine::toGo(0, CoachCall::info("END"))};
  auto ending = WorkoutScripts::lines(make({own}));
  ASSERT_EQ(ending.size(), 2u);
  EXPECT_EQ(ending[0].call.text, "END");  // at the duration, before the closing call
  EXPECT_EQ(ending[1].call.text, "WORKOUT COMPLETE");
  EXPECT_TRUE(WorkoutScripts::lines(make({})).empty());
  EXPECT_TRUE(WorkoutScripts::lines(make({step(Role::work, 0, 1)})).empty());
}

TEST(WorkoutScripts, WorkSteps) {
  auto texts = [](double seconds, bool nextIsWork = false) {
    std::vector<WorkoutStep> steps{step(Role::warmup, 300, 0.6), step(Role::work, seconds, 1.0),
                                   step(Role::work, 60, 1.0)};
    if (!nextIsWork) steps[2] = step(Role::rest, 300, 0.5);
    auto cues = WorkoutScripts::lines(make(steps));
    std::vector<std::pair<double, std::string>> out;
    for (const auto& c : cues) {
      if (c.step == 1) out.emplace_back(c.at - 300, c.call.text);
    }
    return out;
  };
  using T = std::vector<std::pair<double, std::string>>;
  EXPECT_EQ(texts(24), (T{{-15, "LAST EFFORT NEXT"}, {0, "LAST ONE \u00b7 GO!"}}));
  EXPECT_EQ(
      texts(60),
      (T{{-15, "LAST EFFORT NEXT"}, {0, "LAST ONE \u00b7 GO!"}, {30, "DIG DEEP"}, {50, "10 SECONDS!"}}));
  EXPECT_EQ(texts(60, true), (T{{-15, "GET READY"}, {0, "GO!"}, {30, "HOLD IT"}}));
  EXPECT_EQ(texts(200), (T{{-15, "LAST EFFORT NEXT"},
                           {0, "LAST ONE \u00b7 GO!"},
                           {60, "RELAX UP TOP"},
                           {170, "30 SECONDS!"},
                           {190, "10 SECONDS!"}}));
  auto at240 = texts(240);  // past halfway the last effort takes the last-effort pool
  EXPECT_EQ(at240[2], (std::pair<double, std::string>{60, "RELAX UP TOP"}));
  EXPECT_EQ(at240[3], (std::pair<double, std::string>{120, "HALFWAY"}));
  EXPECT_EQ(at240[4], (std::pair<double, std::string>{150, "STAY ON IT"}));
  auto has = [](const T& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.second == text; });
  };
  EXPECT_TRUE(has(texts(480), "5 MIN TO GO"));
  EXPECT_FALSE(has(texts(449), "5 MIN TO GO"));
}

TEST(WorkoutScripts, WarmUpsRestsAndSets) {
  auto firstEffortIn = [](double warmup) {
    auto cues = WorkoutScripts::lines(make({step(Role::warmup, warmup, 0.6), step(Role::work, 60, 1.0)}));
    return *cues.front().call.detail;
  };
  EXPECT_EQ(firstEffortIn(60), "First effort in 1 min");
  EXPECT_EQ(firstEffortIn(89), "First effort in 1 min");
  EXPECT_EQ(firstEffortIn(90), "First effort in 2 min");
  auto restLines = [](Role before) {
    auto cues = WorkoutScripts::lines(make({step(Role::warmup, 300, 0.6), step(before, 60, 1.0),
                                            step(Role::rest, 29, 0.5, "Easy"), step(Role::work, 60, 1.0)}));
    return std::count_if(cues.begin(), cues.end(), [](const Cue& c) { return c.step == 2; });
  };
  EXPECT_EQ(restLines(Role::work), 0);
  EXPECT_EQ(restLines(Role::steady), 1);  // the steady treatment: its opening line

  // The last effort of a workout that is also the first rep of the last set says only LAST ONE.
  std::vector<WorkoutStep> sets;
  for (int s = 1; s <= 2; ++s) {
    WorkoutStep w = step(Role::work, 60, 1.0);
    w.set = s;
    sets.push_back(step(Role::rest, 60, 0.5));
    sets.push_back(w);
  }
  auto cues = WorkoutScripts::lines(make(sets));
  auto go = std::find_if(cues.begin(), cues.end(),
                         [](const Cue& c) { return c.step == 3 && c.call.style == CoachCall::Style::go; });
  ASSERT_NE(go, cues.end());
  EXPECT_EQ(go->call.text, "LAST ONE \u00b7 GO!");
}

TEST(WorkoutScripts, CheckInCalls) {
  EXPECT_EQ(WorkoutScripts::checkIn(Role::work, 0).text, "STAY ON IT");
  EXPECT_EQ(WorkoutScripts::checkIn(Role::work, 1).text, "HOLD IT");
  EXPECT_EQ(WorkoutScripts::checkIn(Role::work, -1).text, "HOLD IT");
  EXPECT_EQ(WorkoutScripts::checkIn(Role::ramp, 7), CoachCall::push("HOLD IT", "Keep the legs turning"));
  EXPECT_EQ(WorkoutScripts::checkIn(Role::cooldown, 2),
            CoachCall::relax("EASY SPIN", "Let everything settle"));
}

Cue cue(double at, CoachCall::Style style, std::string text = "X") {
  return {at, CoachCall{std::move(text), std::nullopt, style, std::nullopt}, 0, Cue::Source::script};
}

TEST(WorkoutCoach, Spacing) {
  using S = CoachCall::Style;
  auto kept = [](std::vector<Cue> cues) {
    std::vector<std::string> out;
    for (const auto& c : WorkoutCoach::spaced(std::move(cues))) out.push_back(c.call.text);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(kept({cue(100, S::push, "a"), cue(111.9, S::push, "b")}), (V{"a"}));
  EXPECT_EQ(kept({cue(100, S::push, "a"), cue(112, S::push, "b")}), (V{"a", "b"}));
  EXPECT_EQ(kept({cue(100, S::info, "info"), cue(105, S::go, "go")}), (V{"go"}));
  EXPECT_EQ(kept({cue(100, S::go, "go"), cue(105, S::done, "done")}), (V{"done"}));
}

TEST(WorkoutCoach, CheckInsAndDueCalls) {
  Workout steady = make({step(Role::steady, 1200, 0.6)});
  auto added = WorkoutCoach::checkIns({}, steady);
  ASSERT_EQ(added.size(), 13u);
  EXPECT_NEAR(added[0].at, 1200.0 / 14, 1e-9);
  EXPECT_EQ(added[0].source, Cue::Source::checkIn);
  EXPECT_EQ(added[0].call.text, "STEADY");
  EXPECT_EQ(added[1].call.text, "DRINK");
  EXPECT_TRUE(WorkoutCoach::checkIns({}, make({step(Role::steady, 140, 0.6)})).empty());
  auto between = [&](double a, double b) {
    return WorkoutCoach::checkIns({cue(a, CoachCall::Style::info), cue(b, CoachCall::Style::info)},
                                  make({step(Role::steady, b, 0.6)}));
  };
  EXPECT_EQ(between(0, 150).size(), 2u);
  auto one = between(0, 151);
  ASSERT_EQ(one.size(), 3u);
  EXPECT_DOUBLE_EQ(one[1].at, 75.5);
  auto first400 =
      WorkoutCoach::checkIns({cue(400, CoachCall::Style::go)}, make({step(Role::steady, 400, 0.6)}));
  EXPECT_EQ(timeline(first400),
            (std::vector<std::pair<double, std::string>>{
                {80, "STEADY"}, {160, "DRINK"}, {240, "STEADY"}, {320, "DRINK"}, {400, "X"}}));
  EXPECT_TRUE(WorkoutCoach::checkIns({}, make({})).empty());

  WorkoutCoach coach(make({step(Role::steady, 10, 0.6)}, CoachCall::done("FIN")));
  coach.cues = {cue(10, CoachCall::Style::done, "AT10")};
  EXPECT_TRUE(coach.calls(10, 10).empty());
  EXPECT_EQ(coach.calls(9.9, 10).size(), 1u);
  EXPECT_TRUE(coach.calls(10, 10.1).empty());
  EXPECT_EQ(WorkoutCoach(make({step(Role::steady, 10, 0.6)}, CoachCall::done("FIN"))).cues.back().call.text,
            "FIN");
}

TEST(WorkoutCoach, AbsurdLengthsStillPlan) {
  // A synced draft may carry any length: the timetable stays bounded.
  WorkoutCoach coach(make({step(Role::steady, 1e12, 0.6), step(Role::work, 1e12, 1.0)}));
  EXPECT_LT(coach.cues.size(), 100'000u);
}

}  // namespace
}  // namespace tavik
