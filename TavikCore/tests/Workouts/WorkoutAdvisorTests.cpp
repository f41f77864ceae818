#include "TavikCore/Workouts/WorkoutAdvisor.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

using Focus = Workout::Focus;
using namespace std::chrono;

// Noon on a fixed day, so whole-day steps stay on their calendar day.
const Date now = Date(seconds(1'780'000'000 / 86400 * 86400 + 43200));

Date daysAgo(double days) {
  return now - duration_cast<Date::duration>(duration<double>(days * 86400));
}

TrainingRide ride(double days, double tss, std::optional<std::string> workout = std::nullopt) {
  TrainingRide r;
  r.date = daysAgo(days);
  r.tss = tss;
  r.workoutID = std::move(workout);
  return r;
}

Workout workout(std::string id, Focus focus, double minutes) {
  WorkoutStep s;
  s.role = WorkoutStep::Role::steady;
  s.seconds = minutes * 60;
  s.from = s.to = 0.7;
  s.label = "S";
  return Workout(std::move(id), "N", focus, "", {s}, Workout::Origin::library);
}

const std::vector<Workout> library{
    workout("rec-20", Focus::recovery, 20),   workout("rec-30", Focus::recovery, 30),
    workout("end-60", Focus::endurance, 60),  workout("tempo-45", Focus::tempo, 45),
    workout("ss-40", Focus::sweetSpot, 40),   workout("ss-50", Focus::sweetSpot, 50),
    workout("thr-60", Focus::threshold, 60),  workout("vo2-45", Focus::vo2, 45),
    workout("climb-60", Focus::climbing, 60), workout("sprint-30", Focus::sprint, 30)};

WorkoutAdvice advise(const std::vector<TrainingRide>& rides, std::int64_t minutes,
                     const std::vector<Workout>& from = library) {
  return WorkoutAdvisor::advise(rides, minutes, now, DayCalendar{}, from);
}

TEST(TrainingLoad, DailyAverages) {
  auto load = TrainingLoad::from({ride(0, 100)}, now, {});
  EXPECT_NEAR(load.fatigue, 100.0 / 7, 1e-9);
  EXPECT_NEAR(load.fitness, 100.0 / 42, 1e-9);
  EXPECT_EQ(load.week, 100);
  EXPECT_NEAR(load.form(), 100.0 / 42 - 100.0 / 7, 1e-9);
  auto weekAgo = TrainingLoad::from({ride(7, 100)}, now, {});
  EXPECT_GT(weekAgo.fitness, 0);
  EXPECT_GT(weekAgo.fatigue, 0);
  EXPECT_EQ(weekAgo.week, 0);
  EXPECT_EQ(TrainingLoad::from({ride(120, 100), ride(-1, 100)}, now, {}), TrainingLoad{});
}

TEST(DayCalendar, CountsCalendarDaysInItsZone) {
  DayCalendar utc;
  EXPECT_EQ(utc.dayCount(now - hours(12), now), 0);  // midnight today
  EXPECT_EQ(utc.dayCount(now - hours(13), now), 1);  // late yesterday
  EXPECT_EQ(utc.dayCount(now + hours(24), now), -1);
  // Noon UTC is 2:00 the next day in Kiritimati (UTC+14): three hours earlier is still the day before there.
  DayCalendar east{"Pacific/Kiritimati"};
  EXPECT_EQ(east.dayCount(now - hours(1), now), 0);
  EXPECT_EQ(east.dayCount(now - hours(3), now), 1);
  EXPECT_EQ(utc.dayCount(now - hours(3), now), 0);
}

TEST(WorkoutAdvisor, StartSteadyAndTakeItEasy) {
  auto none = advise({}, 60);
  EXPECT_EQ(none.headline, "Start steady");
  EXPECT_EQ(none.reason,
            "No rides in the last four weeks: a short sweet spot session is a good way back in.");
  EXPECT_EQ(none.workout.id, "tempo-45");  // 45 min at most: tempo-45 is nearer than either sweet spot
  auto two = advise({ride(0, 30), ride(0, 30)}, 40);
  EXPECT_EQ(two.headline, "Start steady");
  EXPECT_EQ(two.reason, "You're just getting going: build with something firm but controlled.");
  EXPECT_EQ(two.workout.id, "ss-40");

  auto today = advise({ride(0, 40), ride(3, 50), ride(5, 50)}, 60);
  EXPECT_EQ(today.headline, "Take it easy");
  EXPECT_EQ(today.workout.id, "rec-30");
  auto bigYesterday = advise({ride(1, 95), ride(3, 10), ride(5, 10)}, 60);
  EXPECT_EQ(bigYesterday.headline, "Take it easy");
  EXPECT_EQ(bigYesterday.reason, "Yesterday was a big day. Easy riding today lets it sink in.");
  EXPECT_EQ(bigYesterday.workout.id, "rec-30");  // 30 and 60 are both 15 from 45: recovery comes first
}

TEST(WorkoutAdvisor, HardYesterdayAndGoHard) {
  std::vector<TrainingRide> base{ride(4, 40), ride(6, 40)};
  auto withYesterday = [&](TrainingRide r) {
    auto rides = base;
    rides.push_back(std::move(r));
    return advise(rides, 60);
  };
  EXPECT_EQ(withYesterday(ride(1, 80, "tempo-45")).headline, "Go hard");  // its focus decides, not its stress
  auto hard = withYesterday(ride(1, 70));
  EXPECT_EQ(hard.headline, "Keep it steady");
  EXPECT_EQ(hard.reason, "You went hard yesterday, so today is for steady riding.");
  EXPECT_EQ(hard.workout.id, "end-60");
  EXPECT_EQ(withYesterday(ride(1, 20, "vo2-45")).headline, "Keep it steady");

  auto fresh = advise({ride(4, 40), ride(6, 40), ride(8, 40)}, 45);
  EXPECT_EQ(fresh.headline, "Go hard");
  EXPECT_EQ(fresh.reason,
            "You're fresh enough for a hard session. You haven't done a sweet spot session lately.");
  EXPECT_EQ(fresh.workout.id, "ss-40");  // 40 and 50 both 5 away: the first in the library

  auto rotated = advise({ride(2, 40, "ss-40"), ride(3, 40, "thr-60"), ride(5, 40, "vo2-45"),
                         ride(9, 40, "climb-60"), ride(9, 40, "sprint-30")},
                        60);
  EXPECT_EQ(rotated.reason,
            "You're fresh enough for a hard session. It's been 9 days since your last climbing session.");
  EXPECT_EQ(rotated.workout.id, "climb-60");
}

TEST(WorkoutAdvisor, AnEmptyLibrarySuggestsTheRampTest) {
  auto advice = advise({}, 45, {});
  EXPECT_EQ(advice.workout, Workout::rampTest());
  EXPECT_EQ(advise({ride(4, 40), ride(6, 40), ride(8, 40)}, 45, {}).workout, Workout::rampTest());
}

TEST(FTPSuggestion, BestEfforts) {
  auto twenty = FTPSuggestion::from(250, 270, std::nullopt);
  ASSERT_TRUE(twenty);
  EXPECT_EQ(twenty->watts, 257);
  EXPECT_EQ(twenty->basis, "your best 20 minutes (270 W)");
  auto hour = FTPSuggestion::from(250, 270, 258);
  EXPECT_EQ(hour->watts, 258);
  EXPECT_EQ(hour->basis, "your best hour (258 W)");
  EXPECT_FALSE(FTPSuggestion::from(260, 270, 258));
  EXPECT_FALSE(FTPSuggestion::from(250, std::nullopt, 0));
  EXPECT_EQ(FTPSuggestion::from(200, 270, 257)->basis,
            "your best 20 minutes (270 W)");  // equal watts: 20 minutes
}

}  // namespace
}  // namespace tavik
