// A rider's enrolment with its stored form, and the sources a plan schedule
// reads: workouts, fitness from rides, and races from the race calendar.
#include <gtest/gtest.h>

#include <cmath>

#include "TavikCore/Plans/FTPHistory.h"
#include "TavikCore/Plans/PlanEnrolment.h"
#include "TavikCore/Plans/PlanFitness.h"
#include "TavikCore/Plans/PlanRaces.h"
#include "TavikCore/Plans/PlanWorkout.h"
#include "TavikCore/Race/EventCalendar.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

constexpr double day = 86400;
constexpr double march26 = 1774483200;  // Thursday 2026-03-26 00:00 UTC

PlanEnrolment enrolment(std::vector<std::int64_t> days, std::optional<std::int64_t> longDay = {}) {
  return PlanEnrolment("base-six", dateAt(march26), std::move(days), 6, longDay, 18, 250, {});
}

TEST(PlanEnrolment, RidingDaysAndTheLongRide) {
  EXPECT_EQ(enrolment({7, 3, 3, 9, 0, 1}).days, (std::vector<std::int64_t>{1, 3, 7}));
  struct Case {
    std::vector<std::int64_t> days;
    std::optional<std::int64_t> longDay;
    std::int64_t expected;
  };
  const Case cases[] = {{{1, 3, 5}, 3, 3}, {{1, 3, 5}, 2, 5}, {{1, 6, 7}, {}, 7}, {{1, 6}, {}, 6},
                        {{2, 4}, {}, 4},   {{}, {}, 7},       {{}, 3, 7}};
  for (const auto& c : cases) EXPECT_EQ(enrolment(c.days, c.longDay).longRideDay(), c.expected);

  // A stored enrolment keeps its days as written; the schedule's copy is clean.
  const auto stored = PlanEnrolment::read(JSONValue::parse(
      R"({"planID":"p","start":0,"days":[5,2,2],"hours":5,"rideHour":7,"ftpAtStart":200,"changes":[]})"));
  EXPECT_EQ(stored.days, (std::vector<std::int64_t>{5, 2, 2}));
  EXPECT_EQ(stored.longRideDay(), 2);
  EXPECT_EQ(stored.ridingDays(), (std::vector<std::int64_t>{2, 5}));
  PlanEnrolment odd = stored;
  odd.days = {2, 2, 9, 1'000'000'000'000, -4};
  EXPECT_EQ(odd.ridingDays(), (std::vector<std::int64_t>{2}));
  EXPECT_EQ(PlanEnrolment::read(odd.json()).days, odd.days);
}

TEST(PlanEnrolment, StoredForm) {
  PlanEnrolment e = enrolment({1, 3, 5});
  e.changes = {{dateAt(march26 + day), PlanChange::Skip{}},
               {dateAt(march26 + 2 * day), PlanChange::Move{dateAt(march26 + 4 * day)}}};
  const JSONValue json = e.json();
  EXPECT_FALSE(json.asObject()->contains("longDay"));
  EXPECT_EQ(PlanEnrolment::read(json), e);
  EXPECT_EQ((*json.asObject()->find("start")->asNumber()), march26 - 978307200);
  EXPECT_EQ(e.changes[0].json().canonicalText(), R"({"action":{"skip":{}},"day":796262400})");
  EXPECT_EQ(e.changes[1].json().canonicalText(), R"({"action":{"move":{"to":796521600}},"day":796348800})");
  e.longDay = 3;
  EXPECT_EQ(PlanEnrolment::read(e.json()).longDay, 3);

  const auto change = [](const std::string& action) {
    return PlanChange::read(JSONValue::parse(R"({"day":0,"action":)" + action + "}"));
  };
  EXPECT_EQ(change(R"({"skip":{},"other":1})").action, PlanChange::Action(PlanChange::Skip{}));
  EXPECT_EQ(change(R"({"move":{"to":86400,"x":1}})").action,
            PlanChange::Action(PlanChange::Move{dateFromStored(86400)}));
  for (const char* bad : {R"({"skip":{},"move":{"to":1}})", "{}"}) {
    try {
      change(bad);
      ADD_FAILURE() << bad;
    } catch (const MapDecodeError& e) {
      EXPECT_EQ(e.message, "Invalid number of keys found, expected one.");
    }
  }
  for (const char* bad : {R"({"skip":true})", R"({"skip":3})", R"({"move":{}})", R"({"move":{"to":"x"}})"})
    EXPECT_THROW(change(bad), MapDecodeError) << bad;
  const std::string base = R"("planID":"p","start":0,"days":[1],"hours":5,"rideHour":7,"ftpAtStart":200)";
  EXPECT_THROW(PlanEnrolment::read(JSONValue::parse("{" + base + "}")), MapDecodeError);
  EXPECT_FALSE(
      PlanEnrolment::read(JSONValue::parse("{" + base + R"(,"changes":[],"longDay":null})")).longDay);
  EXPECT_THROW(
      PlanEnrolment::read(JSONValue::parse(
          R"({"planID":"p","start":0,"days":[1],"hours":null,"rideHour":7,"ftpAtStart":200,"changes":[]})")),
      MapDecodeError);
}

TEST(PlanWorkout, TheLibraryAsPlansSeeIt) {
  Workout short0("zero", "Zero", Workout::Focus::sweetSpot, "", {}, Workout::Origin::test);
  const PlanWorkout zero(short0);
  EXPECT_EQ(std::tuple(zero.kind, zero.minutes, zero.tss), std::tuple(std::string("sweet-spot"), 0, 0.0));
  EXPECT_EQ(PlanWorkout::library({}), std::vector<PlanWorkout>{PlanWorkout::rampTest()});
  EXPECT_EQ(PlanWorkout::rampTest().kind, "test");
  EXPECT_EQ(PlanWorkout::rampTest().minutes, 25);
  EXPECT_EQ(PlanWorkout::rampTest().id, Workout::rampTest().id);
  const auto library = PlanWorkout::library();
  ASSERT_EQ(library.size(), Workout::library().size() + 1);
  for (std::size_t i = 0; i + 1 < library.size(); ++i) {
    const Workout& w = Workout::library()[i];
    EXPECT_EQ(library[i].minutes, static_cast<std::int64_t>(std::round(w.duration() / 60))) << w.id;
    EXPECT_EQ(library[i].tss, w.tss());
  }
  EXPECT_EQ(PlanWorkoutList(library).planWorkouts(), library);
}

TEST(RideFitness, NeedsFourteenDaysOfHistory) {
  const Calendar utc;
  const auto ride = [](double at, double tss) {
    TrainingRide r;
    r.date = dateAt(at);
    r.tss = tss;
    return r;
  };
  const Date asked = dateAt(march26 + 12 * 3600);
  EXPECT_FALSE(RideFitness({}, 250, {}, utc).form(asked));
  EXPECT_FALSE(RideFitness({ride(march26 + 60, 100)}, 250, {}, utc).fitness(asked));
  const RideFitness enough({ride(march26 - 14 * day, 100)}, 250, dateAt(5), utc);
  EXPECT_NEAR(*enough.fitness(asked), 100.0 / 42 * std::pow(41.0 / 42, 13), 1e-9);
  EXPECT_NEAR(*enough.form(asked), -0.1851, 0.0001);
  EXPECT_FALSE(RideFitness({ride(march26 - 14 * day + 1, 100)}, 250, {}, utc).form(asked));
  const RideFitness lateAndEarly(
      {ride(march26 - 14 * day, 100), ride(march26 - 60, 50), ride(march26 + 60, 70)}, 250, {}, utc);
  EXPECT_NEAR(*lateAndEarly.fitness(asked) - *enough.fitness(asked), 50.0 / 42, 1e-9);
  EXPECT_EQ(enough.ftp(), 250);
  EXPECT_EQ(enough.ftpSetOn(), dateAt(5));
}

TEST(CalendarRaces, RacesOfADay) {
  EventSpec unknown;
  unknown.mode = RideMode::scratch;
  unknown.minutes = 20;
  EXPECT_EQ(CalendarRaces::minutes(unknown), 30);
  unknown.minutes = 90;
  EXPECT_EQ(CalendarRaces::minutes(unknown), 90);
  const auto race = EventCalendar::race(RideMode::scratch, "meadow-loop", 24, 0);
  EXPECT_EQ(CalendarRaces::minutes(race),
            static_cast<std::int64_t>(std::round(*race.distanceKm() / 36 * 60)));

  const Calendar utc;
  const auto today = CalendarRaces().races(dateAt(march26 + 3600), utc);
  std::size_t expected = 0;
  for (std::int64_t s = 0; s < 48; ++s) {
    const auto e = EventCalendar::event(EventCalendar::slotOf(march26).number + s);
    expected += RideModes::isRace(e.mode) ? 1 : 0;
  }
  EXPECT_EQ(today.size(), expected);
  for (std::size_t i = 1; i < today.size(); ++i) EXPECT_LT(today[i - 1].event.start, today[i].event.start);
  for (const auto& r : today) EXPECT_TRUE(RideModes::isRace(r.event.mode));
  EXPECT_TRUE(NoRaces().races(dateAt(march26), utc).empty());
  // A zone 5 h 45 min ahead of UTC: the day's slots begin at a quarter past
  // and a quarter to the hour, local time.
  const auto nepal = CalendarRaces().races(dateAt(march26 + 3600), Calendar("Asia/Kathmandu"));
  ASSERT_FALSE(nepal.empty());
  for (const auto& r : nepal) EXPECT_EQ(std::fmod(r.event.start - (march26 - 5.75 * 3600), 1800), 900);
  EXPECT_GE(nepal.front().event.start, march26 - 5.75 * 3600);
  EXPECT_LT(nepal.back().event.start, march26 + day - 5.75 * 3600);
}

}  // namespace
}  // namespace tavik
