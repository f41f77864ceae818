// Laying a plan out over real dates: lengths, workouts, days, the weeks and
// the queries, with stored riding days that need cleaning.
#include <gtest/gtest.h>

#include "TavikCore/Plans/PlanRaces.h"
#include "TavikCore/Plans/PlanSchedule.h"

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

using S = PlanSchedule;
constexpr double day = 86400;
constexpr double monday = 1774224000;  // Monday 2026-03-23 00:00 UTC

PlanSessionSpec spec(PlanKind kind, double share = 1) {
  PlanSessionSpec s;
  s.kind = kind;
  s.share = share;
  return s;
}

PlanWorkout workout(const std::string& id, const std::string& kind, std::int64_t minutes, double tss = 50) {
  return PlanWorkout(id, id, kind, minutes, tss);
}

TEST(PlanLayout, Lengths) {
  const std::vector<PlanSessionSpec> two{spec(PlanKind::endurance, 2), spec(PlanKind::tempo, 1)};
  EXPECT_EQ(S::lengths(two, 300, {}), (std::vector<std::int64_t>{200, 100}));
  EXPECT_EQ(S::lengths(two, 250, {}), (std::vector<std::int64_t>{165, 85}));
  EXPECT_EQ(S::lengths({spec(PlanKind::endurance)}, 62.5, {}), (std::vector<std::int64_t>{65}));
  EXPECT_EQ(S::lengths({spec(PlanKind::tempo)}, 57.4, {}), (std::vector<std::int64_t>{55}));
  EXPECT_EQ(S::lengths({spec(PlanKind::recovery)}, 80, {}), (std::vector<std::int64_t>{60}));
  EXPECT_EQ(S::lengths({spec(PlanKind::test), spec(PlanKind::endurance), spec(PlanKind::tempo)}, 145, {}),
            (std::vector<std::int64_t>{25, 60, 60}));
  PlanSessionSpec pinned = spec(PlanKind::test);
  pinned.workout = "test-20";
  EXPECT_EQ(S::lengths({pinned}, 100, {workout("test-20", "test", 45)}), (std::vector<std::int64_t>{45}));
  EXPECT_TRUE(S::lengths({}, 100, {}).empty());
}

TEST(PlanLayout, PicksWorkouts) {
  const std::vector<PlanWorkout> endurance{workout("e60", "endurance", 60), workout("e90", "endurance", 90)};
  const auto p120 = S::pick(PlanKind::endurance, 120, std::nullopt, 0, endurance);
  EXPECT_EQ(p120.workout->id, "e90");
  EXPECT_EQ(p120.minutes, 90);
  const auto p130 = S::pick(PlanKind::endurance, 130, std::nullopt, 0, endurance);
  EXPECT_FALSE(p130.workout);
  EXPECT_EQ(std::tuple(p130.kind, p130.minutes), std::tuple(PlanKind::endurance, 130));
  const auto threshold = S::pick(PlanKind::threshold, 90, std::nullopt, 0, {workout("t40", "threshold", 40)});
  EXPECT_EQ(threshold.workout->id, "t40");
  EXPECT_EQ(threshold.minutes, 40);
  const std::vector<PlanWorkout> twins{workout("ss-b", "sweet-spot", 60), workout("ss-a", "sweet-spot", 60)};
  for (int week : {0, 1, 2})
    EXPECT_EQ(S::pick(PlanKind::sweetSpot, 60, std::nullopt, week, twins).workout->id,
              week % 2 ? "ss-b" : "ss-a");
  const auto vo2 = S::pick(PlanKind::vo2, 50, std::nullopt, 0, endurance);
  EXPECT_EQ(std::tuple(vo2.kind, vo2.workout.has_value(), vo2.minutes),
            std::tuple(PlanKind::endurance, false, 50));
  const auto recovery = S::pick(PlanKind::recovery, 40, std::nullopt, 0, {});
  EXPECT_EQ(std::tuple(recovery.kind, recovery.workout.has_value()), std::tuple(PlanKind::recovery, false));
  // At 20 minutes the tolerance is the best difference plus 5.
  const auto twenty =
      S::pick(PlanKind::sprint, 20, std::nullopt, 1,
              {workout("s20", "sprint", 20), workout("s25", "sprint", 25), workout("s26", "sprint", 26)});
  EXPECT_EQ(twenty.workout->id, "s25");
  EXPECT_EQ(S::pick(PlanKind::test, 10, std::nullopt, 0, {}).workout, PlanWorkout::rampTest());
  EXPECT_EQ(S::pick(PlanKind::tempo, 10, std::string("e60"), 0, endurance).kind, PlanKind::tempo);
  EXPECT_DOUBLE_EQ(S::expectedStress(PlanKind::endurance, 90), 63.375);
  EXPECT_DOUBLE_EQ(S::expectedStress(PlanKind::recovery, 60), 30.25);
  EXPECT_DOUBLE_EQ(S::expectedStress(PlanKind::threshold, 60), 72.25);
}

TEST(PlanLayout, PlacesSessions) {
  const PlanSession vo2 = session(PlanKind::vo2, 60, 80),
                    longRide = session(PlanKind::endurance, 180, 120, {}, true),
                    recovery = session(PlanKind::recovery, 40, 20);
  PlanSessionSpec longSpec = spec(PlanKind::endurance);
  longSpec.isLong = true;
  EXPECT_EQ(S::place({vo2, longRide, recovery}, {spec(PlanKind::vo2), longSpec, spec(PlanKind::recovery)},
                     {5, 6, 7}, 7),
            (std::vector<std::int64_t>{5, 7, 6}));
  const PlanSession e = session(PlanKind::endurance, 60, 40);
  EXPECT_EQ(S::place({e, e}, {spec(PlanKind::endurance), spec(PlanKind::endurance)}, {1, 3}, 7),
            (std::vector<std::int64_t>{1, 3}));
  // Sunday is followed by Monday: two hard sessions there are back to back.
  const PlanSession t = session(PlanKind::threshold, 60, 70);
  EXPECT_EQ(S::place({t, t}, {spec(PlanKind::threshold), spec(PlanKind::threshold)}, {1, 4, 7}, 7),
            (std::vector<std::int64_t>{1, 4}));
  EXPECT_EQ(
      S::place({e, e, e}, {spec(PlanKind::endurance), spec(PlanKind::endurance), spec(PlanKind::endurance)},
               {2, 3}, 7),
      (std::vector<std::int64_t>{2, 3}));
}

TrainingPlan twoWeekPlan(bool repeats = false) {
  TrainingPlan plan;
  plan.id = "two";
  plan.name = "Two";
  plan.repeats = repeats;
  plan.weeks = {
      {"Build", 1.0, std::nullopt, {spec(PlanKind::tempo), spec(PlanKind::endurance), spec(PlanKind::test)}},
      {"Easy", 0.5, std::nullopt, {spec(PlanKind::recovery), spec(PlanKind::endurance)}}};
  return plan;
}

struct Fixed : PlanFitness {
  std::optional<double> todaysForm;
  std::optional<Date> setOn;
  std::optional<double> form(Date) const override { return todaysForm; }
  std::optional<double> fitness(Date) const override { return std::nullopt; }
  double ftp() const override { return 251; }
  std::optional<Date> ftpSetOn() const override { return setOn; }
};

struct GivenRaces : PlanRaces {
  std::vector<PlanRace> list;
  std::vector<PlanRace> races(Date on, const Calendar& calendar) const override {
    std::vector<PlanRace> out;
    for (const auto& r : list)
      if (calendar.sameDay(r.start(), on)) out.push_back(r);
    return out;
  }
};

// One workout of each kind the fixtures use, an hour long but for recovery.
PlanWorkoutList testLibrary() {
  return PlanWorkoutList({workout("th-60", "threshold", 60, 75), workout("vo-60", "vo2", 60, 80),
                          workout("ss-60", "sweet-spot", 60, 70), workout("te-60", "tempo", 60, 60),
                          workout("re-30", "recovery", 30, 20), workout("en-60", "endurance", 60, 45),
                          workout("en-120", "endurance", 120, 85)});
}

S build(const TrainingPlan& plan, const PlanEnrolment& enrolment, double now,
        std::vector<TrainingRide> rides = {}, const Fixed& fitness = {}, const PlanRaces& races = NoRaces()) {
  return S(plan, enrolment, testLibrary(), fitness, rides, races, dateAt(now), Calendar());
}

// One week of one session a day on the given weekdays, kinds in order.
TrainingPlan weekOf(std::vector<PlanKind> kinds, std::vector<bool> longs = {}) {
  TrainingPlan plan;
  plan.id = "week";
  plan.name = "Week";
  PlanWeek week{"Build", 1.0, std::nullopt, {}};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    PlanSessionSpec s = spec(kinds[i]);
    s.isLong = i < longs.size() && longs[i];
    s.race = true;
    week.sessions.push_back(s);
  }
  plan.weeks = {week, week};
  return plan;
}

TrainingRide rideOn(double at, double tss, std::int64_t minutes = 60) {
  TrainingRide r;
  r.date = dateAt(at);
  r.tss = tss;
  r.minutes = minutes;
  return r;
}

template <class T>
bool is(const PlanDay& d) {
  return std::holds_alternative<T>(d.status);
}

TEST(PlanSchedule, WeeksFromAMidweekStart) {
  // Riding Tuesday, Thursday, Saturday and Sunday; the plan starts on Thursday.
  const PlanEnrolment e("two", dateAt(monday + 3 * day + 5000), {2, 4, 6, 7}, 8, std::nullopt, 18, 250, {});
  TrainingRide early;
  early.date = dateAt(monday + day + 100);
  early.tss = 30;
  TrainingRide saturday = early;
  saturday.date = dateAt(monday + 5 * day + 100);
  const S s = build(twoWeekPlan(), e, monday + 4 * day + 3600, {early, saturday});
  ASSERT_EQ(s.weeks().size(), 2u);
  const auto& week0 = s.weeks()[0];
  EXPECT_EQ(week0.start, dateAt(monday));
  for (int w : {0, 1}) EXPECT_TRUE(std::holds_alternative<PlanDay::Before>(week0.days[w].status));
  EXPECT_TRUE(week0.days[1].isRidingDay);
  EXPECT_FALSE(week0.days[1].session);
  EXPECT_TRUE(week0.days[1].rides.empty());  // before the start: not kept by day
  // Three open days of four share three quarters of the week's 480 minutes:
  // the test on Thursday, tempo (asked 120 minutes, ridden as the 60-minute
  // workout) on Saturday and a 170-minute endurance ride on Sunday. The test,
  // missed on Thursday, moves to Saturday and pushes the tempo session aside.
  EXPECT_EQ(week0.days[3].status, PlanDay::Status(PlanDay::Moved{dateAt(monday + 5 * day)}));
  EXPECT_TRUE(std::holds_alternative<PlanDay::Rest>(week0.days[4].status));
  EXPECT_TRUE(std::holds_alternative<PlanDay::Planned>(week0.days[5].status));
  EXPECT_EQ(week0.days[5].session->kind, PlanKind::test);
  EXPECT_EQ(week0.days[5].displaced->kind, PlanKind::tempo);
  EXPECT_EQ(week0.days[5].displaced->minutes, 60);
  EXPECT_EQ(week0.days[5].rides.size(), 1u);
  EXPECT_EQ(week0.days[6].session->minutes, 170);
  EXPECT_FALSE(week0.days[6].session->workout);
  EXPECT_EQ(week0.sessionsPlanned(), 2);
  EXPECT_EQ(s.weeks()[1].sessionsPlanned(), 2);
  EXPECT_EQ(s.currentWeek(), 0);
  EXPECT_EQ(s.next()->date, dateAt(monday + 5 * day));
  EXPECT_FALSE(s.notStarted());
  EXPECT_TRUE(build(twoWeekPlan(), e, monday + 2 * day).notStarted());
  EXPECT_FALSE(s.isFinished());
  EXPECT_TRUE(build(twoWeekPlan(), e, monday + 14 * day).isFinished());
  EXPECT_FALSE(build(twoWeekPlan(), e, monday + 14 * day).currentWeek());
  EXPECT_TRUE(s.ftpChanged());
  const auto progress = s.progress(dateAt(monday + 7 * day + 600));
  ASSERT_TRUE(progress);
  EXPECT_EQ(std::tuple(progress->week, progress->weeks, progress->phase),
            std::tuple(2, 2, std::string("Easy")));
  EXPECT_FALSE(s.progress(dateAt(monday + 8 * day)));
}

TEST(PlanSchedule, StoredRidingDaysAreCleanedForTheLayout) {
  PlanEnrolment stored("two", dateAt(monday), {2, 5}, 6, std::nullopt, 18, 250, {});
  const S clean = build(twoWeekPlan(), stored, monday);
  stored.days = {2, 2, 9, 5, 1'000'000'000'000'000'000};
  const S messy = build(twoWeekPlan(), stored, monday);
  EXPECT_EQ(messy.enrolment().days, stored.days);  // the stored form is left alone
  ASSERT_EQ(messy.weeks().size(), clean.weeks().size());
  for (std::size_t i = 0; i < clean.weeks().size(); ++i) EXPECT_EQ(messy.weeks()[i], clean.weeks()[i]) << i;
}

TEST(PlanSchedule, RepeatingPlansRunOnButNotForever) {
  const PlanEnrolment e("two", dateAt(monday), {1, 3, 5}, 6, std::nullopt, 18, 250, {});
  const S sixth = build(twoWeekPlan(true), e, monday + 36 * day);
  ASSERT_EQ(sixth.weeks().size(), 7u);
  EXPECT_EQ(sixth.weeks()[5].phase, "Easy");
  EXPECT_EQ(sixth.weeks()[6].phase, "Build");
  EXPECT_FALSE(sixth.isFinished());
  const S far = build(twoWeekPlan(true), e, monday + 200 * 365 * day);
  EXPECT_EQ(static_cast<std::int64_t>(far.weeks().size()), S::mostWeeks);
  const S before = build(twoWeekPlan(), e, monday - 10 * day);
  EXPECT_FALSE(before.todayDay());
  EXPECT_EQ(before.next()->date, dateAt(monday));
  const S none = build(TrainingPlan{}, e, monday);
  EXPECT_TRUE(none.weeks().empty());
  EXPECT_TRUE(none.isFinished());
}

// Riding Tuesday, Thursday, Saturday and Sunday from Monday 23 March.
const PlanEnrolment tts("week", dateAt(monday), {2, 4, 6, 7}, 8, std::nullopt, 18, 250, {});

TEST(PlanScheduleSteps, MissedKeySessionsMoveWithinTheWeek) {
  // Threshold Tuesday; endurance Thursday; nothing Saturday; endurance Sunday. Today Wednesday.
  TrainingPlan plan = weekOf({PlanKind::threshold, PlanKind::endurance, PlanKind::endurance});
  const PlanEnrolment e("week", dateAt(monday), {2, 4, 7}, 8, std::nullopt, 18, 250, {});
  PlanEnrolment withSaturday = e;
  withSaturday.days = {2, 4, 6, 7};
  const S s = build(plan, withSaturday, monday + 2 * day + 3600);
  const auto& w = s.weeks()[0].days;
  // The layout put the threshold session first; when missed it moves to a free day.
  ASSERT_TRUE(w[1].session);
  ASSERT_EQ(w[1].session->kind, PlanKind::threshold);
  ASSERT_TRUE(is<PlanDay::Moved>(w[1]));
  const Date to = std::get<PlanDay::Moved>(w[1].status).to;
  const auto target = s.day(to);
  ASSERT_TRUE(target && target->session);
  EXPECT_EQ(target->session->kind, PlanKind::threshold);
  EXPECT_EQ(
      target->session->adaptations.back(),
      (PlanAdaptation{PlanAdaptation::Moved{dateAt(monday + day), PlanAdaptation::MoveReason::missed}}));
  EXPECT_TRUE(is<PlanDay::Planned>(*target));
  // An easy session missed stays missed.
  const S later = build(plan, withSaturday, monday + 6 * day + 3600);
  for (const auto& d : later.weeks()[0].days) {
    if (d.session && d.session->kind == PlanKind::endurance && d.weekday < 7 && !is<PlanDay::Rest>(d)) {
      EXPECT_TRUE(is<PlanDay::Missed>(d) || is<PlanDay::Today>(d)) << d.weekday;
    }
  }
  // Ridden, the session is done; today's unridden session is today.
  const S ridden = build(plan, withSaturday, monday + day + 3600, {rideOn(monday + day + 600, 80, 70)});
  EXPECT_TRUE(is<PlanDay::Done>(ridden.weeks()[0].days[1]));
  const S fresh = build(plan, withSaturday, monday + day + 3600);
  EXPECT_TRUE(is<PlanDay::Today>(fresh.weeks()[0].days[1]));
}

TEST(PlanScheduleSteps, TheRidersOwnSkipsAndMoves) {
  TrainingPlan plan =
      weekOf({PlanKind::threshold, PlanKind::endurance, PlanKind::endurance, PlanKind::tempo});
  PlanEnrolment e = tts;
  const Date tuesday = dateAt(monday + day), wednesday = dateAt(monday + 2 * day),
             thursday = dateAt(monday + 3 * day);
  e.changes = {
      {tuesday, PlanChange::Move{wednesday}}, {wednesday, PlanChange::Skip{}}, {tuesday, PlanChange::Skip{}}};
  const S s = build(plan, e, monday);
  const auto& w = s.weeks()[0].days;
  EXPECT_EQ(w[1].status, PlanDay::Status(PlanDay::Moved{wednesday}));
  EXPECT_TRUE(w[1].session);  // kept as the record of what went where
  EXPECT_TRUE(is<PlanDay::Skipped>(w[2]));
  EXPECT_EQ(w[2].session->adaptations.back(),
            (PlanAdaptation{PlanAdaptation::Moved{tuesday, PlanAdaptation::MoveReason::rider}}));
  EXPECT_FALSE(w[2].isRidingDay);
  // A move onto a day with an open session swaps the two.
  PlanEnrolment swap = tts;
  swap.changes = {{tuesday, PlanChange::Move{thursday}}};
  const S swapped = build(plan, swap, monday);
  const auto& sw = swapped.weeks()[0].days;
  EXPECT_EQ(sw[3].session->kind, s.weeks()[0].days[1].session->kind);
  EXPECT_EQ(sw[1].session->kind, build(plan, tts, monday).weeks()[0].days[3].session->kind);
  EXPECT_TRUE(is<PlanDay::Planned>(sw[1]));
  EXPECT_TRUE(is<PlanDay::Planned>(sw[3]));
  // Moves onto the same day, before the start or past the last week do nothing.
  PlanEnrolment ignored = tts;
  ignored.changes = {{tuesday, PlanChange::Move{tuesday}},
                     {tuesday, PlanChange::Move{dateAt(monday - day)}},
                     {tuesday, PlanChange::Move{dateAt(monday + 30 * day)}},
                     {dateAt(monday), PlanChange::Skip{}}};
  EXPECT_EQ(build(plan, ignored, monday).weeks(), build(plan, tts, monday).weeks());
}

TEST(PlanScheduleSteps, FormAndBreaks) {
  TrainingPlan plan = weekOf({PlanKind::vo2, PlanKind::endurance, PlanKind::threshold});
  const PlanEnrolment e("week", dateAt(monday), {2, 4, 6}, 8, std::nullopt, 18, 250, {});
  const double tuesday = monday + day + 3600;
  const auto today = [&](double form, std::vector<TrainingRide> rides = {}) {
    Fixed f;
    f.todaysForm = form;
    return build(plan, e, tuesday, rides, f).weeks()[0].days[1];
  };
  ASSERT_EQ(today(0).session->kind, PlanKind::vo2);
  EXPECT_EQ(today(-20).session->adaptations.size(), 0u);
  const PlanDay eased = today(-20.5);
  EXPECT_EQ(eased.session->bias, -0.05);
  EXPECT_DOUBLE_EQ(eased.session->tss, today(0).session->tss * 0.9);
  EXPECT_EQ(today(-30).session->bias, -0.05);
  const PlanDay rest = today(-30.1);
  EXPECT_EQ(rest.session->kind, PlanKind::recovery);
  const auto& why = std::get<PlanAdaptation::RestForForm>(rest.session->adaptations.at(0).change);
  EXPECT_EQ(why.was, PlanKind::vo2);
  EXPECT_TRUE(is<PlanDay::Today>(rest));
  // After a break of eight days the hard sessions of the week ease a step.
  Fixed calm;
  const S back = build(plan, e, tuesday, {rideOn(monday + day + 3600 - 8 * day, 50)}, calm);
  const PlanSession& vo2 = *back.weeks()[0].days[1].session;
  EXPECT_EQ(vo2.kind, PlanKind::threshold);
  EXPECT_EQ(std::get<PlanAdaptation::BackFromBreak>(vo2.adaptations.at(0).change).days, 8);
  EXPECT_FALSE(vo2.raceable);
  const S noBreak = build(plan, e, tuesday, {rideOn(monday + day + 3600 - 7 * day, 50)}, calm);
  EXPECT_EQ(noBreak.weeks()[0].days[1].session->kind, PlanKind::vo2);
}

TEST(PlanScheduleSteps, TestsFollowTheThreshold) {
  TrainingPlan plan = weekOf({PlanKind::test, PlanKind::endurance});
  plan.weeks.resize(8, plan.weeks[0]);
  const PlanEnrolment e("week", dateAt(monday), {2, 4, 6}, 8, std::nullopt, 18, 250, {});
  Fixed f;
  f.setOn = dateAt(monday - 10 * day);  // day −10: a test on Tuesday (day 1) is 11 days after
  const S s = build(plan, e, monday, {}, f);
  const PlanSession& tuesday = *s.weeks()[0].days[1].session;
  EXPECT_EQ(tuesday.kind, PlanKind::endurance);
  EXPECT_EQ(tuesday.adaptations.at(0), (PlanAdaptation{PlanAdaptation::TestNotNeeded{*f.setOn}}));
  EXPECT_EQ(s.weeks()[2].days[1].session->kind, PlanKind::test);  // 25 days after: needed
  // Set long ago with no test ahead this week: one is added on the next riding day.
  TrainingPlan easy = weekOf({PlanKind::endurance, PlanKind::threshold});
  f.setOn = dateAt(monday - 100 * day);
  const S retested = build(easy, e, monday + 2 * day, {}, f);
  const PlanSession& thursday = *retested.weeks()[0].days[3].session;
  EXPECT_EQ(thursday.kind, PlanKind::test);
  const auto& added = std::get<PlanAdaptation::RetestAdded>(thursday.adaptations.at(0).change);
  EXPECT_EQ(added.days, 103);
  EXPECT_TRUE(added.was);
  f.setOn.reset();
  EXPECT_EQ(build(easy, e, monday + 2 * day, {}, f).weeks()[0].days[3].session->kind,
            build(easy, e, monday + 2 * day).weeks()[0].days[3].session->kind);
}

TEST(PlanScheduleSteps, RacesOfferedInPlaceOfSessions) {
  TrainingPlan plan = weekOf({PlanKind::threshold});
  const PlanEnrolment e("week", dateAt(monday), {2}, 2, std::nullopt, 18, 250, {});
  const S plain = build(plan, e, monday);
  const std::int64_t minutes = plain.weeks()[0].days[1].session->minutes;
  const auto race = [&](RideMode mode, double hour, std::int64_t m) {
    EventSpec event;
    event.mode = mode;
    event.start = monday + day + hour * 3600;
    return PlanRace{event, m};
  };
  GivenRaces races;
  races.list = {race(RideMode::points, 18, minutes),
                race(RideMode::timeTrial, 15.99, minutes),
                race(RideMode::timeTrial, 21, minutes),
                race(RideMode::scratch, 19, minutes + 30),
                race(RideMode::chase, 20, minutes),
                race(RideMode::timeTrial, 17, static_cast<std::int64_t>(minutes * 1.7))};
  const S offered = build(plan, e, monday, {}, {}, races);
  const auto& got = offered.weeks()[0].days[1].session->race;
  ASSERT_TRUE(got);
  EXPECT_EQ(got->event.mode, RideMode::scratch);  // one hour off beats two
  EXPECT_FALSE(build(plan, e, monday + day + 19.5 * 3600, {}, {}, races).weeks()[0].days[1].session->race &&
               build(plan, e, monday + day + 19.5 * 3600, {}, {}, races)
                       .weeks()[0]
                       .days[1]
                       .session->race->event.mode == RideMode::scratch);
  EXPECT_FALSE(build(plan, e, monday - 8 * day, {}, {}, races).weeks()[0].days[1].session->race);
}

}  // namespace
}  // namespace tavik
