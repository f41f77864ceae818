#include <gtest/gtest.h>

#include <cmath>

#include "TavikApp/BotRider/BotRider.h"
#include "TavikApp/tests/RideRig.h"

namespace tavik {
namespace {

BotProfile profileOf(Specialty specialty, double aggression = 0.5) {
  BotProfile p = BotProfile::roster().front();
  p.id = "bot";
  p.specialty = specialty;
  p.aggression = aggression;
  p.leadsOut.reset();
  return p;
}

struct Field {
  Course course;
  std::vector<RiderPosition> riders;
  std::vector<RaceSegment> segments;

  explicit Field(Course c) : course(std::move(c)), segments(course.raceSegments()) {}
  BotRider::StepContext context(double t, double userDistance, Difficulty difficulty = Difficulty::matched,
                                bool userAttacking = false) {
    return BotRider::StepContext{course, 250,           84,       difficulty,  t, userDistance, true,
                                 riders, userAttacking, segments, std::nullopt};
  }
};

Field raceField() {
  return Field(testing::soloCourse(testing::racePlan(), MapLibrary::all().front().id));
}

TEST(BotRider, StartsFromItsSeedWithAFullReserve) {
  Field field = raceField();
  BotRider a(profileOf(Specialty::sprinter), -12, field.course.totalLength, 7919, 0.03);
  BotRider b(profileOf(Specialty::sprinter), -12, field.course.totalLength, 7919, 0.03);
  EXPECT_EQ(a.trail.size(), static_cast<std::size_t>(field.course.totalLength / 10) + 2);
  EXPECT_TRUE(std::isnan(a.timeAt(0)));
  EXPECT_TRUE(std::isnan(a.timeAt(1e12)));
  EXPECT_EQ(a.reserve(), 1);
  EXPECT_DOUBLE_EQ(a.sustainable(250, Difficulty::brutal), 1.03 * 250 * a.profile.strength * 1.08);
  for (int i = 0; i < 100; ++i) {
    auto ctx = field.context(0.1 * i, 0);
    a.step(0.1, ctx);
    b.step(0.1, ctx);
  }
  EXPECT_EQ(a.distance(), b.distance());  // the same seed rides the same
  EXPECT_GE(a.power(), 40);
}

TEST(BotRider, FinishesWithAnInterpolatedTimeAndThenRollsOn) {
  Field field = raceField();
  BotRider bot(profileOf(Specialty::allRounder), 0, field.course.totalLength, 1, 0);
  bot.setDistance(field.course.raceFinish - 1);
  bot.setSpeed(10);
  auto ctx = field.context(100, 0);
  bot.step(0.5, ctx);
  ASSERT_TRUE(bot.finishTime());
  double over = bot.distance() - field.course.raceFinish;
  EXPECT_NEAR(*bot.finishTime(), 100 - over / std::max(0.1, bot.speed()), 1e-9);
  EXPECT_EQ(bot.mode(), BotRider::Mode::sittingIn);
  double reserve = bot.reserve();
  double finished = *bot.finishTime();
  bot.step(0.5, ctx);
  EXPECT_EQ(bot.power(), 125);  // half the rider's threshold
  EXPECT_EQ(bot.reserve(), reserve);
  EXPECT_EQ(*bot.finishTime(), finished);

  bot.setDistance(field.course.totalLength);
  EXPECT_FALSE(bot.step(0.5, ctx));
  EXPECT_EQ(bot.speed(), 0);
  EXPECT_EQ(bot.power(), 0);
}

TEST(BotRider, EasesWhenFarAheadUnlessBrutalAndChasesWhenFarBehind) {
  Field field = raceField();
  auto power = [&](double ahead, Difficulty difficulty) {
    BotRider bot(profileOf(Specialty::allRounder, 0), 0, field.course.totalLength, 3, 0);
    double at = field.course.raceStart + 3000;
    bot.setDistance(at);
    auto ctx = field.context(10, at - ahead, difficulty);
    bot.step(0.1, ctx);
    return bot.power() / bot.sustainable(250, difficulty);
  };
  EXPECT_NEAR(power(2000, Difficulty::matched) / power(0, Difficulty::matched), 0.86, 1e-9);
  EXPECT_NEAR(power(2000, Difficulty::brutal) / power(0, Difficulty::brutal), 1, 1e-9);
  for (Difficulty d : {Difficulty::chill, Difficulty::brutal})
    EXPECT_NEAR(power(-2000, d) / power(0, d), 1.14, 1e-9);
}

TEST(BotRider, ATimeTrialistNeverAttacksAndTheReserveStaysInBounds) {
  Field field = raceField();
  BotRider tt(profileOf(Specialty::timeTrialist, 1), 0, field.course.totalLength, 5, 0.5);
  BotRider keen(profileOf(Specialty::allRounder, 1), 0, field.course.totalLength, 5, 0.5);
  bool ttAttacked = false, keenAttacked = false, keenCracked = false;
  double t = 0;
  // Ridden over and over on the course's first kilometres, so the race is never near its end.
  for (int i = 0; i < 30000; ++i, t += 0.1) {
    if (keen.distance() > field.course.raceStart + 2000) keen.setDistance(field.course.raceStart);
    if (tt.distance() > field.course.raceStart + 2000) tt.setDistance(field.course.raceStart);
    auto ctx = field.context(t, keen.distance());
    ttAttacked |= tt.step(0.1, ctx);
    keenAttacked |= keen.step(0.1, ctx);
    keenCracked |= keen.mode() == BotRider::Mode::cracked;
    ASSERT_GE(keen.reserve(), 0);
    ASSERT_LE(keen.reserve(), 1);
    ASSERT_GE(keen.power(), 40);
    if (t < 30) {
      ASSERT_FALSE(keenAttacked);
    }
  }
  EXPECT_FALSE(ttAttacked);
  EXPECT_TRUE(keenAttacked);
  (void)keenCracked;
}

TEST(BotRider, CoversTheRidersAttackEvenWithoutAggression) {
  Field field = raceField();
  int covered = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    BotRider bot(profileOf(Specialty::allRounder, 0), 0, field.course.totalLength, seed, 0);
    bot.setDistance(field.course.raceStart + 500);
    auto ctx = field.context(60, bot.distance() + 10, Difficulty::matched, true);
    bot.step(0.1, ctx);
    covered += bot.justCovered;
  }
  EXPECT_GT(covered, 0);
  EXPECT_LT(covered, 40);
}

TEST(BotRider, ReroutesOntoTheAlternativeBranch) {
  Field field = raceField();
  CourseFork fork;
  fork.id = 3;
  fork.start = 1000;
  fork.baseStart = 990;
  fork.mainLength = 1000;
  fork.altLength = 1400;
  BotRider inside(profileOf(Specialty::climber), 0, 5000, 1, 0);
  inside.setDistance(1130);
  inside.markTrail(55);
  inside.reroute(fork, 5400);
  EXPECT_EQ(inside.distance(), 870);
  ASSERT_TRUE(inside.wrongWay);
  EXPECT_EQ(*inside.wrongWay, (BotRider::WrongWay{1000, 990}));
  EXPECT_EQ(inside.trail.size(), 542u);
  EXPECT_EQ(inside.timeAt(860), 55);
  EXPECT_TRUE(std::isnan(inside.timeAt(870)));

  BotRider before(profileOf(Specialty::climber), 0, 5000, 1, 0);
  before.setDistance(960);
  before.reroute(fork, 5400);
  EXPECT_EQ(before.distance(), 960);
  EXPECT_FALSE(before.wrongWay);

  BotRider after(profileOf(Specialty::climber), 0, 5000, 1, 0);
  after.setDistance(2500);
  after.markTrail(200);
  after.reroute(fork, 5400);
  EXPECT_EQ(after.distance(), 2900);
  EXPECT_EQ(after.timeAt(2890), 200);
  EXPECT_TRUE(std::isnan(after.timeAt(2910)));
}

TEST(BotRider, FiresPowerUpsWhenTheyPay) {
  Field field = raceField();
  BotRider bot(profileOf(Specialty::allRounder), 0, field.course.totalLength, 9, 0);
  bot.setDistance(field.course.raceFinish - 500);
  auto ctx = field.context(100, 0);
  EXPECT_FALSE(bot.usePowerUpIfSensible(ctx));
  bot.heldPowerUp = PowerUp::nitro;
  EXPECT_EQ(bot.usePowerUpIfSensible(ctx), PowerUp::nitro);
  bot.heldPowerUp = PowerUp::nitro;
  auto during = field.context(110, 0);
  EXPECT_FALSE(bot.usePowerUpIfSensible(during));  // boosted until 115
  bot.step(0.1, during);
  EXPECT_EQ(bot.mode(), BotRider::Mode::boosted);
}

}  // namespace
}  // namespace tavik
