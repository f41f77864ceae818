// Riding styles, the terrain of a lap as bots read it, and the power model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TavikCore/Bots/BotBrain.h"
#include "TavikCore/Bots/BotStyle.h"

namespace tavik {
namespace {

std::shared_ptr<const MapLap> lap(std::string id, std::vector<Leg> legs) {
  RouteDesign d;
  d.id = std::move(id);
  d.index = 3;
  d.name = "Terrain Loop";
  d.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  d.legs = std::move(legs);
  return MapLap::of(d);
}

TEST(BotStyle, IdsAndSpecialties) {
  EXPECT_EQ(BotStyles::from("time-trialist"), BotStyle::timeTrialist);
  EXPECT_EQ(BotStyles::from("timeTrialist"), std::nullopt);
  EXPECT_EQ(BotStyles::from("Climber"), std::nullopt);
  EXPECT_EQ(BotStyles::id(BotStyle::allRounder), "all-rounder");
  EXPECT_EQ(BotStyles::from(Specialty::diesel), BotStyle::rouleur);
  EXPECT_EQ(BotStyles::from(Specialty::breakaway), BotStyle::rouleur);
  EXPECT_EQ(BotStyles::from(Specialty::puncheur), BotStyle::puncheur);
  EXPECT_EQ(BotStyles::wPrime(BotStyle::sprinter), 26000);
  EXPECT_EQ(BotStyles::likesHills(BotStyle::pace), std::nullopt);
  EXPECT_EQ(BotStyles::title(BotStyle::timeTrialist), "Time-trialist");
}

TEST(BotTerrain, ClimbsLongEnoughAboveTheGradeAndSprintStretches) {
  const auto l =
      lap("bot-terrain", {Leg::flat(1000, 0), Leg::up(150, 3), Leg::flat(500, 1.5), Leg::up(149.9, 4),
                          Leg::flat(400, 0), Leg::sprint(200, "Sprint"), Leg::flat(300, 0), Leg::up(600, 5)});
  const BotTerrain t = BotTerrain::build(*l);
  ASSERT_EQ(t.climbs.size(), 2u);
  EXPECT_NEAR(t.climbs[0].first, 1000, 1e-6);
  EXPECT_NEAR(t.climbs[0].second, 1150, 1e-6);
  // A climb that lasts to the end closes at the course's length.
  EXPECT_NEAR(t.climbs[1].second, l->course().totalLength, 1e-6);

  const auto at = t.climb(1000);
  ASSERT_TRUE(at);
  EXPECT_NEAR(at->length, 150, 1e-6);
  EXPECT_EQ(at->done, 0);
  EXPECT_NEAR(t.climb(1150)->done, 150, 1e-6);
  EXPECT_FALSE(t.climb(1300));

  const auto sprintSegments =
      std::count_if(l->segments().begin(), l->segments().end(),
                    [](const RaceSegment& g) { return g.kind == RaceSegment::Kind::sprint; });
  ASSERT_GE(sprintSegments, 1);
  ASSERT_EQ(t.sprints.size(), static_cast<std::size_t>(sprintSegments));
  for (const auto& [from, to] : t.sprints) {
    EXPECT_TRUE(t.onSprint(from));
    EXPECT_TRUE(t.onSprint(to));
    EXPECT_FALSE(t.onSprint(std::nextafter(to, 1e9)));
  }
  EXPECT_EQ(BotTerrain::of(*l), t);
  EXPECT_TRUE(BotTerrain::build(*lap("bot-flat", {Leg::flat(2000, 1.5)})).climbs.empty());
}

BotSituation road(double grade, bool racing = true) {
  BotSituation s;
  s.grade = grade;
  s.racing = racing;
  return s;
}

TEST(BotBrain, IntentTable) {
  struct Case {
    BotStyle style;
    BotSituation situation;
    double share;
  };
  BotSituation sprintBanner = road(0);
  sprintBanner.onSprint = true;
  BotSituation longClimb = road(5);
  longClimb.climbLength = 2000;
  longClimb.climbDone = 500;
  BotSituation nearFinish = road(0);
  nearFinish.toFinish = 300;
  BotSituation group = road(0, false);
  group.group = true;
  BotSituation workout = group;
  workout.workoutPct = 0.65;
  const Case cases[] = {
      {BotStyle::pace, road(4), 1.08},
      {BotStyle::pace, road(-4), 0.55},
      {BotStyle::pace, road(3), 1.0},
      {BotStyle::climber, road(12), 0.9 * (1 + 0.035 * 9)},
      {BotStyle::climber, road(0, false), 0.684},
      {BotStyle::sprinter, sprintBanner, 1.71},
      {BotStyle::sprinter, longClimb, 0.9 * (0.95 - 0.12 * 0.5)},
      {BotStyle::rouleur, group, 0.7776},
      {BotStyle::puncheur, road(10), 0.9 * (1.15 + 0.025 * 8)},
      {BotStyle::allRounder, nearFinish, 1.45},
      {BotStyle::timeTrialist, nearFinish, 1.08},
      {BotStyle::rouleur, workout, 0.65},
      {BotStyle::allRounder, road(-3), 0.54},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(BotBrain::intent(c.style, c.situation), c.share, 1e-12) << BotStyles::id(c.style);
}

TEST(BotBrain, PaceRiderHoldsItsShareAndNeverCracks) {
  BotBrain pace(BotStyle::pace, 250, 7, 0.98);
  EXPECT_EQ(pace.form, 1.0);
  EXPECT_DOUBLE_EQ(pace.power(road(4), 0.1, 2000, std::nullopt, std::nullopt, 1), 270);
  EXPECT_DOUBLE_EQ(pace.power(road(-4), 0.1, 2000, std::nullopt, std::nullopt, 1), 137.5);
  BotBrain weak(BotStyle::pace, 60, 7, 1);
  EXPECT_DOUBLE_EQ(weak.power(road(-4), 0.1, 2000, std::nullopt, std::nullopt, 1), 33);
  for (int i = 0; i < 20000; ++i) pace.power(road(8), 0.1, 2000, std::nullopt, std::nullopt, 1);
  EXPECT_FALSE(pace.cracked);
  EXPECT_FALSE(pace.attacking());
}

TEST(BotBrain, RouleurOnTheFlatWobblesAroundItsShare) {
  BotBrain rider(BotStyle::rouleur, 300, 42, 1.0);
  for (int i = 0; i < 600; ++i) {
    BotSituation s = road(0);
    s.t = i * 0.5;
    rider.nextLook = 1e9;  // no attack looks: the wobble alone
    const double p = rider.power(s, 0.1, 2000, std::nullopt, std::nullopt, 1);
    EXPECT_NEAR(p / rider.threshold(), 0.972, 0.972 * 0.07);
  }
}

TEST(BotBrain, CracksBelowFivePercentAndRecoversAboveThirtyFive) {
  BotBrain rider(BotStyle::climber, 300, 1, 1.0);
  rider.nextLook = 1e9;
  rider.wbal.balance = 0.04 * rider.wbal.capacity;
  BotSituation climb = road(8);
  const double t = rider.threshold();
  EXPECT_DOUBLE_EQ(rider.power(climb, 0.1, 2000, std::nullopt, std::nullopt, 1), 0.88 * t);
  EXPECT_TRUE(rider.cracked);
  rider.wbal.balance = 0.3 * rider.wbal.capacity;
  EXPECT_LE(rider.power(climb, 0.1, 2000, std::nullopt, std::nullopt, 1), 0.88 * rider.threshold() + 1e-9);
  EXPECT_TRUE(rider.cracked);
  rider.wbal.balance = 0.4 * rider.wbal.capacity;
  EXPECT_LE(rider.power(climb, 0.1, 2000, std::nullopt, std::nullopt, 1), 0.88 * rider.threshold() + 1e-9);
  EXPECT_FALSE(rider.cracked);
}

TEST(BotBrain, FatigueFloorsHoldAndLimits) {
  BotBrain rider(BotStyle::allRounder, 300, 3, 1.0);
  rider.spent = 10 * rider.wbal.capacity;
  EXPECT_DOUBLE_EQ(rider.threshold(), 0.85 * 300);
  rider.spent = 20 * rider.wbal.capacity;
  EXPECT_DOUBLE_EQ(rider.threshold(), 0.85 * 300);
  rider.newRace();
  EXPECT_EQ(rider.spent, 0);

  BotBrain holder(BotStyle::allRounder, 300, 3, 1.0);
  EXPECT_DOUBLE_EQ(holder.power(road(0), 0.1, 2000, std::nullopt, 100.0, 1.1), 135);
  EXPECT_EQ(holder.power(road(0), 0.1, 10, std::nullopt, std::nullopt, 1), 40);
}

TEST(BotBrain, PlansDecideTheKickAndClearAttacks) {
  BotSituation finish = road(0);
  finish.toFinish = 200;
  RacePlan sit{RaceTactic::sitIn};
  RacePlan tempo{RaceTactic::tempo};
  BotBrain a(BotStyle::sprinter, 300, 5, 1.0);
  BotBrain b(BotStyle::sprinter, 300, 5, 1.0);
  a.attack = BotBrain::Attack{1e9, 2};
  const double sitting = a.power(finish, 0.1, 5000, sit, std::nullopt, 1);
  const double kicking = b.power(finish, 0.1, 5000, tempo, std::nullopt, 1);
  EXPECT_LT(sitting, 0.873 * 300 * 1.04);
  EXPECT_GT(kicking, 1.9 * 300 * 0.96);
  EXPECT_FALSE(a.attacking());
}

TEST(BotBrain, AttacksNeedAFullEnoughReserveAndLookEveryTwentySeconds) {
  BotBrain rider(BotStyle::allRounder, 300, 9, 1.0);
  rider.wbal.balance = 0.5 * rider.wbal.capacity;
  BotSituation s = road(0);
  s.t = 100;
  rider.power(s, 0.1, 5000, std::nullopt, std::nullopt, 1);
  EXPECT_EQ(rider.nextLook, 0) << "a look is not used up with half a reserve";

  BotBrain fresh(BotStyle::allRounder, 300, 9, 1.0);
  fresh.power(s, 0.1, 5000, std::nullopt, std::nullopt, 1);
  EXPECT_EQ(fresh.nextLook, 120);

  // Over many looks an all-rounder attacks about 6 % of the time, at 1.25.
  BotBrain many(BotStyle::allRounder, 300, 11, 1.0);
  int attacks = 0;
  for (int look = 0; look < 2000; ++look) {
    many.attack.reset();
    many.wbal.balance = many.wbal.capacity;
    s.t = look * 20.0;
    many.power(s, 0.1, 5000, std::nullopt, std::nullopt, 1);
    if (many.attack) {
      ++attacks;
      EXPECT_EQ(many.attack->factor, 1.25);
      EXPECT_GE(many.attack->until - s.t, 20);
      EXPECT_LE(many.attack->until - s.t, 40);
    }
  }
  EXPECT_GT(attacks, 60);
  EXPECT_LT(attacks, 190);
}

TEST(BotBrain, DailyFormIsStableAndBounded) {
  const double f = BotBrain::dailyForm("ab12", 20000);
  EXPECT_EQ(f, BotBrain::dailyForm("ab12", 20000));
  for (int day = 0; day < 200; ++day) {
    const double g = BotBrain::dailyForm("ab12", day);
    EXPECT_GE(g, 0.97);
    EXPECT_LT(g, 1.03);
  }
}

}  // namespace
}  // namespace tavik
