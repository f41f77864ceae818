#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "ProgressTestSupport.h"
#include "TavikApp/Progress/RideFacts.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

using Facts = ProgressStore::RideFacts;

// Seconds since 1970 of local noon on a calendar day.
double localNoon(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return static_cast<double>(std::mktime(&t));
}

Date dateAt(double seconds) {
  return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds)));
}

Facts ride(double distance, double ascent, bool completed = true, double when = localNoon(2025, 3, 7)) {
  Facts f;
  f.record.id = UUID::random();
  f.record.date = dateAt(when);
  f.record.distance = distance;
  f.record.ascent = ascent;
  f.record.movingTime = 3600;
  f.record.completed = completed;
  f.record.ftp = 250;
  f.courseKey = "course";
  return f;
}

ResultRow row(const std::string& id, std::int64_t position, bool isUser = false) {
  return {id, id, "🚲", 0xFF0000, isUser, std::nullopt, position};
}

struct Rewards : ::testing::Test {
  test::ScratchFolder folder;
  ProgressStore store{folder.path, "A", nullptr, false, [] { return localNoon(2025, 3, 7); }};

  std::int64_t lineXP(const RideRewards& r, const std::string& title) {
    for (const auto& line : r.lines)
      if (line.title == title) return line.xp;
    return -1;
  }
  void start(const Progress& p) { store.commit(*store.progress, p); }
};

TEST_F(Rewards, AShortUnfinishedRideEarnsDistanceAndClimbingOnly) {
  auto r = store.apply(ride(12340, 99, false));
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0], (RewardLine{"Distance", 246}));
  EXPECT_EQ(r.lines[1], (RewardLine{"Climbing", 12}));
  EXPECT_EQ(store.progress->xp, 258);
  EXPECT_EQ(store.progress->rideCount, 1);  // an unfinished ride still counts in the totals
  EXPECT_EQ(store.progress->totalDistance, 12340);
  EXPECT_EQ(store.progress->streakDays, 1);
  EXPECT_EQ(store.mine().rev, 1);  // one ride, one revision
  EXPECT_EQ(lineXP(store.apply(ride(0, 7, false)), "Climbing"), -1);
}

TEST_F(Rewards, PlacingDecidesTheRaceLinesAndRivals) {
  struct Case {
    std::optional<std::int64_t> placing;
    std::int64_t won, podium, rivals;
  } cases[] = {{1, 120, -1, 60}, {3, -1, 60, 40}, {4, -1, -1, 20}, {std::nullopt, -1, -1, -1}};
  for (const auto& c : cases) {
    test::ScratchFolder own;
    ProgressStore fresh(own.path, "A", nullptr, false);
    auto facts = ride(0, 0, false);
    facts.record.placing = c.placing;
    facts.record.results = {row("me", c.placing.value_or(9), true), row("ann", 2), row("bob", 4),
                            row("cy", 5)};
    auto r = fresh.apply(facts);
    const auto label = c.placing ? std::to_string(*c.placing) : "none";
    EXPECT_EQ(lineXP(r, "Won the race"), c.won) << label;
    EXPECT_EQ(lineXP(r, "Podium"), c.podium) << label;
    EXPECT_EQ(lineXP(r, "Rivals beaten"), c.rivals) << label;
    EXPECT_EQ(fresh.progress->headToHead.empty(), !c.placing) << label;
  }
}

TEST_F(Rewards, PowerRecordsMustBeBeatenByAWholeWatt) {
  auto facts = ride(0, 0, false);
  facts.record.movingTime = 1199;
  facts.powerBests = {{1200, 300}};
  store.apply(facts);
  EXPECT_EQ(store.progress->powerRecords.count(1200), 0u);  // longer than the ride

  facts.record.movingTime = 1300;
  auto r = store.apply(facts);
  EXPECT_EQ(lineXP(r, "Power records"), 80);
  facts.powerBests = {{1200, 300.5}};
  EXPECT_EQ(lineXP(store.apply(facts), "Power records"), -1);
  facts.powerBests = {{1200, 301}};
  EXPECT_EQ(lineXP(store.apply(facts), "Power records"), 80);
  EXPECT_EQ(store.progress->powerRecords.at(1200).watts, 301);
}

TEST_F(Rewards, SmallLinesFollowTheirTables) {
  auto facts = ride(0, 0, false);
  facts.powerUpsUsed = 7;
  facts.forksTakenAlt = 2;
  facts.intervals = {{1, 0.95}, {2, 0.8}, {3, 0.5}, {4, 0.2}};
  SegmentResult first;
  first.id = 1;
  first.time = 100;
  first.wonOverall = true;
  SegmentResult slower = first;
  slower.id = 2;
  slower.previousBest = 90;
  slower.wonOverall = false;
  facts.segments = {first, slower};
  facts.segmentKeys = {{1, "kom:1"}};
  auto r = store.apply(facts);
  EXPECT_EQ(lineXP(r, "Power-ups used"), 30);
  EXPECT_EQ(lineXP(r, "Took the other road"), 60);
  EXPECT_EQ(lineXP(r, "Interval stars"), 60);  // 3 + 2 + 1 + 0 stars
  EXPECT_EQ(lineXP(r, "Perfect session"), -1);
  EXPECT_EQ(lineXP(r, "Segment PBs"), 40);
  EXPECT_EQ(lineXP(r, "KOMs and sprints won"), 80);
  EXPECT_EQ(store.progress->segmentBests.at("kom:1").time, 100);
  EXPECT_EQ(store.progress->segmentBests.size(), 1u);  // a segment without a key keeps no best
}

TEST_F(Rewards, TheStreakCountsDaysNotRides) {
  store.apply(ride(1000, 0, true, localNoon(2025, 3, 6)));
  store.apply(ride(1000, 0, true, localNoon(2025, 3, 7)));
  EXPECT_EQ(store.progress->streakDays, 2);
  store.apply(ride(1000, 0, true, localNoon(2025, 3, 7)));
  EXPECT_EQ(store.progress->streakDays, 2);
  store.apply(ride(1000, 0, true, localNoon(2025, 3, 1)));  // an older ride changes nothing
  EXPECT_EQ(store.progress->streakDays, 2);
  EXPECT_EQ(store.progress->lastRideDay, "2025-3-7");
  store.apply(ride(1000, 0, true, localNoon(2025, 3, 10)));
  EXPECT_EQ(store.progress->streakDays, 1);
}

TEST_F(Rewards, FormIsHeldBetweenItsBounds) {
  Progress p = *store.progress;
  p.form["ann"] = 0.075;
  p.form["bob"] = -0.048;
  start(p);
  auto facts = ride(0, 0, false);
  facts.record.placing = 2;
  facts.record.results = {row("ann", 3), row("bob", 1)};
  store.apply(facts);
  EXPECT_DOUBLE_EQ(store.progress->form.at("ann"), 0.08);
  EXPECT_DOUBLE_EQ(store.progress->form.at("bob"), -0.05);
  EXPECT_EQ(store.record("bob").losses, 1);
}

TEST_F(Rewards, LevelTenEarnsItsBadgeOnce) {
  Progress p = *store.progress;
  p.xp = 6700;
  p.badges["first_ride"] = {};
  start(p);
  auto r = store.apply(ride(5000, 0, false));  // 100 XP of distance, no other badge
  EXPECT_EQ(r.badges, std::vector<std::string>{"level_10"});
  EXPECT_EQ(lineXP(r, "Badges"), 100);
  EXPECT_EQ(store.progress->xp, 6900);
  EXPECT_EQ(r.levelBefore, 9);
  EXPECT_EQ(r.levelAfter, 10);
  auto again = store.apply(ride(5000, 0, false));
  EXPECT_TRUE(again.badges.empty());
}

TEST_F(Rewards, AWorldTitleIsRewardedOnce) {
  auto facts = ride(0, 0, false);
  facts.worldTitle = "2026-03-B";
  auto r = store.apply(facts);
  EXPECT_EQ(lineXP(r, "World champion, Cat B"), 500);
  EXPECT_EQ(r.unlocked.size(), 1u);
  r = store.apply(facts);
  EXPECT_EQ(lineXP(r, "World champion, Cat B"), -1);
  EXPECT_TRUE(r.unlocked.empty());
  facts.worldTitle = "nonsense";
  EXPECT_EQ(store.apply(facts).lines.size(), 0u);
}

TEST_F(Rewards, TheDailyChallengeCountsOncePerDay) {
  Progress p = *store.progress;
  p.challengeDoneOn = "2025-3-7";
  start(p);
  auto everything = ride(500000, 20000, true);
  everything.forksTakenAlt = 1;
  everything.record.placing = 1;
  auto r = store.apply(everything);
  EXPECT_FALSE(r.challengeDone);
  EXPECT_EQ(lineXP(r, "Daily challenge"), -1);
}

TEST(RideGoals, MeetsFollowsTheGoalTable) {
  using Kind = DailyChallenge::Goal::Kind;
  auto facts = ride(8000, 300, true);
  facts.record.placing = 3;
  facts.record.results = {row("bot-x", 5), row("bot-y", 3)};
  facts.timeOfDay = TimeOfDay::night;
  auto meets = [&](Kind kind, std::string rider = "", double metres = 0) {
    DailyChallenge c;
    c.goal = {kind, std::move(rider), metres};
    return ProgressStore::meets(c, facts);
  };
  EXPECT_TRUE(meets(Kind::beat, "bot-x"));
  EXPECT_FALSE(meets(Kind::beat, "bot-y"));  // equal place is no win
  EXPECT_FALSE(meets(Kind::beat, "nobody"));
  EXPECT_TRUE(meets(Kind::podium));
  EXPECT_FALSE(meets(Kind::win));
  EXPECT_TRUE(meets(Kind::distance, "", 8000));
  EXPECT_FALSE(meets(Kind::ascent, "", 301));
  EXPECT_FALSE(meets(Kind::perfectIntervals));  // no intervals
  EXPECT_TRUE(meets(Kind::night));
  facts.record.completed = false;
  EXPECT_FALSE(meets(Kind::night));
  facts.record.placing = 4;
  EXPECT_FALSE(meets(Kind::podium));
  facts.record.placing.reset();
  EXPECT_FALSE(meets(Kind::beat, "bot-x"));
  facts.intervals = {{1, 0.9}, {2, 1.0}};
  EXPECT_TRUE(meets(Kind::perfectIntervals));
  facts.intervals.push_back({3, 0.89});
  EXPECT_FALSE(meets(Kind::perfectIntervals));
}

TEST(RideGoals, TheDayBefore) {
  EXPECT_EQ(ProgressStore::dayKeyBefore(localNoon(2024, 3, 1)), "2024-2-29");
  EXPECT_EQ(ProgressStore::dayKeyBefore(localNoon(2025, 1, 1)), "2024-12-31");
}

TEST(RideFactsJSON, RoundTripsAndNeedsItsTwelveKeys) {
  auto facts = ride(1234.5, 10, true);
  facts.record.results = {row("ann", 2)};
  facts.categoryRace = ProgressStore::CategoryRaceFacts{RiderCategory::c, RiderCategory::b, 2, 9};
  facts.raceRivals = std::map<std::string, bool>{{"race:ab", true}};
  facts.powerBests = {{300, 280.5}};
  facts.segmentKeys = {{3, "kom:3"}};
  facts.biomes = {Biome::mars};
  facts.wholeLaps = 2;
  const auto json = facts.json();
  EXPECT_EQ(Facts::read(JSONValue::parse(json.canonicalData())), facts);
  auto object = *json.asObject();
  JSONObject without;
  for (const auto& m : object.members())
    if (m.key != "intervals") without.set(m.key, m.value);
  EXPECT_THROW(Facts::read(JSONValue::object(std::move(without))), MapDecodeError);
  EXPECT_FALSE(json.asObject()->contains("worldTitle"));
}

}  // namespace
}  // namespace tavik
