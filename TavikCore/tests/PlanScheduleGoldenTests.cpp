// A whole schedule over six weeks on the real fitness model and the real race
// calendar with special events read from a status file: the rendering pins
// every session, status, adaptation and race offer.
#include <gtest/gtest.h>

#include <cstdio>

#include "TavikCore/Plans/FitnessModel.h"
#include "TavikCore/Plans/PlanCatalog.h"
#include "TavikCore/Plans/PlanRaces.h"
#include "TavikCore/Plans/PlanSchedule.h"
#include "TavikCore/Race/EventCalendar.h"
#include "TavikCore/Race/SpecialsFeed.h"

namespace tavik {
namespace {

constexpr double day = 86400;
constexpr double start = 1772582400;  // Wednesday 2026-03-04 00:00 UTC

std::string clock(const Calendar& cal, Date date) {
  const double s = secondsOf(date) - secondsOf(cal.startOfDay(date));
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(s / 60) % 60);
  return text;
}

std::string render(const PlanSchedule& schedule) {
  static const char* statuses[] = {"rest", "before", "planned", "today",
                                   "done", "missed", "moved",   "skipped"};
  std::string out;
  const Calendar& cal = schedule.calendar();
  const Date first = schedule.weeks().front().start;
  const auto dayOf = [&](Date d) { return std::to_string(*cal.dayCount(first, d)); };
  for (const auto& week : schedule.weeks()) {
    if (week.index >= 6) break;
    char head[96];
    std::snprintf(head, sizeof head, "week %lld %s %.2f: %lld/%lld sessions, %.1f/%.1f stress\n",
                  static_cast<long long>(week.index), week.phase.c_str(), week.load,
                  static_cast<long long>(week.sessionsDone()), static_cast<long long>(week.sessionsPlanned()),
                  week.stressDone(), week.stressPlanned());
    out += head;
    for (const auto& d : week.days) {
      std::string line = "  day " + dayOf(d.date) + " " + statuses[d.status.index()];
      if (const auto* moved = std::get_if<PlanDay::Moved>(&d.status)) line += " to " + dayOf(moved->to);
      if (d.session) {
        char s[96];
        std::snprintf(s, sizeof s, " %s %lldmin %.2f", std::string(rawValue(d.session->kind)).c_str(),
                      static_cast<long long>(d.session->minutes), d.session->tss);
        line += s;
        if (d.session->workout) line += " [" + d.session->workout->id + "]";
        if (d.session->isLong) line += " long";
        if (d.session->bias != 0) line += " bias " + std::to_string(d.session->bias).substr(0, 5);
        if (d.session->race)
          line += " race " + std::string(RideModes::wireName(d.session->race->event.mode)) + "@" +
                  clock(cal, d.session->race->start()) + "/" + std::to_string(d.session->race->minutes) +
                  (d.session->race->event.special ? " (" + d.session->race->event.special->id + ")" : "");
        for (const auto& a : d.session->adaptations) line += " +" + std::to_string(a.change.index());
      }
      if (d.displaced) line += " displacing " + std::string(rawValue(d.displaced->kind));
      if (!d.rides.empty()) line += " rides " + std::to_string(d.rides.size());
      out += line + "\n";
    }
  }
  return out;
}

TEST(PlanScheduleGolden, SixWeeksOnTheRealModelAndCalendar) {
  const auto plan = PlanCatalog::find("ftp-builder", {});
  ASSERT_TRUE(plan);
  // Special races at the rider's hour, one on a session day of the current week.
  const std::string status = R"({"format":"tavik-status","version":1,"specials":[
    {"id":"spring-gp","title":"Spring GP","start":"2026-04-07T17:30:00Z","ride":"scratch","map":"meadow-loop","laps":6},
    {"id":"lost","title":"Lost","start":"2026-04-09T17:30:00Z","ride":"points","map":"nowhere","laps":3}]})";
  const auto reading = SpecialsFeed::read(asBytes(status));
  ASSERT_TRUE(reading);
  EventCalendar::setSpecials(reading->specials);

  const Calendar cal("Europe/Berlin");
  const Date now = dateAt(start + 28 * day + 8 * 3600);  // Wednesday 1 April, 10:00 in Berlin
  std::vector<TrainingRide> rides;
  const auto ride = [&](double at, double tss, std::int64_t minutes,
                        std::optional<std::string> workout = {}) {
    TrainingRide r;
    r.date = dateAt(at);
    r.tss = tss;
    r.minutes = minutes;
    r.workoutID = std::move(workout);
    rides.push_back(r);
  };
  for (int d = -60; d < 0; d += 2)
    ride(start + d * day + 17 * 3600, 55, 60);                            // steady riding before the plan
  ride(start + 1 * day + 17 * 3600, 30, 25, PlanWorkout::rampTest().id);  // the opening test
  ride(start + 4 * day + 9 * 3600, 120, 150);                             // Sunday's long ride
  ride(start + 6 * day + 17 * 3600, 70, 60);
  ride(start + 10 * day + 17 * 3600, 40, 45);  // one session done
  ride(start + 13 * day + 8 * 3600, 150, 180);
  ride(start + 22 * day + 17 * 3600, 300, 200);  // a hard Thursday
  FTPHistory history({FTPChange{dateAt(start - 50 * day), 250, FTPSource::manual}});
  const FitnessModel model(rides, 250, history, now, cal);

  PlanEnrolment enrolment("ftp-builder", dateAt(start + 3600), {2, 4, 6, 7, 9, 4}, 7, 7, 18, 245, {});
  enrolment.changes = {{dateAt(start + 15 * day), PlanChange::Skip{}},
                       {dateAt(start + 20 * day), PlanChange::Move{dateAt(start + 19 * day)}}};
  const PlanWorkoutList library({PlanWorkout("en-60", "Endurance 60", "endurance", 60, 45),
                                 PlanWorkout("en-120", "Endurance 120", "endurance", 120, 85),
                                 PlanWorkout("te-60", "Tempo 60", "tempo", 60, 60),
                                 PlanWorkout("ss-60", "Sweet Spot 60", "sweet-spot", 60, 70),
                                 PlanWorkout("ss-75", "Sweet Spot 75", "sweet-spot", 75, 85),
                                 PlanWorkout("th-60", "Threshold 60", "threshold", 60, 75),
                                 PlanWorkout("vo-50", "VO2 50", "vo2", 50, 65),
                                 PlanWorkout("re-30", "Recovery 30", "recovery", 30, 20),
                                 PlanWorkout("cad-45", "Cadence 45", "cadence", 45, 35)});
  const PlanSchedule schedule(*plan, enrolment, library, model, rides, CalendarRaces(), now, cal);
  EventCalendar::setSpecials({});
  const std::string rendered = render(schedule);
  const char* golden = R"(week 0 Test 0.70: 2/3 sessions, 150.0/140.2 stress
  day 0 before
  day 1 before
  day 2 rest
  day 3 done test 25min 25.00 [ramp-test] rides 1
  day 4 rest
  day 5 missed recovery 60min 30.25
  day 6 done endurance 120min 85.00 [en-120] rides 1
week 1 Build 0.90: 2/4 sessions, 110.0/215.2 stress
  day 7 rest
  day 8 done sweet-spot 60min 70.00 [ss-60] rides 1
  day 9 rest
  day 10 missed endurance 60min 45.00 [en-60]
  day 11 rest
  day 12 done threshold 60min 75.00 [th-60] rides 1
  day 13 missed recovery 50min 25.21
week 2 Build 1.00: 1/3 sessions, 150.0/187.7 stress
  day 14 rest
  day 15 done sweet-spot 75min 85.00 [ss-75] rides 1
  day 16 rest
  day 17 skipped endurance 90min 63.38
  day 18 rest
  day 19 missed threshold 60min 75.00 [th-60]
  day 20 missed recovery 55min 27.73
week 3 Recovery 0.60: 1/4 sessions, 300.0/191.9 stress
  day 21 missed recovery 30min 20.00 [re-30] +0
  day 22 moved to 21 recovery 30min 20.00 [re-30]
  day 23 rest
  day 24 done tempo 60min 60.00 [te-60] rides 1
  day 25 rest
  day 26 missed endurance 60min 45.00 [en-60]
  day 27 missed endurance 95min 66.90 long
week 4 Test 0.75: 0/3 sessions, 0.0/170.0 stress
  day 28 rest
  day 29 moved to 31 test 25min 25.00 [ramp-test]
  day 30 rest
  day 31 planned test 25min 25.00 [ramp-test] +0 displacing recovery
  day 32 rest
  day 33 planned endurance 120min 85.00 [en-120]
  day 34 planned tempo 60min 60.00 [te-60]
week 5 Build 1.00: 0/4 sessions, 0.0/236.1 stress
  day 35 rest
  day 36 planned sweet-spot 60min 70.00 [ss-60] race Scratch race@19:30/51 (spring-gp)
  day 37 rest
  day 38 planned endurance 90min 63.38
  day 39 rest
  day 40 planned threshold 60min 75.00 [th-60]
  day 41 planned recovery 55min 27.73
)";
  EXPECT_EQ(rendered, golden);
}

}  // namespace
}  // namespace tavik
