#include <gtest/gtest.h>

#include <cmath>

#include "TavikApp/tests/RideRig.h"
#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Setup/LaunchFlags.h"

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

SoloPlan ridePlan(std::int64_t minutes = 45) {
  SoloPlan plan;
  plan.mode = SoloMode::justRide;
  plan.rideMinutes = minutes;
  return plan;
}

TEST(RideLaunch, TakesOnlyAUsableTimeScale) {
  const double inf = std::numeric_limits<double>::infinity();
  for (auto [given, used] : std::vector<std::pair<double, double>>{{0, 1},
                                                                   {-2, 1},
                                                                   {1e9, 1},
                                                                   {100.5, 1},
                                                                   {inf, 1},
                                                                   {std::nan(""), 1},
                                                                   {0.25, 0.25},
                                                                   {100, 100},
                                                                   {10, 10}})
    EXPECT_EQ(RideEngine::Launch::safeTimeScale(given), used) << given;
  for (const char* text : {"0", "-5", "1e300", "nan", "abc"})
    EXPECT_EQ(RideEngine::Launch::from(LaunchFlags({"tavik", "-tavik-timescale", text})).timeScale, 1)
        << text;
  EXPECT_EQ(RideEngine::Launch::from(LaunchFlags({"tavik", "-tavik-timescale", "8"})).timeScale, 8);
}

class RideEngineTest : public ::testing::Test {
 protected:
  RideRig rig;
};

TEST_F(RideEngineTest, ACourseWithoutAPlanIsRiddenAsARoadRaceWithPowerUps) {
  CourseRequest request;
  request.mapID = shippedMap();
  Course course = CourseGenerator::make(request, 250, 84);
  ASSERT_FALSE(course.request.solo);
  auto ride = makeRide(rig, course, opponents(2));
  EXPECT_EQ(ride->mode(), SoloMode::race);
  EXPECT_EQ(ride->phase(), Phase::neutral);
  EXPECT_EQ(ride->soloPlan().raceFormat, RaceFormat::road);
  EXPECT_TRUE(ride->soloPlan().powerUps);
  EXPECT_FALSE(ride->lapLength());
  EXPECT_EQ(ride->startDistance(), 0);
  EXPECT_EQ(ride->standings().size(), 3u);
  EXPECT_EQ(ride->position(), 3);  // the rider after the bots at the same distance
}

TEST_F(RideEngineTest, LaysOutEliminationLinesAndTheFormation) {
  Course course = soloCourse(racePlan(RaceFormat::elimination), shippedMap());
  auto five = makeRide(rig, course, opponents(5));
  double span = course.raceFinish - course.raceStart;
  ASSERT_EQ(five->eliminationPoints().size(), 4u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_DOUBLE_EQ(five->eliminationPoints()[i], course.raceStart + (i + 1.0) * span / 5);
  EXPECT_TRUE(makeRide(rig, course, opponents(1))->eliminationPoints().empty());
  EXPECT_TRUE(makeRide(rig, soloCourse(racePlan(), shippedMap()), opponents(5))->eliminationPoints().empty());

  auto thirteen = makeRide(rig, course, opponents(13));
  EXPECT_EQ(thirteen->bots()[12]->formationOffset, -12);
  EXPECT_EQ(thirteen->bots()[5]->formationOffset, 28);
  EXPECT_EQ(*thirteen->lapLength(), MapLap::of(*MapLibrary::find(shippedMap()))->length());
  EXPECT_EQ(thirteen->lap(), 1);
  EXPECT_EQ(thirteen->lapCount(), 1);
}

TEST_F(RideEngineTest, RoundsAndBoundsTheWorkoutBias) {
  for (auto [given, kept] : std::vector<std::pair<double, double>>{
           {0.2567, 0.26}, {0.4567, 0.4}, {0.9, 0.4}, {-0.9, -0.4}, {-0.125, -0.13}}) {
    SoloPlan plan;
    plan.mode = SoloMode::workout;
    plan.workoutBias = given;
    auto ride = makeRide(rig, soloCourse(plan, shippedMap()));
    EXPECT_DOUBLE_EQ(ride->bias(), kept) << given;
    ASSERT_TRUE(ride->workout());
    EXPECT_EQ(ride->phase(), Phase::riding);
  }
}

// Ticks driven by hand on the engine's uptime, with samples fed to the hub.
class HandTicks : public RideEngineTest {
 protected:
  HandTicks() { rig.handUptime = true; }
  void tickAt(double uptime) {
    rig.uptime = uptime;
    ride->tick();
  }
  std::unique_ptr<RideEngine> ride;
};

TEST_F(HandTicks, DropsCloseTicksAndClampsLongOnes) {
  ride = makeRide(rig, soloCourse(ridePlan(), shippedMap()));
  rig.sample(250, 90);
  tickAt(100);  // the first step counts from uptime 0 and is clamped to 2 s
  EXPECT_DOUBLE_EQ(ride->elapsed(), 2);
  double distance = ride->distance();
  tickAt(100.02);
  EXPECT_DOUBLE_EQ(ride->elapsed(), 2);
  EXPECT_EQ(ride->distance(), distance);
  tickAt(100.17);
  EXPECT_NEAR(ride->elapsed(), 2.17, 1e-9);
  tickAt(105.17);
  EXPECT_NEAR(ride->elapsed(), 4.17, 1e-9);
  ride->timeScale = 10;
  tickAt(110.17);
  EXPECT_NEAR(ride->elapsed(), 24.17, 1e-9);
  EXPECT_GT(ride->distance(), distance);
  EXPECT_EQ(ride->cadence(), 90);
  EXPECT_EQ(ride->raceTime(), ride->elapsed());  // a free ride's race clock runs from the first step
}

TEST_F(HandTicks, NothingMovesBeforeTheWorldIsReady) {
  ride = makeRide(rig, soloCourse(ridePlan(), shippedMap()));
  rig.uptime = 50;
  ride->start();
  EXPECT_TRUE(ride->awaitingWorld());
  rig.sample(200, 85);  // the hub's sample ticks the ride
  tickAt(51);
  EXPECT_EQ(ride->distance(), 0);
  EXPECT_EQ(ride->elapsed(), 0);
  EXPECT_EQ(ride->cadence(), 85);
  EXPECT_GT(ride->power3s(), 0);
  rig.uptime = 60;
  ride->worldReady();
  EXPECT_FALSE(ride->awaitingWorld());
  tickAt(60.5);
  EXPECT_NEAR(ride->elapsed(), 0.5, 1e-9);  // measured from the moment the world was ready
  ride->shutdown();
  EXPECT_FALSE(rig.hub->onSample);
}

TEST_F(HandTicks, AutoPauseBrakesARollingRiderThenPauses) {
  ride = makeRide(rig, soloCourse(ridePlan(), shippedMap()));
  double t = 10;
  for (int i = 0; i < 300; ++i) {
    rig.sample(600, 95);
    tickAt(t += 0.1);
  }
  ASSERT_GT(ride->speed(), 8);
  int brakingTicks = 0;
  for (int i = 0; i < 600 && !ride->isAutoPaused(); ++i) {
    rig.sample(0, 0);
    tickAt(t += 0.1);
    brakingTicks += ride->braking();
  }
  EXPECT_TRUE(ride->isAutoPaused());
  EXPECT_GT(brakingTicks, 0);
  EXPECT_EQ(ride->speed(), 0);
  double elapsed = ride->elapsed();
  rig.sample(10, 20);
  tickAt(t += 0.1);
  EXPECT_TRUE(ride->isAutoPaused());
  rig.sample(16, 20);
  tickAt(t += 0.1);
  EXPECT_FALSE(ride->isAutoPaused());
  EXPECT_NEAR(ride->elapsed(), elapsed + 0.1, 1e-9);  // the resuming tick moves at once
  elapsed = ride->elapsed();

  ride->togglePause();
  EXPECT_TRUE(ride->isPaused());
  rig.sample(250, 90);
  tickAt(t += 1);
  EXPECT_EQ(ride->elapsed(), elapsed);
  ride->togglePause();
  tickAt(t += 0.5);
  EXPECT_NEAR(ride->elapsed(), elapsed + 0.5, 1e-9);
}

TEST_F(HandTicks, AutoPauseOffNeverPauses) {
  AppSettings settings;
  settings.autoPause = false;
  ride = makeRide(rig, soloCourse(ridePlan(), shippedMap()), {}, {}, settings);
  double t = 10;
  for (int i = 0; i < 200; ++i) {
    rig.sample(0, 0);
    tickAt(t += 0.1);
    ASSERT_FALSE(ride->braking());
  }
  EXPECT_FALSE(ride->isAutoPaused());
}

TEST_F(HandTicks, StaleTrainerDataCountsAsStopped) {
  ride = makeRide(rig, soloCourse(ridePlan(), shippedMap()));
  rig.sample(300, 90);
  rig.advance(4);  // the hub's sample is now older than 3 s
  tickAt(10);
  EXPECT_EQ(ride->cadence(), 0);
  EXPECT_EQ(ride->power3s(), 0);
}

TEST_F(RideEngineTest, FastForwardStopsShortOfTheCourseEnd) {
  Course course = soloCourse(racePlan(), shippedMap());
  auto ride = makeRide(rig, course, opponents(3));
  ride->fastForward(course.totalLength * 3);
  EXPECT_GE(ride->distance(), course.totalLength - 1);
  EXPECT_LE(ride->distance(), course.totalLength);
  EXPECT_NE(ride->phase(), Phase::finished);
  EXPECT_FALSE(ride->muted());
  double at = ride->distance();
  ride->fastForward(10);  // behind the rider: stays
  EXPECT_EQ(ride->distance(), at);
  EXPECT_EQ(ride->stats().seconds, static_cast<std::int64_t>(std::floor(ride->elapsed() + 1e-9)));
}

TEST_F(RideEngineTest, FastForwardBySecondsStopsWhenTheRideEnds) {
  auto ride = makeRide(rig, soloCourse(ridePlan(1), shippedMap()));
  ride->fastForwardSeconds(30);
  EXPECT_DOUBLE_EQ(ride->elapsed(), 30);
  ride->fastForwardSeconds(600);  // a one-minute ride finishes at 60 s
  EXPECT_DOUBLE_EQ(ride->elapsed(), 60);
  EXPECT_EQ(ride->phase(), Phase::finished);
  EXPECT_FALSE(ride->endedEarly());
}

TEST_F(RideEngineTest, EndingEarlyFinishesOnceAndStopsTheLoop) {
  rig.hub->setUseDemo(true);
  auto ride = makeRide(rig, soloCourse(racePlan(), shippedMap()), opponents(2));
  int finished = 0;
  ride->onFinished = [&] { ++finished; };
  ride->start();
  ride->worldReady();
  rig.advance(120);
  ASSERT_EQ(ride->phase(), Phase::racing);
  ride->end();
  EXPECT_TRUE(ride->endedEarly());
  EXPECT_EQ(ride->phase(), Phase::finished);
  EXPECT_FALSE(rig.hub->targetWatts());
  double elapsed = ride->elapsed();
  rig.advance(10);
  EXPECT_EQ(ride->elapsed(), elapsed);
  ride->end();
  EXPECT_EQ(finished, 1);
  ride->shutdown();
  EXPECT_FALSE(rig.hub->onBikeShift);
}

TEST_F(RideEngineTest, ABikesOwnTargetShiftsTheGears) {
  rig.hub->setUseDemo(true);
  auto ride = makeRide(rig, soloCourse(racePlan(), shippedMap()));
  ride->start();  // a race on a capable trainer rides in gears
  ASSERT_TRUE(ride->inGears());
  std::int64_t gear = ride->core().gears().gear;
  rig.hub->onBikeTarget(static_cast<int>(ride->targetWatts()) + 7);
  EXPECT_EQ(ride->core().gears().gear, gear + 1);
  rig.hub->onBikeTarget(static_cast<int>(ride->targetWatts()) - 4);
  EXPECT_EQ(ride->core().gears().gear, gear + 1);
  rig.hub->onBikeTarget(static_cast<int>(ride->targetWatts()) - 5);
  EXPECT_EQ(ride->core().gears().gear, gear);
  ride->shutdown();
}

TEST_F(RideEngineTest, AFreeRideOnTheDemoTrainerRecordsEverySecond) {
  rig.hub->setUseDemo(true);
  auto ride = makeRide(rig, soloCourse(ridePlan(), shippedMap()), opponents(4));
  ride->start();
  ride->worldReady();
  rig.advance(120);
  EXPECT_NEAR(ride->elapsed(), 120, 0.2);
  EXPECT_GT(ride->distance(), 300);
  EXPECT_NEAR(static_cast<double>(ride->samples().size()), 120, 1.5);
  EXPECT_GT(ride->stats().avgPower(), 50);
  EXPECT_TRUE(ride->demoRide());
  EXPECT_EQ(ride->phase(), Phase::riding);
  // The company rides in formation around the rider.
  for (const auto& bot : ride->bots()) EXPECT_LT(std::abs(bot->distance() - ride->distance()), 60);
  EXPECT_EQ(ride->standings().size(), 5u);
  for (const auto& row : ride->standings()) EXPECT_FALSE(row.gap);  // no gaps outside races
  ride->end();
  ride->shutdown();
}

TEST_F(RideEngineTest, TheWorkoutSetsTheTargetAndTheBiasMovesIt) {
  rig.hub->setUseDemo(true);
  SoloPlan plan;
  plan.mode = SoloMode::workout;
  AppSettings settings;
  settings.biasStep = 0.05;
  RiderProfile rider;
  rider.ftp = 250;
  auto ride = makeRide(rig, soloCourse(plan, shippedMap()), {}, rider, settings);
  ride->start();
  ride->worldReady();
  rig.advance(5);
  EXPECT_EQ(ride->targetWatts(), std::max<std::int64_t>(30, std::llround(250 * ride->basePct())));
  for (int i = 0; i < 10; ++i) ride->harder();
  EXPECT_DOUBLE_EQ(ride->bias(), 0.4);
  EXPECT_EQ(ride->targetWatts(), std::max<std::int64_t>(30, std::llround(250 * ride->basePct() * 1.4)));
  EXPECT_GE(ride->ergWatts(), 30);
  ride->shutdown();
}

TEST_F(HandTicks, ErgEasesForALowCadenceAndHoldsASurgeInAFreeRide) {
  rig.hub->setUseDemo(true);
  ride = makeRide(rig, soloCourse(ridePlan(), shippedMap()));
  rig.sample(200, 90);
  tickAt(10);
  double t = 10;
  auto target = [&] { return static_cast<double>(ride->targetWatts()); };
  ASSERT_GT(target(), 30);
  rig.sample(0.9 * target(), 45);
  tickAt(t += 0.1);
  EXPECT_NEAR(ride->ergAdjust(), 1 - 0.45 * 0.12, 1e-9);
  EXPECT_EQ(ride->ergNote(), "EASING FOR CADENCE");
  EXPECT_LT(ride->ergWatts(), ride->targetWatts());
  double held = ride->ergAdjust();
  rig.sample(0.9 * target(), 72);
  tickAt(t += 0.1);
  EXPECT_NEAR(ride->ergAdjust(), held, 1e-9);  // held until 76 rpm
  rig.sample(target(), 80);
  tickAt(t += 0.1);
  EXPECT_NEAR(ride->ergAdjust(), held + (1 - held) * 0.025, 1e-9);
  for (int i = 0; i < 200; ++i) {
    rig.sample(target(), 90);
    tickAt(t += 0.1);
  }
  EXPECT_EQ(ride->ergAdjust(), 1);

  for (int i = 0; i < 20; ++i) {
    rig.sample(1.5 * target(), 95);
    tickAt(t += 0.1);
  }
  EXPECT_GT(ride->ergAdjust(), 1.03);
  EXPECT_LE(ride->ergAdjust(), 1.4);
  EXPECT_EQ(ride->ergNote(), "HOLDING YOUR SURGE");
  double surge = ride->ergAdjust();
  rig.sample(target(), 90);
  tickAt(t += 1);
  EXPECT_NEAR(ride->ergAdjust(), std::max(1.0, surge - 0.05), 1e-9);  // the allowance decays by 0.05 a second
}

TEST_F(HandTicks, AStalledRampTestEndsWithAnEstimate) {
  struct Coach : RideSounds {
    std::vector<CoachCall> calls;
    void coach(const CoachCall& call) override { calls.push_back(call); }
  } coach;
  rig.sounds = &coach;
  rig.hub->setUseDemo(true);
  SoloPlan plan;
  plan.mode = SoloMode::workout;
  plan.workoutID = Workout::rampTest().id;
  ride = makeRide(rig, soloCourse(plan, shippedMap()));
  ASSERT_TRUE(ride->workout()->isTest());
  ride->harder();
  EXPECT_EQ(ride->bias(), 0);  // a test is ridden as planned
  // Ride into the ramp and a good way up it.
  const auto& steps = ride->workout()->steps();
  std::size_t ramp = 0;
  while (ramp < steps.size() && steps[ramp].role != WorkoutStep::Role::ramp) ++ramp;
  ASSERT_LT(ramp, steps.size());
  ride->fastForwardSeconds(ride->workout()->starts()[ramp] + 240);
  double t = 10;
  rig.sample(300, 90);
  tickAt(t);
  for (int i = 0; i < 49; ++i) {
    rig.sample(20, 90);
    tickAt(t += 0.1);
  }
  EXPECT_FALSE(ride->rampOver());  // 4.9 s of failing
  for (int i = 0; i < 3; ++i) {
    rig.sample(20, 90);
    tickAt(t += 0.1);
  }
  EXPECT_TRUE(ride->rampOver());
  ASSERT_TRUE(ride->ftpEstimate());
  EXPECT_EQ(*ride->ftpEstimate(), Workout::rampThreshold(ride->core().powerBests().at(60)));
  ASSERT_EQ(coach.calls.size(), 1u);
  EXPECT_EQ(coach.calls[0].text, "THAT'S THE TEST");
  EXPECT_EQ(coach.calls[0].style, CoachCall::Style::done);
}

TEST_F(HandTicks, ReadingsThatAreNotNumbersCountAsNothing) {
  std::map<std::string, double> forms{{BotProfile::roster()[0].id, std::nan("")}};
  ride = std::make_unique<RideEngine>(soloCourse(racePlan(), shippedMap()), RiderProfile{}, AppSettings{},
                                      Difficulty::matched, opponents(2), *rig.hub, std::nullopt, Kit{}, forms,
                                      std::map<std::int64_t, double>{}, std::map<std::string, double>{},
                                      rig.environment());
  double t = 10;
  for (int i = 0; i < 50; ++i) {
    rig.sample(i % 2 ? std::nan("") : 250, i % 3 ? std::numeric_limits<double>::infinity() : 90);
    tickAt(t += 0.1);
  }
  EXPECT_TRUE(std::isfinite(ride->distance()));
  EXPECT_TRUE(std::isfinite(ride->power3s()));
  EXPECT_TRUE(std::isfinite(ride->stats().avgPower()));
  ride->fastForward(std::nan(""));
  ride->fastForwardSeconds(std::nan(""));
  ride->fastForward(ride->course().raceStart + 500);
  for (const auto& bot : ride->bots()) EXPECT_TRUE(std::isfinite(bot->distance()));
  rig.uptime = std::nan("");
  double elapsed = ride->elapsed();
  ride->tick();
  EXPECT_EQ(ride->elapsed(), elapsed);
}

TEST_F(RideEngineTest, TheRiderEditsTheWorkoutWithinItsBudget) {
  SoloPlan plan;
  plan.mode = SoloMode::workout;
  auto ride = makeRide(rig, soloCourse(plan, shippedMap()));
  ASSERT_TRUE(ride->canEditWorkout());
  double duration = ride->workout()->duration();
  ride->fastForwardSeconds(30);
  ride->extendStep();
  EXPECT_DOUBLE_EQ(ride->addedSeconds(), 60);
  EXPECT_DOUBLE_EQ(ride->workout()->duration(), duration + 60);
  EXPECT_EQ(ride->toasts().back().title, "+1:00");
  std::size_t step = ride->workoutStep()->index;
  ride->skipStep();
  EXPECT_EQ(ride->workoutStep()->index, step + 1);
  EXPECT_EQ(ride->toasts().back().title, "SKIPPED");
  for (int i = 0; i < 28; ++i) ride->extendStep();
  EXPECT_DOUBLE_EQ(ride->addedSeconds(), 1740);
  EXPECT_TRUE(ride->canExtendStep());
  EXPECT_FALSE(ride->canRepeatEffort());  // at 1740 s a repeat is no longer offered
  ride->extendStep();
  EXPECT_DOUBLE_EQ(ride->addedSeconds(), 1800);
  ride->extendStep();
  EXPECT_DOUBLE_EQ(ride->addedSeconds(), 1800);
  double bias = ride->bias();
  ride->setEaseOffered(true);
  ride->acceptEase();
  EXPECT_FALSE(ride->easeOffered());
  EXPECT_DOUBLE_EQ(ride->bias(), std::max(-0.4, std::round((bias - 0.05) * 100) / 100));
  EXPECT_EQ(ride->toasts().size(), 3u);
}

TEST_F(RideEngineTest, LaunchSkipsFastForwardAtTheStart) {
  rig.launch.skipTo = 2000;
  rig.launch.skipTime = 30;
  auto ride = makeRide(rig, soloCourse(racePlan(), shippedMap()), opponents(2));
  ride->start();
  EXPECT_GE(ride->distance(), 2000);
  EXPECT_EQ(ride->dayOrigin(), ride->elapsed());
  EXPECT_GE(ride->elapsed(), 30);
  EXPECT_FALSE(ride->muted());
  ride->shutdown();
}

}  // namespace
}  // namespace tavik
