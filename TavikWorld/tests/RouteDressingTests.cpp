#include <gtest/gtest.h>

#include "TavikWorld/Feed/RouteDressing.h"

namespace tavik {
namespace {

using K = RouteDressing::Overhead::Kind;
using Overhead = RouteDressing::Overhead;

Course flat(double length, double start = 0, double finish = -1) {
  Segment s;
  s.length = length;
  s.targetPct = 0.7;
  Course c("T", "", CourseRequest{}, {s}, {}, std::nullopt, UUID{});
  c.features.clear();
  c.raceStart = start;
  c.raceFinish = finish < 0 ? length : finish;
  return c;
}

CourseFeature feature(CourseFeature::Kind kind, double start, double end) {
  CourseFeature f;
  f.kind = kind;
  f.start = start;
  f.end = end;
  return f;
}

std::vector<Overhead> mainRoad(const Course& c, const std::vector<CourseFork>& forks = {}) {
  return RouteDressing::overheads(c, c.totalLength, 0, false, true, forks, RouteDressing::Race::solo(c));
}

TEST(RouteDressing, RaceArchesAndTheRedKite) {
  Course c = flat(40000, 0, 40000);
  EXPECT_EQ(mainRoad(c), (std::vector<Overhead>{
                             {K::raceStart, 0, 4}, {K::flammeRouge, 0, 39000}, {K::finish, 0, 39999.5}}));
  c.raceStart = 800;
  auto o = mainRoad(c);
  ASSERT_EQ(o.size(), 4u);
  EXPECT_EQ(o[0], (Overhead{K::rollOut, 0, 4}));
  EXPECT_EQ(o[1], (Overhead{K::raceStart, 0, 800}));
  for (double finish : {2500.0, 2501.0}) {
    Course shortRace = flat(5000, 0, finish);
    auto kinds = mainRoad(shortRace);
    bool kite =
        std::any_of(kinds.begin(), kinds.end(), [](const Overhead& x) { return x.kind == K::flammeRouge; });
    EXPECT_EQ(kite, finish > 2500) << finish;
  }
  // Without a race only the start line stands; off the main road nothing of the race.
  CourseRequest ride;
  ride.solo = SoloPlan{};
  c.request = ride;
  EXPECT_FALSE(RouteDressing::Race::solo(c));
  EXPECT_EQ(mainRoad(c), (std::vector<Overhead>{{K::line, 0, 4}}));
  EXPECT_TRUE(RouteDressing::overheads(c, 0, 0, false, true, {}, std::nullopt).empty());
}

TEST(RouteDressing, FeaturesSpacingAndForkGantries) {
  Course c = flat(20000);
  c.request.solo = SoloPlan{};  // just riding: the start line only
  c.features = {
      feature(CourseFeature::Kind::climb, 2000, 2499), feature(CourseFeature::Kind::climb, 3000, 3500),
      feature(CourseFeature::Kind::effort, 3530, 3600), feature(CourseFeature::Kind::effort, 8000, 8100),
      feature(CourseFeature::Kind::effort, 8030, 8100)};
  c.features[4].rep = 1;  // a repeat without a count gets nothing
  auto o = mainRoad(c);
  // The 499 m climb has no banner; the effort 30 m after the summit gives way
  // to it; of two efforts 30 m apart the nearer the start stays.
  EXPECT_EQ(o, (std::vector<Overhead>{{K::line, 0, 4}, {K::summit, 1, 3500}, {K::effort, 3, 8000}}));
  c.features[4].rep.reset();
  EXPECT_EQ(mainRoad(c).back(), (Overhead{K::effort, 3, 8000}));
  // A fork at 5,000 m with a summit at 4,830 m: the gantry is 220 m before.
  c.features = {feature(CourseFeature::Kind::climb, 4000, 4830)};
  CourseFork fork;
  fork.id = 7;
  fork.start = 5000;
  o = mainRoad(c, {fork});
  ASSERT_EQ(o.size(), 3u);
  EXPECT_EQ(o[1], (Overhead{K::fork, 7, 4780}));
  EXPECT_TRUE(o[1].isGantry());
  // A side road only takes the features that start on it.
  o = RouteDressing::overheads(c, 1000, 3900, false, false, {}, std::nullopt);
  EXPECT_EQ(o, (std::vector<Overhead>{{K::summit, 0, 930}}));
}

TEST(RouteDressing, WrappingRoadsMeasureTheShortWayRound) {
  Course c = flat(9000);
  c.request.solo = SoloPlan{};
  c.features = {feature(CourseFeature::Kind::effort, 2990, 3100)};
  auto o = RouteDressing::overheads(c, 3000, 0, true, true, {}, std::nullopt);
  // The effort wraps to 2,990 m, 14 m round from the start line at 4 m,
  // and outranks it.
  EXPECT_EQ(o, (std::vector<Overhead>{{K::effort, 0, 2990}}));
}

TEST(RouteDressing, PossibleRaces) {
  Course c = flat(9000, 0, 9000);
  EXPECT_EQ(RouteDressing::Race::possible(c),
            (std::vector<std::optional<RouteDressing::Race>>{RouteDressing::Race{0, 9000}}));
  c.request.isLap = true;
  EXPECT_FALSE(RouteDressing::Race::preview(c));
  LapRoad lap;
  lap.length = 3000;
  c.road = lap;
  auto races = RouteDressing::Race::possible(c);
  ASSERT_GE(races.size(), 2u);
  EXPECT_FALSE(races[0]);
  EXPECT_EQ(races[1], (RouteDressing::Race{0, 3000}));
  c.raceStart = 600;
  EXPECT_EQ(RouteDressing::Race::possible(c)[1], (RouteDressing::Race{600, 6000}));
}

TEST(RouteDressing, PowerUpGates) {
  Course c = flat(10000, 0, 10000);
  EXPECT_EQ(RouteDressing::powerUpGates(c), (std::vector<double>{1200, 3700, 6200, 8700}));
  // Nudged away from an effort marker, dropped inside a fork's span.
  c.features = {feature(CourseFeature::Kind::effort, 3720, 3800)};
  CourseFork fork;
  fork.start = 6150;
  fork.mainLength = 100;
  c.forks = {fork};
  EXPECT_EQ(RouteDressing::powerUpGates(c), (std::vector<double>{1200, 3820, 8700}));
  EXPECT_TRUE(RouteDressing::powerUpGates(flat(5000, 0, 1900)).empty());
  for (SoloMode mode : {SoloMode::justRide, SoloMode::workout}) {
    SoloPlan plan;
    plan.mode = mode;
    c.request.solo = plan;
    EXPECT_TRUE(RouteDressing::powerUpGates(c).empty());
  }
  SoloPlan racing;
  racing.mode = SoloMode::race;
  racing.powerUps = false;
  c.request.solo = racing;
  EXPECT_TRUE(RouteDressing::powerUpGates(c).empty());
}

}  // namespace
}  // namespace tavik
