// Reading the road as groups, and the race tactics ladder of a racing bot.
#include <gtest/gtest.h>

#include "TavikCore/Bots/RaceBrain.h"
#include "TavikCore/Bots/RaceRead.h"
#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {
namespace {

Bytes key(std::uint8_t fill) {
  return Bytes(32, fill);
}

RaceRead::Rider rider(std::uint8_t fill, double progress, double speed) {
  return RaceRead::Rider{key(fill), progress, speed, false, false};
}

// A scratch race of 20 km, the rider well inside it with a full reserve.
RaceBrain::Situation race(double t, RaceRead::Rider me, std::vector<RaceRead::Rider> field) {
  RaceBrain::Situation s;
  s.t = t;
  s.mode = RideMode::scratch;
  s.total = 20000;
  s.toFinish = 20000 - me.progress;
  s.reserve = 0.9;
  s.me = std::move(me);
  s.field = std::move(field);
  return s;
}

TEST(RaceRead, GroupsSplitByTimeGapAtEachRidersSpeed) {
  const auto slow = RaceRead::groups({rider(1, 100, 2), rider(2, 87, 2)}, 1.5);
  ASSERT_EQ(slow.size(), 2u);  // 13 m > max(12, 1.5 x 5)
  const auto fast = RaceRead::groups({rider(2, 87, 10), rider(1, 100, 10)}, 1.5);
  ASSERT_EQ(fast.size(), 1u);  // 13 m <= 15 m
  EXPECT_EQ(fast[0].riders[0].key, key(1));
  EXPECT_DOUBLE_EQ(fast[0].front(), 100);
  EXPECT_DOUBLE_EQ(fast[0].back(), 87);
  EXPECT_DOUBLE_EQ(fast[0].speed(), 10);
  EXPECT_TRUE(fast[0].contains(key(2)));
  EXPECT_FALSE(fast[0].contains(key(3)));
  EXPECT_TRUE(RaceRead::groups({}, 1.5).empty());
}

TEST(RaceRead, GroupValuesOfEmptyAndSmallGroups) {
  const RaceRead::Group empty;
  EXPECT_EQ(empty.front(), 0);
  EXPECT_EQ(empty.back(), 0);
  EXPECT_EQ(empty.speed(), 0);
  const RaceRead::Group two{{rider(1, 10, 9), rider(2, 5, 11)}};
  EXPECT_DOUBLE_EQ(two.speed(), 11);  // the upper median
  const RaceRead::Group three{{rider(1, 10, 12), rider(2, 9, 3), rider(3, 8, 7)}};
  EXPECT_DOUBLE_EQ(three.speed(), 7);
  EXPECT_DOUBLE_EQ(RaceRead::seconds(100, 2), 20);
  EXPECT_DOUBLE_EQ(RaceRead::seconds(100, 10), 10);
  EXPECT_EQ(std::hash<RaceRead::Rider>{}(rider(1, 2, 3)), std::hash<RaceRead::Rider>{}(rider(1, 2, 3)));
}

TEST(RaceTactic, RawValuesAndTitles) {
  EXPECT_EQ(rawValue(RaceTactic::swingOff), "swingOff");
  EXPECT_EQ(fromRawValue<RaceTactic>("defend"), RaceTactic::defend);
  EXPECT_EQ(RaceTactics::title(RaceTactic::defend), "Fighting to stay in");
  EXPECT_EQ(RaceTactics::title(RaceTactic::breakaway), "In the break");
}

TEST(RaceBrain, LaunchAndReactionComeFromStyleTraitsAndSeed) {
  const BotTraits traits(0.5, 0.5, 0.4, 0.5, 0.5, 0.2);
  const RaceBrain brain(BotStyle::rouleur, traits, 77);
  SeededRNG rng(77 ^ 0xB0B5EED5ULL);
  const double k = static_cast<double>(rng.next() % 1000);
  EXPECT_DOUBLE_EQ(brain.launch(), (0.8 + 0.45 * 0.4) * 520 + 180 * 0.8 * 0.8 * k / 1000);
  EXPECT_DOUBLE_EQ(brain.reaction(), 0.6 + 3.5 * 0.8);
  EXPECT_EQ(brain.tactic(), RaceTactic::sitIn);
}

TEST(RaceBrain, RungsThatOverrideTheRoad) {
  const BotTraits traits(0.5, 0.5, 0.5, 0.5, 0.5, 0.5);
  {
    RaceBrain brain(BotStyle::sprinter, traits, 1);
    auto s = race(300, rider(9, 5000, 12), {});
    s.mode = RideMode::timeTrial;
    s.total = 8000;  // about 11 minutes at 12 m/s
    EXPECT_EQ(brain.plan(s),
              (RacePlan{RaceTactic::tempo, 1, 1.08 + 0.03 * 0.5 - 0.02 * 0.5, std::nullopt, false, false}));
    s.mode = RideMode::hillClimb;
    s.cracked = true;  // a time trial holds even for a cracked rider
    EXPECT_EQ(brain.plan(s).tactic, RaceTactic::tempo);
  }
  {
    RaceBrain brain(BotStyle::sprinter, traits, 1);
    auto s = race(300, rider(9, 5000, 12), {rider(1, 5010, 12)});
    s.cracked = true;
    EXPECT_EQ(brain.plan(s), (RacePlan{RaceTactic::cracked, 1, std::nullopt, 0.86, true, false}));
    s.cracked = false;
    s.toFinish = brain.launch() - 1;
    EXPECT_EQ(brain.plan(s),
              (RacePlan{RaceTactic::sprint, 1, (0.92 + 0.12 * 0.5) * 1.95, std::nullopt, false, true}));
    s.reserve = 0.04;  // nothing left to sprint with
    EXPECT_NE(brain.plan(s).tactic, RaceTactic::sprint);
  }
  {
    // A pace rider of full craft launches from 0 m and so never sprints.
    RaceBrain brain(BotStyle::pace, BotTraits(0.5, 0.5, 1, 0.5, 0.5, 1), 5);
    EXPECT_EQ(brain.launch(), 0);
    auto s = race(300, rider(9, 19999, 12), {});
    EXPECT_NE(brain.plan(s).tactic, RaceTactic::sprint);
  }
  {
    RaceBrain brain(BotStyle::climber, traits, 1);
    auto s = race(10, rider(9, 50, 10), {rider(1, 60, 10)});
    EXPECT_EQ(brain.plan(s), (RacePlan{RaceTactic::sitIn, 1, 1.1, std::nullopt, true, false}));
  }
}

TEST(RaceBrain, IntermediateSprintsByStyleAndAggression) {
  struct Case {
    BotStyle style;
    double aggression;
    std::optional<double> floor;
  };
  const Case cases[] = {{BotStyle::sprinter, 0, 1.6575},
                        {BotStyle::puncheur, 0, 1.36},
                        {BotStyle::climber, 0.5, std::nullopt},
                        {BotStyle::climber, 0.7, 1.1475},
                        {BotStyle::pace, 0.9, 0.85}};
  for (const Case& c : cases) {
    RaceBrain brain(c.style, BotTraits(c.aggression, 0.5, 0.5, 0.5, 0.5, 0.5), 3);
    auto s = race(300, rider(9, 5000, 12), {});
    s.mode = RideMode::points;
    s.onSprint = true;
    const RacePlan plan = brain.plan(s);
    if (c.floor) {
      EXPECT_EQ(plan, (RacePlan{RaceTactic::sprint, 1, *c.floor, std::nullopt, false, true}))
          << rawValue(c.style);
    } else {
      EXPECT_NE(plan.tactic, RaceTactic::sprint) << rawValue(c.style);
    }
  }
}

TEST(RaceBrain, AloneOnTheRoad) {
  const BotTraits traits(0.5, 0.5, 0.5, 0.5, 0.5, 0.5);
  RaceBrain brain(BotStyle::allRounder, traits, 2);
  EXPECT_EQ(brain.plan(race(30, rider(9, 5000, 10), {})),
            (RacePlan{RaceTactic::tempo, 0.98, std::nullopt, std::nullopt, false, false}));

  // Far ahead of the bunch: a breakaway, with the floor rising towards the end.
  RaceBrain leader(BotStyle::allRounder, traits, 2);
  const RacePlan brk = leader.plan(race(30, rider(9, 5000, 10), {rider(1, 4800, 10), rider(2, 4795, 10)}));
  EXPECT_EQ(brk, (RacePlan{RaceTactic::breakaway, 1, 0.98 + 0.025, std::nullopt, false, false}));

  // Just off the back of a group: bridge across.
  RaceBrain chaser(BotStyle::allRounder, traits, 2);
  const RacePlan bridge = chaser.plan(race(30, rider(9, 5000, 10), {rider(1, 5040, 10), rider(2, 5038, 10)}));
  EXPECT_EQ(bridge, (RacePlan{RaceTactic::bridge, 1, 1.12 + 0.06, std::nullopt, false, true}));
  // The commitment holds while alone, and stops once the group is reached.
  EXPECT_EQ(chaser.plan(race(31, rider(9, 5020, 11), {rider(1, 5050, 10), rider(2, 5048, 10)})).tactic,
            RaceTactic::bridge);
  EXPECT_EQ(chaser.plan(race(32, rider(9, 5045, 11), {rider(1, 5050, 10), rider(2, 5048, 10)})).tactic,
            RaceTactic::sitIn);
}

TEST(RaceBrain, PullRunsOutIntoASwingOff) {
  RaceBrain brain(BotStyle::rouleur, BotTraits(0, 0.5, 0.5, 0, 0.5, 0.5), 4);
  const auto at = [](double t) {
    return race(t, rider(9, 5000 + 10 * t, 10), {rider(1, 4995 + 10 * t, 10)});
  };
  EXPECT_EQ(brain.plan(at(30)), (RacePlan{RaceTactic::pull, 0.94, std::nullopt, std::nullopt, false, false}));
  EXPECT_EQ(brain.plan(at(32)).tactic, RaceTactic::pull);
  EXPECT_EQ(brain.plan(at(34)), (RacePlan{RaceTactic::swingOff, 0.82, std::nullopt, 0.9, false, true}));
  EXPECT_EQ(brain.plan(at(39)).tactic, RaceTactic::swingOff);
  EXPECT_EQ(brain.tactic(), RaceTactic::swingOff);
}

TEST(RaceBrain, CoversAMoveOnlyWhileTheMoverIsStillAway) {
  // Full aggression, craft and grudge against a marked mover: the move is
  // always answered, after the reaction time.
  const BotTraits traits(1, 0.5, 0.5, 0.5, 1, 1);
  for (const double lead : {3.0, 10.0}) {
    RaceBrain brain(BotStyle::allRounder, traits, 6);
    brain.marked.insert(key(1));
    const RacePlan first = brain.plan(
        race(30, rider(9, 1000, 10), {rider(1, 1005, 12), rider(2, 1002, 10), rider(3, 1010, 10)}));
    EXPECT_EQ(first.tactic, RaceTactic::sitIn);
    const RacePlan next = brain.plan(
        race(31, rider(9, 1010, 10), {rider(1, 1010 + lead, 10), rider(2, 1011, 10), rider(3, 1019, 10)}));
    if (lead > 4) {
      EXPECT_EQ(next, (RacePlan{RaceTactic::cover, 1, 1.15 + 0.2 * 0.5, std::nullopt, false, true}));
    } else {
      EXPECT_EQ(next.tactic, RaceTactic::sitIn);
    }
  }
}

TEST(RaceBrain, DefendsBeforeAnEliminationLine) {
  RaceBrain brain(BotStyle::climber, BotTraits(0.5, 0.5, 0.5, 0.5, 0.5, 0.5), 8);
  auto s = race(
      120, rider(9, 1000, 10),
      {rider(1, 1010, 10), rider(2, 1008, 10), rider(3, 1006, 10), rider(4, 1004, 10), rider(5, 995, 10)});
  s.mode = RideMode::elimination;
  s.toLapLine = 300;
  s.lapsLeft = 2;
  EXPECT_EQ(brain.plan(s), (RacePlan{RaceTactic::defend, 1, 1.2 + 0.15 * 0.5, std::nullopt, false, true}));
  s.toLapLine = 500;
  EXPECT_NE(brain.plan(s).tactic, RaceTactic::defend);
}

// A long bunch race on a short steep climb, the same for every brain.
std::vector<RacePlan> ride(RaceBrain& brain) {
  std::vector<RacePlan> plans;
  for (double t = 0; t < 3000; t += 0.5) {
    const double base = 10 * t;
    auto s = race(
        t, rider(9, base + 4, 10),
        {rider(1, base + 10, 10), rider(2, base + 8, 10.5), rider(3, base + 6, 10), rider(4, base, 9.5)});
    s.total = 60000;
    s.toFinish = 60000 - base;
    s.grade = 5;
    s.climbLength = 800;
    s.wheelGap = 2;
    plans.push_back(brain.plan(s));
  }
  return plans;
}

TEST(RaceBrain, SameSeedSameRaceAndAttacksAreSpaced) {
  const BotTraits traits(1, 0.2, 0.6, 0.7, 0.5, 0.5);
  RaceBrain one(BotStyle::puncheur, traits, 42);
  RaceBrain two(BotStyle::puncheur, traits, 42);
  const auto plans = ride(one);
  EXPECT_EQ(plans, ride(two));

  std::vector<double> starts;
  for (std::size_t i = 1; i < plans.size(); ++i) {
    if (plans[i].tactic == RaceTactic::attack && plans[i - 1].tactic != RaceTactic::attack) {
      starts.push_back(static_cast<double>(i) * 0.5);
    }
  }
  ASSERT_GE(starts.size(), 2u);
  EXPECT_GT(starts.front(), 45);
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GT(starts[i] - starts[i - 1], 60);
}

}  // namespace
}  // namespace tavik
