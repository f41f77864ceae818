// The values a plan schedule is made of, the changes it records, and the rule
// that decides whether a day's rides did its session.
#include <gtest/gtest.h>

#include "TavikCore/Plans/PlanMatching.h"

namespace tavik {
namespace {

PlanSession session(PlanKind kind, std::int64_t minutes, double tss, std::optional<PlanWorkout> workout = {},
                    bool isLong = false) {
  PlanSession s;
  s.kind = kind;
  s.minutes = minutes;
  s.tss = tss;
  s.workout = std::move(workout);
  s.isLong = isLong;
  return s;
}

TrainingRide ride(double tss, std::int64_t minutes, std::optional<std::string> workout = {},
                  bool race = false) {
  TrainingRide r;
  r.tss = tss;
  r.minutes = minutes;
  r.workoutID = std::move(workout);
  r.isRace = race;
  return r;
}

PlanDay day(PlanDay::Status status, std::optional<double> plannedTSS, std::vector<double> rode = {}) {
  PlanDay d;
  d.status = status;
  if (plannedTSS) d.session = session(PlanKind::endurance, 60, *plannedTSS);
  for (double tss : rode) d.rides.push_back(ride(tss, 30));
  return d;
}

TEST(PlanScheduleWeek, CountsAndSums) {
  EXPECT_EQ(day(PlanDay::Rest{}, std::nullopt, {40, 35}).stress(), 75);
  EXPECT_EQ(day(PlanDay::Planned{}, 80).stress(), 0);

  PlanScheduleWeek rest;
  rest.days = {day(PlanDay::Rest{}, std::nullopt, {20}), day(PlanDay::Rest{}, std::nullopt)};
  EXPECT_TRUE(rest.counted().empty());
  EXPECT_EQ(std::tuple(rest.sessionsPlanned(), rest.sessionsDone(), rest.stressPlanned(), rest.stressDone()),
            std::tuple(0, 0, 0.0, 20.0));

  const Date thursday = dateAt(1774483200);
  PlanScheduleWeek week;
  week.days = {day(PlanDay::Before{}, std::nullopt, {99}),
               day(PlanDay::Moved{thursday}, 50),
               day(PlanDay::Done{}, 60, {55}),
               day(PlanDay::Missed{}, 70),
               day(PlanDay::Skipped{}, 40, {50}),
               day(PlanDay::Today{}, 30),
               day(PlanDay::Planned{}, 50)};
  EXPECT_EQ(week.sessionsPlanned(), 4);
  EXPECT_EQ(week.sessionsDone(), 1);
  EXPECT_EQ(week.stressPlanned(), 60 + 70 + 30 + 50);
  EXPECT_EQ(week.stressDone(), 55 + 50);
  EXPECT_EQ(week.counted().size(), 4u);

  const PlanDay::Status statuses[] = {PlanDay::Rest{},          PlanDay::Before{}, PlanDay::Planned{},
                                      PlanDay::Today{},         PlanDay::Done{},   PlanDay::Missed{},
                                      PlanDay::Moved{thursday}, PlanDay::Skipped{}};
  const bool ahead[] = {false, false, true, true, false, false, false, false};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(day(statuses[i], 10).isAhead(), ahead[i]) << i;
  EXPECT_NE(PlanDay::Status(PlanDay::Moved{thursday}), PlanDay::Status(PlanDay::Moved{dateAt(0)}));
  EXPECT_NE(PlanDay::Status(PlanDay::Moved{thursday}), PlanDay::Status(PlanDay::Skipped{}));

  EXPECT_TRUE((session(PlanKind::endurance, 120, 90, {}, true)).isKey());
  EXPECT_FALSE((session(PlanKind::endurance, 120, 90)).isKey());
  EXPECT_TRUE((session(PlanKind::test, 25, 25)).isKey());
}

TEST(PlanAdaptation, ComparesCaseAndFields) {
  const Date d = dateAt(100);
  using A = PlanAdaptation;
  EXPECT_NE((A{A::Moved{d, A::MoveReason::missed}}), (A{A::Moved{d, A::MoveReason::rider}}));
  EXPECT_EQ((A{A::Moved{d, A::MoveReason::tired}}), (A{A::Moved{d, A::MoveReason::tired}}));
  EXPECT_NE((A{A::RestForForm{-35, PlanKind::vo2, std::nullopt}}),
            (A{A::RestForForm{-35, PlanKind::vo2, d}}));
  EXPECT_NE((A{A::RetestAdded{30, std::nullopt}}), (A{A::RetestAdded{30, PlanKind::recovery}}));
  EXPECT_NE((A{A::EasedForForm{-20}}), (A{A::BackFromBreak{-20, PlanKind::vo2}}));
}

TEST(PlanMatching, WhenADaysRidesDidItsSession) {
  const PlanWorkout ss60("ss-60", "Sweet Spot 60", "sweet-spot", 60, 70);
  const PlanWorkout test20("test-20", "20-minute test", "test", 45, 60);
  const PlanMatching rule{{ss60, test20}, std::int64_t{9}};
  const PlanSession hour = session(PlanKind::endurance, 60, 60);
  struct Case {
    std::vector<TrainingRide> rides;
    bool done;
  };
  const Case cases[] = {
      {{ride(36, 5)}, true},
      {{ride(24, 45)}, true},
      {{ride(23.9, 90)}, false},
      {{ride(30, 44)}, false},
      {{ride(20, 20), ride(16, 20)}, true},
      {{}, false},
      {{ride(5, 10, {}, true)}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(rule.matches(c.rides, hour, 3), c.done);

  const PlanSession withWorkout = session(PlanKind::sweetSpot, 60, 70, ss60);
  EXPECT_TRUE(rule.matches({ride(3, 4, "ss-60")}, withWorkout, 3));
  EXPECT_FALSE(rule.matches({ride(3, 4, "other")}, withWorkout, 3));
  PlanSession raceable = hour;
  raceable.raceable = true;
  EXPECT_TRUE(rule.matches({ride(5, 10, {}, true)}, raceable, 3));

  const PlanSession test = session(PlanKind::test, 25, 25);
  EXPECT_TRUE(rule.matches({}, test, 9));  // the threshold was set that day
  EXPECT_FALSE(rule.matches({}, test, 8));
  EXPECT_TRUE(rule.matches({ride(30, 25, PlanWorkout::rampTest().id)}, test, 8));
  EXPECT_TRUE(rule.matches({ride(60, 45, "test-20")}, test, 8));
  EXPECT_FALSE(rule.matches({ride(100, 120)}, test, 8));
  EXPECT_FALSE(rule.matches({ride(100, 120, "ss-60")}, test, 8));
}

}  // namespace
}  // namespace tavik
