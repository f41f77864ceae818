#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TavikApp/tests/RideRig.h"
#include "TavikCore/Courses/MapLap.h"

namespace tavik {
namespace {

using testing::makeRide;
using testing::opponents;
using testing::racePlan;
using testing::RideRig;
using testing::soloCourse;
using Phase = RideEngine::Phase;

const std::string& shippedMap() {
  return MapLibrary::all().front().id;
}

// A generated road course with a fork: the shipped map's route with a split
// added, or an abstract route where the shipped one is laid to scale.
Course courseWithForks() {
  CourseRequest request;
  request.type = CourseType::rolling;
  request.durationMin = 90;
  RouteDesign shipped = MapLibrary::all().front();
  shipped.id += "-forked";
  shipped.splits = {SplitDesign{0.25, 0.6, {}, {}, {}, {}}};
  Course course = CourseGenerator::make(request, 250, 84, shipped);
  if (!course.forks.empty()) return course;
  RouteDesign square;
  square.id = "forked-square";
  square.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  square.splits = shipped.splits;
  return CourseGenerator::make(request, 250, 84, square);
}

class RideRaceTest : public ::testing::Test {
 protected:
  // The demo rider holds `watts` whatever the target, at ten times the speed of time.
  std::unique_ptr<RideEngine> race(SoloPlan plan, std::size_t bots, double watts, RiderProfile rider = {}) {
    rig.hub->setUseDemo(true);
    rig.hub->configureDemo(watts, false);
    auto ride = makeRide(rig, soloCourse(plan, shippedMap()), opponents(bots), rider);
    ride->timeScale = 10;
    return ride;
  }
  void rideUntil(RideEngine& ride, const std::function<bool()>& done, double limit = 3600) {
    for (double t = 0; t < limit && !done(); t += 0.1) rig.advance(0.1);
  }
  RideRig rig;
};

TEST_F(RideRaceTest, ARaceRunsFromTheRollOutToTheFinishAndOn) {
  auto ride = race(racePlan(), 5, 320);
  int finished = 0;
  ride->onFinished = [&] { ++finished; };
  ride->start();
  ride->worldReady();
  rideUntil(*ride, [&] { return ride->phase() != Phase::neutral; });
  ASSERT_EQ(ride->phase(), Phase::racing);
  EXPECT_GE(ride->distance(), ride->course().raceStart);
  EXPECT_LT(ride->raceTime(), 1.01);  // the race clock restarted at the line
  EXPECT_FALSE(std::isnan(ride->userTrail()[static_cast<std::size_t>(ride->course().raceStart / 10)]));

  rideUntil(*ride, [&] { return ride->phase() != Phase::racing; });
  ASSERT_EQ(ride->phase(), Phase::cooldown);
  ASSERT_TRUE(ride->userFinishTime());
  EXPECT_LE(*ride->userFinishTime(), ride->raceTime());
  EXPECT_GT(*ride->userFinishTime(), ride->raceTime() - 1.01);
  EXPECT_NE(std::find(ride->finishOrder().begin(), ride->finishOrder().end(), "you"),
            ride->finishOrder().end());
  for (const auto& row : ride->standings()) EXPECT_TRUE(row.gap) << row.id;

  rideUntil(*ride, [&] { return ride->phase() == Phase::finished; });
  EXPECT_EQ(ride->phase(), Phase::finished);
  EXPECT_EQ(ride->distance(), ride->course().totalLength);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(ride->endedEarly());
  ASSERT_FALSE(ride->segments().empty());
  EXPECT_FALSE(ride->segmentResults().empty());
  // Each jersey goes to the fastest on the furthest segment of its kind anyone completed.
  for (RaceSegment::Kind kind : {RaceSegment::Kind::kom, RaceSegment::Kind::sprint}) {
    const RaceSegment* furthest = nullptr;
    for (const RaceSegment& segment : ride->segments())
      if (segment.kind == kind && ride->segTimes().contains(segment.id) &&
          (!furthest || segment.start > furthest->start))
        furthest = &segment;
    const auto& holder = kind == RaceSegment::Kind::kom ? ride->komHolder() : ride->sprintHolder();
    if (!furthest) {
      EXPECT_FALSE(holder);
      continue;
    }
    ASSERT_TRUE(holder);
    const auto& times = ride->segTimes().at(furthest->id);
    for (const auto& [rider, time] : times) EXPECT_LE(times.at(*holder), time);
    if (kind == RaceSegment::Kind::kom || ride->komHolder() != holder) {
      EXPECT_EQ(ride->jersey(*holder),
                kind == RaceSegment::Kind::kom ? JerseyPattern::polka() : JerseyPattern::green());
    }
  }
  for (const SegmentResult& result : ride->segmentResults()) {
    EXPECT_GT(result.time, 0);
    if (result.leaderTime) {
      EXPECT_EQ(result.wonOverall, result.time < *result.leaderTime);
    }
  }
  // Every finisher is in the finishing order once, and the standings follow it.
  auto order = ride->finishOrder();
  std::sort(order.begin(), order.end());
  EXPECT_EQ(std::adjacent_find(order.begin(), order.end()), order.end());
  for (std::size_t i = 1; i < ride->standings().size(); ++i) {
    const auto& a = ride->standings()[i - 1];
    const auto& b = ride->standings()[i];
    if (a.finishTime && b.finishTime) {
      EXPECT_LE(*a.finishTime, *b.finishTime);
    }
    if (!a.finishTime) {
      EXPECT_FALSE(b.finishTime);
    }
    EXPECT_EQ(b.position, static_cast<std::int64_t>(i) + 1);
  }
  ride->shutdown();
}

TEST_F(RideRaceTest, AnEliminationRaceKnocksOutTheLastRiderAtEachCheckpoint) {
  auto ride = race(racePlan(RaceFormat::elimination), 3, 450);
  ride->start();
  ride->worldReady();
  ASSERT_EQ(ride->eliminationPoints().size(), 2u);
  rideUntil(*ride, [&] { return ride->phase() == Phase::cooldown || ride->phase() == Phase::finished; });
  // The strong rider outlasts both bots that were last at the checkpoints.
  EXPECT_EQ(ride->nextElimination(), 2);
  ASSERT_EQ(ride->eliminated().size(), 2u);
  EXPECT_FALSE(ride->eliminated().contains("you"));
  std::vector<std::int64_t> places;
  for (const auto& [id, place] : ride->eliminated()) places.push_back(place);
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<std::int64_t>{3, 4}));
  EXPECT_FALSE(ride->nextEliminationPoint());
  // The eliminated sink below the riders still in, the later one out higher.
  const auto& rows = ride->standings();
  EXPECT_FALSE(rows[0].out);
  EXPECT_FALSE(rows[1].out);
  EXPECT_TRUE(rows[2].out);
  EXPECT_TRUE(rows[3].out);
  EXPECT_EQ(ride->eliminated().at(rows[2].id), 3);
  ride->shutdown();
}

TEST_F(RideRaceTest, TheRiderOutInAnEliminationRaceEndsTheRide) {
  auto ride = race(racePlan(RaceFormat::elimination), 4, 40);
  ride->start();
  ride->worldReady();
  rideUntil(*ride, [&] { return ride->phase() == Phase::finished; });
  ASSERT_TRUE(ride->eliminated().contains("you"));
  EXPECT_EQ(ride->eliminated().at("you"), 5);
  EXPECT_EQ(ride->phase(), Phase::finished);
  ASSERT_TRUE(ride->userFinishTime());
  EXPECT_EQ(*ride->userFinishTime(), ride->raceTime());
  EXPECT_EQ(ride->standings().back().id, "you");
  bool notice = std::any_of(ride->toasts().begin(), ride->toasts().end(),
                            [](const RideEngine::Toast& t) { return t.title == "ELIMINATED"; });
  EXPECT_TRUE(notice);
  ride->shutdown();
}

TEST_F(RideRaceTest, APointsRaceScoresTheFinishAndRanksByPoints) {
  auto ride = race(racePlan(RaceFormat::points), 3, 700);
  ride->start();
  ride->worldReady();
  rideUntil(*ride, [&] { return ride->phase() == Phase::cooldown; });
  ASSERT_EQ(ride->finishOrder().front(), "you");
  std::int64_t banners = 0;
  for (const auto& [segment, order] : ride->segTimes()) banners += order.contains("you");
  EXPECT_GE(ride->points().at("you"), 10);
  EXPECT_EQ(ride->standings().front().id, "you");
  for (const auto& row : ride->standings()) EXPECT_TRUE(row.points) << row.id;
  (void)banners;
  ride->shutdown();
}

TEST_F(RideRaceTest, PowerUpsComeAtGatesAndFireOnlyWhileRacing) {
  auto ride = race(racePlan(), 2, 300);
  if (ride->gates().empty()) GTEST_SKIP() << "the shipped course has no power-up gate";
  ride->usePowerUp();
  EXPECT_EQ(ride->powerUpsUsed(), 0);
  ride->start();
  ride->worldReady();
  double gate = ride->gates().front();
  rideUntil(*ride, [&] { return ride->distance() > gate + 1; });
  if (gate <= ride->course().raceStart) GTEST_SKIP() << "the first gate lies in the roll-out";
  ASSERT_TRUE(ride->heldPowerUp());
  PowerUp kind = *ride->heldPowerUp();
  EXPECT_EQ(
      ride->toasts().back().title, "POWER-UP: " + [&] {
        std::string t = PowerUps::title(kind);
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
      }());
  double elapsed = ride->elapsed();
  ride->usePowerUp();
  ASSERT_TRUE(ride->activePowerUp());
  EXPECT_DOUBLE_EQ(ride->activePowerUp()->until, elapsed + PowerUps::duration(kind));
  EXPECT_EQ(ride->powerUpsUsed(), 1);
  EXPECT_FALSE(ride->heldPowerUp());
  ride->usePowerUp();
  EXPECT_EQ(ride->powerUpsUsed(), 1);
  rideUntil(
      *ride, [&] { return !ride->activePowerUp(); }, 10);
  EXPECT_FALSE(ride->activePowerUp());
  EXPECT_FALSE(ride->powerUpRemaining());
  ride->shutdown();
}

TEST_F(RideRaceTest, NoticesKeepTheLatestThreeForFiveSeconds) {
  auto ride = race(racePlan(), 0, 200);
  for (const char* title : {"ONE", "TWO", "THREE", "FOUR"}) ride->toast(title, std::nullopt, "star", 0);
  ASSERT_EQ(ride->toasts().size(), 3u);
  EXPECT_EQ(ride->toasts().front().title, "TWO");
  rig.advance(2);
  ride->toast("CAMERA · CHASE", "Drag to look round", "camera", 0x22E4FF, RideEngine::Toast::Kind::camera);
  ASSERT_EQ(ride->toasts().size(), 3u);  // pushed the oldest out
  UUID camera = ride->toasts().back().id;
  rig.advance(2);
  ride->toast("CAMERA · TOP", std::nullopt, "camera", 0x22E4FF, RideEngine::Toast::Kind::camera);
  EXPECT_EQ(ride->toasts().back().id, camera);
  EXPECT_EQ(ride->toasts().back().title, "CAMERA · TOP");
  rig.advance(1.5);  // 5.5 s after the first three
  ASSERT_EQ(ride->toasts().size(), 1u);
  rig.advance(3);
  EXPECT_EQ(ride->toasts().size(), 1u);  // 4.5 s after its last posting
  rig.advance(0.6);
  EXPECT_TRUE(ride->toasts().empty());

  ride->toast("KEEP", std::nullopt, "star", 0);
  ride->dismissToast(UUID::random());
  EXPECT_EQ(ride->toasts().size(), 1u);
  ride->dismissToast(ride->toasts().front().id);
  EXPECT_TRUE(ride->toasts().empty());

  ChatMessage first{UUID::random(), "b", "B", "", 0, "hello"};
  ChatMessage second{UUID::random(), "b", "B", "", 0, "again"};
  ride->show(first);
  rig.advance(5);
  ride->show(second);
  rig.advance(4);
  ASSERT_TRUE(ride->message());
  EXPECT_EQ(ride->message()->text, "again");
  rig.advance(3.5);
  EXPECT_FALSE(ride->message());
}

TEST_F(RideRaceTest, AForkChosenForTheAlternativeReroutesTheRace) {
  std::optional<Course> course = courseWithForks();
  ASSERT_FALSE(course->forks.empty());
  auto ride = makeRide(rig, *course, opponents(4));  // no plan: a race, where no fork is offered
  CourseFork fork = ride->course().forks.front();
  ride->fastForward(fork.start - 60);
  EXPECT_FALSE(ride->upcomingFork());
  EXPECT_GE(ride->secondsToFork(fork), 1);
  ride->choose(fork, true);
  EXPECT_TRUE(ride->takesAlternative(fork));
  std::vector<double> gatesBefore = ride->gates();
  double lengthBefore = ride->course().totalLength;
  std::size_t segmentsBefore = ride->segments().size();
  ride->fastForward(fork.start + 5);
  ASSERT_TRUE(ride->lastFork());
  EXPECT_TRUE(ride->lastFork()->alt);
  EXPECT_EQ(ride->forksTakenAlt(), 1);
  EXPECT_EQ(ride->course().forks.front().tookAlt, true);
  double delta = fork.altLength - fork.mainLength;
  EXPECT_NEAR(ride->course().totalLength, lengthBefore + delta, 1e-6);
  for (std::size_t i = 0; i < gatesBefore.size(); ++i)
    EXPECT_DOUBLE_EQ(ride->gates()[i], gatesBefore[i] > fork.start ? gatesBefore[i] + delta : gatesBefore[i]);
  EXPECT_EQ(ride->userTrail().size(), static_cast<std::size_t>(ride->course().totalLength / 10) + 2);
  for (const auto& bot : ride->bots())
    EXPECT_EQ(bot->trail.size(), static_cast<std::size_t>(ride->course().totalLength / 10) + 2);
  (void)segmentsBefore;
  ride->choose(fork, false);  // decided already: nothing changes
  EXPECT_TRUE(ride->takesAlternative(fork));
}

TEST_F(RideRaceTest, AFreeRideOffersTheForkAboutNineSecondsAhead) {
  std::optional<Course> course = courseWithForks();
  ASSERT_FALSE(course->forks.empty());
  SoloPlan plan;
  plan.mode = SoloMode::justRide;
  plan.rideMinutes = 600;
  CourseRequest request = course->request;
  request.solo = plan;
  Course ridden(course->name, course->subtitle, request, course->segments, course->forks, std::nullopt,
                UUID::random());
  auto ride = makeRide(rig, ridden);
  CourseFork fork = ridden.forks.front();
  ride->fastForward(fork.start - 200);
  EXPECT_FALSE(ride->upcomingFork());
  ride->fastForward(fork.start - 75);
  ASSERT_TRUE(ride->upcomingFork());
  ride->choose(fork, false);
  EXPECT_FALSE(ride->upcomingFork());  // answered
  ride->fastForward(fork.start + 5);
  EXPECT_EQ(ride->course().forks.front().tookAlt, false);
  EXPECT_EQ(ride->forksTakenAlt(), 0);
}

}  // namespace
}  // namespace tavik
