// The rider's fitness: local days, threshold history and detection, ride
// stress and analysis, zones, the fitness model and week summaries.
#include <gtest/gtest.h>

#include <cmath>

#include "TavikCore/Plans/Calendar.h"
#include "TavikCore/Plans/FTPHistory.h"
#include "TavikCore/Plans/FitnessModel.h"
#include "TavikCore/Plans/RideAnalysis.h"
#include "TavikCore/Plans/TrainingZones.h"
#include "TavikCore/Plans/WeekSummary.h"

namespace tavik {
namespace {

constexpr double hour = 3600, day = 86400;
// Thursday 2026-03-26 00:00 UTC.
constexpr double march26 = 1774483200;

Date at(double seconds) {
  return dateAt(seconds);
}

TEST(Calendar, DaysAcrossClockChanges) {
  const Calendar berlin("Europe/Berlin");
  // Sunday 29 March 2026: 02:00 becomes 03:00, a day of 23 hours.
  const Date sunday = at(march26 + 3 * day);              // 01:00 in Berlin
  const Date sundayStart = at(march26 + 3 * day - hour);  // 00:00 CET
  EXPECT_EQ(berlin.startOfDay(sunday + std::chrono::hours(12)), sundayStart);
  const Date monday = *berlin.addingDays(1, sundayStart);
  EXPECT_EQ(secondsOf(monday) - secondsOf(sundayStart), 23 * hour);
  EXPECT_EQ(berlin.dayCount(sundayStart, monday), 1);
  EXPECT_EQ(berlin.weekday(sundayStart), 1);
  EXPECT_EQ(berlin.weekday(monday), 2);
  EXPECT_EQ(berlin.startOfWeek(sunday), at(march26 - 3 * day - hour));  // Monday 23 March
  EXPECT_EQ(berlin.startOfWeek(monday), monday);
  // Sunday 25 October 2026: 03:00 becomes 02:00 again, a day of 25 hours.
  const Date october = berlin.startOfDay(at(1792922400));  // 2026-10-25 10:00 UTC
  EXPECT_EQ(secondsOf(*berlin.addingDays(1, october)) - secondsOf(october), 25 * hour);
  EXPECT_EQ(berlin.hour(*berlin.addingDays(1, october + std::chrono::hours(13))), 12);
  // A zone whose clocks skipped a midnight: the day starts at the first moment there was.
  const Calendar santiago("America/Santiago");
  const Date skipped = santiago.startOfDay(at(1757246400 + 12 * hour));  // 2025-09-07 12:00 UTC
  EXPECT_EQ(santiago.hour(skipped), 1);
  EXPECT_EQ(santiago.dayCount(skipped, at(1757246400 + 12 * hour)), 0);
  EXPECT_EQ(Calendar("Nowhere/City").timeZone(), "Nowhere/City");
  EXPECT_EQ(Calendar("Nowhere/City").startOfDay(at(march26 + 5)), at(march26));
  EXPECT_EQ(Calendar().addingYears(1, at(1709164800)), at(1740700800));  // 29 Feb 2024 to 28 Feb 2025
}

TEST(FTPHistory, RebuiltFromSetChangesAndRides) {
  const auto d = [](int n) { return at(march26 + n * day); };
  const auto summary = [](const FTPHistory& h) {
    std::vector<std::tuple<double, double, FTPSource>> out;
    for (const auto& c : h.changes) out.emplace_back((secondsOf(c.date) - march26) / day, c.watts, c.source);
    return out;
  };
  using T = std::vector<std::tuple<double, double, FTPSource>>;
  const auto R = FTPSource::ridden;
  EXPECT_EQ(summary(FTPHistory({}, {{d(0), 250}, {d(1), 250.4}, {d(2), 251}})),
            (T{{0, 250, R}, {2, 251, R}}));
  EXPECT_EQ(summary(FTPHistory({}, {{d(0), 250}, {d(1), 0, 300}, {d(2), 250}, {d(3), 300}})),
            (T{{0, 250, R}, {3, 300, R}}));
  EXPECT_EQ(summary(FTPHistory({}, {{d(0), 250, 265}, {d(1), 265}})),
            (T{{0, 250, R}, {0, 265, FTPSource::test}}));
  EXPECT_EQ(summary(FTPHistory({}, {{d(0), 250, 263.5}, {d(1), 265}})), (T{{0, 250, R}, {1, 265, R}}));
  const FTPChange manual{d(1) - std::chrono::hours(1), 260, FTPSource::manual};
  EXPECT_EQ(summary(FTPHistory({manual}, {{d(0), 250}, {d(2), 260}})),
            (T{{0, 250, R}, {1 - 1.0 / 24, 260, FTPSource::manual}}));
  const FTPChange early{d(-1), 260, FTPSource::manual};
  EXPECT_EQ(summary(FTPHistory({early}, {{d(0), 250}, {d(2), 260}})),
            (T{{-1, 260, FTPSource::manual}, {0, 250, R}, {2, 260, R}}));

  FTPHistory h({early});
  EXPECT_FALSE(h.ftp(d(-2)));
  EXPECT_EQ(h.ftp(d(-1)), 260);
  EXPECT_EQ(h.lastSet()->watts, 260);
  const Date ten = d(0) + std::chrono::hours(10);
  FTPHistory typed;
  typed.add({ten, 250, FTPSource::manual}, 900);
  EXPECT_EQ(typed.add({ten + std::chrono::minutes(10), 255, FTPSource::manual}, 900)->watts, 250);
  EXPECT_EQ(typed.changes.size(), 1u);
  EXPECT_FALSE(typed.add({ten + std::chrono::minutes(30), 256, FTPSource::manual}, 900));
  EXPECT_FALSE(typed.add({ten + std::chrono::minutes(31), 300, FTPSource::detected}, 900));
  EXPECT_FALSE(typed.add({ten + std::chrono::minutes(32), 301, FTPSource::manual}, 900));
  EXPECT_FALSE(typed.add({ten, 1, FTPSource::manual}, 900));  // dated before the last typed one
  EXPECT_EQ(typed.changes.size(), 5u);
  EXPECT_EQ(typed.latest()->watts, 301);
}

TEST(FTPChange, IdentityAndStoredForm) {
  EXPECT_EQ((FTPChange{at(1.0005), 1, FTPSource::test}).id(), "1001");
  EXPECT_EQ((FTPChange{at(-1.0005), 1, FTPSource::test}).id(), "-1001");
  const FTPChange change{at(978307200 + 100.25), 250, FTPSource::detected};
  EXPECT_EQ(change.json().canonicalText(), R"({"date":100.25,"source":"detected","watts":250})");
  EXPECT_EQ(FTPChange::read(change.json()), change);
  EXPECT_EQ(FTPChange::read(JSONValue::parse(R"({"date":0,"watts":1,"source":"psychic"})")).source,
            FTPSource::manual);
  EXPECT_THROW(FTPChange::read(JSONValue::parse(R"({"date":0,"watts":1})")), MapDecodeError);
  EXPECT_THROW(FTPChange::read(JSONValue::parse(R"({"date":"x","watts":1,"source":"test"})")),
               MapDecodeError);
  EXPECT_EQ(title(FTPSource::detected), "Spotted");
}

TEST(FTPDetector, RisesFromRecentBests) {
  const Date now = at(march26);
  const auto ride = [&](double daysAgo, std::int64_t length, double watts) {
    return RideBests{at(march26 - daysAgo * day), {{length, watts}}, std::nullopt};
  };
  const auto rise = FTPDetector::rise(250, {ride(2, 1200, 280)}, std::nullopt, std::nullopt, now);
  ASSERT_TRUE(rise);
  EXPECT_EQ(std::tuple(rise->watts, rise->duration, rise->effort), std::tuple(266.0, 1200, 280.0));
  EXPECT_FALSE(FTPDetector::rise(250, {ride(2, 1200, 280)}, std::nullopt, 262.0, now));
  EXPECT_EQ(FTPDetector::rise(250, {ride(2, 3600, 254.6)}, std::nullopt, std::nullopt, now)->watts, 255);
  EXPECT_FALSE(FTPDetector::rise(250, {ride(2, 3600, 254.4)}, std::nullopt, std::nullopt, now));
  for (double daysAgo : {-1.0, 90.0, 91.0})
    EXPECT_FALSE(FTPDetector::rise(250, {ride(daysAgo, 1200, 300)}, std::nullopt, std::nullopt, now))
        << daysAgo;
  EXPECT_FALSE(FTPDetector::rise(250, {ride(5, 1200, 300)}, at(march26 - 5 * day), std::nullopt, now));
  EXPECT_TRUE(FTPDetector::rise(250, {ride(5, 1200, 300)}, at(march26 - 6 * day), std::nullopt, now));
  const auto later = FTPDetector::rise(250, {ride(3, 1200, 300), ride(5, 1200, 300), ride(4, 600, 900)},
                                       std::nullopt, std::nullopt, now);
  EXPECT_EQ(later->date, at(march26 - 3 * day));
}

TEST(FTPTest, TwentyMinuteEstimate) {
  const auto score = [](double seconds, std::optional<double> power, std::optional<bool> free = true) {
    IntervalScore s;
    s.seconds = seconds;
    s.avgPower = power;
    s.free = free;
    return s;
  };
  const std::optional<std::string> id = "test-20";
  EXPECT_EQ(FTPTest::estimate(id, std::vector{score(300, 200), score(1200, 300)}), 285);
  EXPECT_EQ(FTPTest::effort(id, std::vector{score(1200, 300)}), 300);
  EXPECT_FALSE(FTPTest::estimate(id, std::vector{score(1139, 300)}));
  EXPECT_FALSE(FTPTest::estimate(id, std::vector{score(1200, std::nullopt), score(1200, 300)}));
  EXPECT_FALSE(FTPTest::estimate(id, std::vector{score(1200, 300, std::nullopt)}));
  EXPECT_FALSE(FTPTest::estimate("ramp-test", std::vector{score(1200, 300)}));
  EXPECT_FALSE(FTPTest::estimate(id, std::nullopt));
}

std::vector<double> steady(std::size_t seconds, double watts) {
  return std::vector<double>(seconds, watts);
}

TEST(RideStress, FromPowerOrHeart) {
  EXPECT_EQ(RideStress::normalizedPowerOf({}), 0);
  EXPECT_EQ(RideStress::normalizedPowerOf(steady(10, 200)), 200);
  EXPECT_DOUBLE_EQ(RideStress::normalizedPowerOf(steady(60, 200)), 200);
  auto ramp = steady(30, 0);
  ramp.resize(60, 300);
  EXPECT_NEAR(RideStress::normalizedPowerOf(ramp), 203.09, 0.01);

  const RideStress hour200 = RideStress::power(steady(3600, 200), 250);
  EXPECT_EQ(hour200.seconds, 3600);
  EXPECT_DOUBLE_EQ(hour200.normalizedPower, 200);
  EXPECT_DOUBLE_EQ(hour200.intensity, 0.8);
  EXPECT_NEAR(hour200.tss, 64, 1e-9);
  EXPECT_DOUBLE_EQ(hour200.kilojoules, 720);
  auto split = steady(1800, 100);
  split.resize(3600, 300);
  const RideStress mixed = RideStress::power(split, 250);
  EXPECT_NEAR(mixed.normalizedPower, 252.83, 0.01);
  EXPECT_NEAR(mixed.intensity, 1.0113, 0.0001);
  EXPECT_NEAR(mixed.tss, 102.27, 0.01);
  EXPECT_EQ(RideStress::power(steady(60, 200), 0).tss, 0);

  const HeartTrace::Samples at171(3600, 171), at150(3600, 150);
  const RideStress threshold = RideStress::of({}, at171, 250, 190);
  EXPECT_EQ(threshold.source, StressSource::heart);
  EXPECT_NEAR(threshold.intensity, 1, 1e-12);
  EXPECT_NEAR(threshold.tss, 100, 1e-9);
  EXPECT_NEAR(RideStress::heart(at150, 190).tss, 65.74, 0.01);
  EXPECT_NEAR(RideStress::heart(at150, 190).intensity, 0.8108, 0.0001);
  EXPECT_NEAR(RideStress::heart(HeartTrace::Samples(3600, 220), 190).tss, 169, 1e-9);  // held at 1.3
  EXPECT_EQ(RideStress::heart(HeartTrace::Samples(3600, 55), 190).tss, 0);
  EXPECT_EQ(RideStress::heart(at171, 77), RideStress::none());

  std::vector<double> tenth(100, 0);
  std::fill(tenth.begin(), tenth.begin() + 10, 200);
  EXPECT_EQ(RideStress::of(tenth, {}, 250, 190).source, StressSource::power);
  tenth[9] = 0;
  HeartTrace::Samples beats(60, 150);
  EXPECT_EQ(RideStress::of(tenth, beats, 250, 190).source, StressSource::heart);
  beats[0] = std::nullopt;
  EXPECT_EQ(RideStress::of(tenth, beats, 250, 190), RideStress::none());
  EXPECT_EQ(RideStress::read(mixed.json()), mixed);
  EXPECT_THROW(RideStress::read(JSONValue::parse(R"({"seconds":1})")), MapDecodeError);
}

TEST(RideAnalysis, ZonesBestsAndStoredForm) {
  EXPECT_EQ(PowerCurve::bests({100, 200, 300}, {1, 2, 5, 2, 0}),
            (std::map<std::int64_t, double>{{1, 300}, {2, 250}}));
  const auto analysis = RideAnalysis::of(steady(1300, 250), HeartTrace::Samples(1300, 160), 250, 190);
  EXPECT_TRUE(analysis.hasPower());
  EXPECT_TRUE(analysis.hasHeart());
  EXPECT_EQ(analysis.powerZones, (std::vector<double>{0, 0, 0, 1300, 0, 0, 0}));
  EXPECT_EQ(analysis.heartZones, (std::vector<double>{0, 0, 0, 1300, 0}));
  EXPECT_EQ(analysis.bests.size(), 13u);
  EXPECT_EQ(analysis.bests.at(1200), 250);
  EXPECT_EQ(RideAnalysis::read(analysis.json()), analysis);
  auto bad = analysis.json().canonicalText();
  bad.replace(bad.find("\"1200\""), 6, "\"20m\"");
  EXPECT_THROW(RideAnalysis::read(JSONValue::parse(bad)), MapDecodeError);
  const auto still = RideAnalysis::of(steady(100, 0), {}, 250, 190);
  EXPECT_EQ(still.powerZones, std::vector<double>(7, 0));
  EXPECT_FALSE(still.hasPower());
}

TEST(PowerCurve, BestOverRidesAndLabels) {
  const RideBests first{at(100), {{60, 300}, {5, 0}}, "a"};
  const RideBests second{at(200), {{60, 300}, {5, 900}}, "b"};
  const auto curve = PowerCurve::best({first, second}, std::nullopt, std::nullopt);
  EXPECT_EQ(curve.at(60).rideID, "a");
  EXPECT_EQ(curve.at(5).rideID, "b");
  EXPECT_EQ(PowerCurve::best({first, second}, at(200), std::nullopt).at(60).rideID, "b");
  EXPECT_TRUE(PowerCurve::best({first, second}, std::nullopt, at(100)).empty());
  const std::pair<std::int64_t, const char*> labels[] = {{5, "5 s"},    {60, "1 min"},    {90, "1 min"},
                                                         {3600, "1 h"}, {5400, "90 min"}, {7200, "2 h"}};
  for (const auto& [s, text] : labels) EXPECT_EQ(PowerCurve::label(s), text);
}

TEST(IntervalAccuracy, WeightedDeviation) {
  const auto score = [](std::int64_t rep, double power, std::optional<double> target, double seconds,
                        double on, std::optional<bool> free = {}) {
    IntervalScore s;
    s.rep = rep;
    s.avgPower = power;
    s.target = target;
    s.seconds = seconds;
    s.onTarget = on;
    s.free = free;
    return s;
  };
  const auto accuracy = IntervalAccuracy::of(
      {score(1, 210, 200, 300, 0.9), score(2, 270, 300, 60, 0.5), score(3, 400, 300, 60, 1, true)});
  ASSERT_TRUE(accuracy);
  EXPECT_EQ(accuracy->efforts.size(), 3u);
  EXPECT_FALSE(accuracy->efforts[2].deviation);
  EXPECT_NEAR(accuracy->meanDeviation, 0.0583, 0.0001);
  EXPECT_NEAR(accuracy->onTarget, 0.8333, 0.0001);
  EXPECT_EQ(accuracy->verdict(), IntervalAccuracy::Verdict::close);
  EXPECT_EQ(accuracy->worst()->rep, 2);
  EXPECT_FALSE(IntervalAccuracy::of({score(1, 400, 300, 60, 1, true), score(2, 200, std::nullopt, 60, 1)}));
  EXPECT_FALSE(IntervalAccuracy::of({}));
  EXPECT_EQ(IntervalAccuracy::of({score(1, 205, 200, 60, 1)})->verdict(), IntervalAccuracy::Verdict::spotOn);
  EXPECT_EQ(IntervalAccuracy::of({score(1, 230, 200, 60, 1)})->verdict(), IntervalAccuracy::Verdict::off);
  EXPECT_EQ(IntervalAccuracy::title(IntervalAccuracy::Verdict::close), "Near target");
}

TEST(TrainingZones, RangesForARider) {
  using Range = std::pair<std::int64_t, std::optional<std::int64_t>>;
  const std::vector<Range> at250{{0, 139},   {140, 189}, {190, 227}, {228, 264},
                                 {265, 302}, {303, 377}, {378, {}}};
  for (std::size_t i = 0; i < 7; ++i)
    EXPECT_EQ(PowerZones::watts(PowerZones::allCases[i], 250), at250[i]) << i;
  EXPECT_EQ(PowerZones::watts(PowerZone::z2, 100).first, 56);
  EXPECT_EQ(PowerZones::watts(PowerZone::z1, 100).second, 55);
  EXPECT_EQ(PowerZones::watts(PowerZone::z4, 0), (Range{0, -1}));
  EXPECT_EQ(PowerZones::watts(PowerZone::z7, 0), (Range{0, std::nullopt}));
  EXPECT_EQ(PowerZones::seconds({100, 300}, 0), (std::array<double, 7>{}));
  EXPECT_EQ(PowerZones::seconds({0, 0, 400}, 250), (std::array<double, 7>{2, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(PowerZones::of(std::nan("")), PowerZone::z1);
  EXPECT_EQ(PowerZones::of(1.51), PowerZone::z7);
  EXPECT_EQ(PowerZones::of(0.56), PowerZone::z2);
  EXPECT_FALSE(PowerZones::fromRaw(8));

  using Beats = std::pair<std::int64_t, std::int64_t>;
  const std::vector<Beats> at190{{0, 113}, {114, 132}, {133, 151}, {152, 170}, {171, 190}};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(HeartZones::bpm(HeartZones::allCases[i], 190), at190[i]) << i;
  EXPECT_EQ(HeartZones::bpm(HeartZone::z3, 185), (Beats{130, 147}));
  EXPECT_EQ(HeartZones::bpm(HeartZone::z5, 185), (Beats{167, 185}));
  for (auto zone : HeartZones::allCases) EXPECT_EQ(HeartZones::bpm(zone, 0), (Beats{0, 0}));
  EXPECT_EQ(HeartZones::of(40, 0), HeartZone::z5);
  EXPECT_EQ(HeartZones::seconds({std::nullopt, 0, 100, 180}, 190), (std::array<double, 5>{1, 0, 0, 0, 1}));
  EXPECT_EQ(PowerZones::title(PowerZone::z5), "VO2 max");
  EXPECT_EQ(HeartZones::title(HeartZone::z5), "Maximum");
}

TrainingRide ride(double seconds, double tss, std::int64_t minutes = 60, bool race = false) {
  TrainingRide r;
  r.date = at(seconds);
  r.tss = tss;
  r.minutes = minutes;
  r.isRace = race;
  r.distance = 1000;
  return r;
}

TEST(FitnessModel, DayByDay) {
  const Calendar utc;
  const Date now = at(march26 + 12 * hour);
  const FitnessModel empty({ride(march26 + 13 * hour, 50)}, 250, {}, now, utc);
  EXPECT_TRUE(empty.days().empty());
  EXPECT_EQ(empty.day(now), (FitnessDay{at(march26), 0, 0, 0}));
  EXPECT_FALSE(empty.isSettled(now));
  EXPECT_FALSE(empty.form(now));

  const FitnessModel one({ride(march26 + 12 * hour, 100)}, 250, {}, now, utc);
  ASSERT_EQ(one.days().size(), 1u);
  EXPECT_DOUBLE_EQ(one.today().fitness, 2.380952380952381);
  EXPECT_DOUBLE_EQ(one.today().fatigue, 14.285714285714286);
  EXPECT_DOUBLE_EQ(one.today().form(), -11.904761904761905);
  EXPECT_EQ(FormStates::of(one.today().form()), FormState::building);
  const FitnessDay tomorrow = one.day(now + std::chrono::hours(24));
  EXPECT_DOUBLE_EQ(tomorrow.fitness, 2.324263038548753);
  EXPECT_DOUBLE_EQ(tomorrow.fatigue, 12.244897959183675);
  EXPECT_EQ(tomorrow.tss, 0);
  EXPECT_EQ(one.morning(now), (FitnessDay{at(march26), 0, 0, 0}));
  EXPECT_EQ(one.morning(now + std::chrono::hours(24)),
            (FitnessDay{at(march26 + day), 0, one.today().fitness, one.today().fatigue}));

  const FitnessModel two(
      {ride(march26 + hour, 40), ride(march26 + 2 * hour, 60), ride(march26 - 13 * day, 10)}, 250, {}, now,
      utc);
  EXPECT_EQ(two.days().size(), 14u);
  EXPECT_EQ(two.days().back().tss, 100);
  EXPECT_FALSE(two.isSettled(now));
  EXPECT_TRUE(two.isSettled(now + std::chrono::hours(24)));
  EXPECT_EQ(two.form(now + std::chrono::hours(24)), two.today().form());
  EXPECT_EQ(two.days(now, now).size(), 1u);
  EXPECT_TRUE(two.days(now, now - std::chrono::hours(24)).empty());
  EXPECT_EQ(two.days(now - std::chrono::hours(48), now + std::chrono::hours(48)).size(), 5u);

  const FitnessModel old({ride(march26 - 11 * 365 * day, 100), ride(march26, 1)}, 250, {}, now, utc);
  EXPECT_EQ(old.days().front().date, *utc.addingYears(-10, at(march26)));
  EXPECT_EQ(old.days().front().tss, 100);
  EXPECT_EQ(old.days().back().date, at(march26));
}

TEST(FitnessModel, BandsAndSteadyState) {
  const std::pair<double, FormState> bands[] = {{25, FormState::rested},
                                                {24.9, FormState::fresh},
                                                {5, FormState::fresh},
                                                {-10, FormState::neutral},
                                                {-30, FormState::building},
                                                {-30.000001, FormState::overreaching},
                                                {std::nan(""), FormState::overreaching}};
  for (const auto& [form, band] : bands) EXPECT_EQ(FormStates::of(form), band) << form;
  EXPECT_EQ(FormStates::title(FormState::neutral), "Balanced");
  const auto days = FitnessModel::project({at(0), 0, 0, 0}, std::vector<double>(200, 60), Calendar());
  ASSERT_EQ(days.size(), 200u);
  EXPECT_NEAR(days.back().fitness, 59.52, 0.01);
  EXPECT_NEAR(days.back().fatigue, 60, 1e-9);
  EXPECT_EQ(days.back().date, at(200 * day));
  EXPECT_TRUE(FitnessModel::project({}, {}, Calendar()).empty());
  // Far in the future the model rests in bounded steps.
  const FitnessModel one({ride(march26, 100)}, 250, {}, at(march26), Calendar());
  EXPECT_EQ(one.day(at(march26 + 50 * 365 * day)).fitness, 0);
  EXPECT_LT(one.day(at(march26 + 100 * day)).fitness, one.today().fitness);
}

TEST(WeekSummary, MondayToMonday) {
  const Calendar utc;
  const double monday = march26 - 3 * day;            // 2026-03-23
  const Date now = at(monday + 9 * day + 12 * hour);  // Wednesday of the next week
  const FitnessModel model(
      {ride(monday + hour, 50), ride(monday + 2 * hour, 30, 30, true), ride(monday + 2 * day, 40),
       ride(monday + 6 * day + 20 * hour, 70), ride(monday + 9 * day + 13 * hour, 99)},
      250, {}, now, utc);
  const WeekSummary last = WeekSummary::week(at(monday + 6 * day + 23 * hour), model, std::nullopt);
  EXPECT_EQ(last.start, at(monday));
  EXPECT_EQ(last.end, at(monday + 7 * day));
  EXPECT_EQ(std::tuple(last.rides, last.races, last.minutes, last.daysRidden), std::tuple(4, 1, 210, 3));
  EXPECT_EQ(last.tss, 190);
  EXPECT_EQ(last.distance, 4000);
  EXPECT_FALSE(last.isCurrent);
  EXPECT_EQ(last.fitnessBefore, 0);
  EXPECT_EQ(last.fitnessAfter, model.day(at(monday + 6 * day)).fitness);
  const WeekSummary toWednesday = WeekSummary::week(at(monday), model, at(monday + 2 * day + hour));
  EXPECT_EQ(toWednesday.rides, 3);
  EXPECT_EQ(toWednesday.fitnessAfter, model.day(at(monday + 2 * day)).fitness);
  const auto recent = WeekSummary::recent(3, model);
  ASSERT_EQ(recent.size(), 3u);
  EXPECT_TRUE(recent[0].isCurrent);
  EXPECT_EQ(recent[0].rides, 0);  // the ride later today has not happened yet
  EXPECT_EQ(recent[1], last);
  EXPECT_EQ(recent[2].rides, 0);
  EXPECT_TRUE(WeekSummary::recent(0, model).empty());
  const WeekSummary future = WeekSummary::week(at(monday + 30 * day), model, std::nullopt);
  EXPECT_FALSE(future.isCurrent);
  EXPECT_LT(future.fitnessAfter, model.today().fitness);
}

}  // namespace
}  // namespace tavik
