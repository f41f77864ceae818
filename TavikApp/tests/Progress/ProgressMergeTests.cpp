#include <gtest/gtest.h>

#include <limits>

#include "TavikApp/Progress/ProgressMerge.h"

namespace tavik {
namespace {

LedgerEntry withProgress(const Progress& p, double stamp = 0) {
  return {1, p, LedgerEntry::Stamps::all(stamp, p.form)};
}

TEST(ProgressMerge, NoEntriesGiveTheDefaultRecord) {
  EXPECT_EQ(ProgressMerge::merge({}), Progress());
}

TEST(ProgressMerge, OneEntryComesBackTidied) {
  Progress p;
  p.xp = 40;
  p.headToHead["bot:a"] = {0, 0};
  p.headToHead["bot:b"] = {1, 0};
  p.racing.points["C"] = 0;
  p.racing.points["D"] = 4;
  p.biomesRidden = {"coast", "mars", "coast"};
  p.challengeDoneOn = "not a day";
  auto merged = ProgressMerge::merge({{"A", withProgress(p)}});
  EXPECT_EQ(merged.xp, 40);
  EXPECT_EQ(merged.headToHead.size(), 1u);
  EXPECT_EQ(merged.racing.points, (std::map<std::string, std::int64_t>{{"D", 4}}));
  EXPECT_EQ(merged.biomesRidden, (std::vector<std::string>{"coast", "mars"}));
  EXPECT_FALSE(merged.challengeDoneOn);
}

TEST(ProgressMerge, EachFieldFollowsItsOwnRuleAcrossEntries) {
  Progress a, b, c;
  a.xp = 100, b.xp = 250, c.xp = 5;
  a.totalDistance = 1000, b.totalDistance = 500;
  a.headToHead["bot:x"] = {2, 1}, b.headToHead["bot:x"] = {1, 0};
  a.badges["first_win"] = dateFromStored(50), b.badges["first_win"] = dateFromStored(40);
  a.powerRecords[300] = {300, dateFromStored(2 * 86400)};  // 2 March-like: later
  b.powerRecords[300] = {300, dateFromStored(1 * 86400)};
  a.segmentBests["s"] = {90, dateFromStored(5)}, b.segmentBests["s"] = {91, dateFromStored(1)};
  a.courseBests["c"] = 600, b.courseBests["c"] = 590;
  a.biomesRidden = {"mars", "coast"}, b.biomesRidden = {"coast", "alpine"};
  a.lastRideDay = "2025-3-7", a.streakDays = 3;
  b.lastRideDay = "2025-3-6", b.streakDays = 9;
  a.kit.pattern = Kit().pattern;
  b.weeklyGoalKm = 120;
  auto merged = ProgressMerge::merge(
      {{"B", withProgress(b, 900)}, {"A", withProgress(a, 100)}, {"C", withProgress(c, 50)}});
  EXPECT_EQ(merged.xp, 355);
  EXPECT_EQ(merged.totalDistance, 1500);
  EXPECT_EQ(merged.headToHead.at("bot:x"), (HeadToHead{3, 1}));
  EXPECT_EQ(merged.badges.at("first_win"), dateFromStored(40));
  EXPECT_EQ(merged.powerRecords.at(300).date, dateFromStored(86400));  // equal watts: the earlier
  EXPECT_EQ(merged.segmentBests.at("s").time, 90);
  EXPECT_EQ(merged.courseBests.at("c"), 590);
  EXPECT_EQ(merged.biomesRidden, (std::vector<std::string>{"mars", "coast", "alpine"}));
  EXPECT_EQ(merged.lastRideDay, "2025-3-7");  // the later day wins over the larger stamp
  EXPECT_EQ(merged.streakDays, 3);
  EXPECT_EQ(merged.weeklyGoalKm, 120);  // B's goal stamp is the largest

  a.powerRecords[300] = {301, dateFromStored(3 * 86400)};
  merged = ProgressMerge::merge({{"A", withProgress(a)}, {"B", withProgress(b)}});
  EXPECT_EQ(merged.powerRecords.at(300).watts, 301);
}

TEST(ProgressMerge, TheLatestStampWinsAndEqualStampsGoToTheLastDeviceId) {
  Progress red, blue;
  red.kit.pattern = JerseyPattern::solid();
  blue.kit.pattern = JerseyPattern::stripes();
  auto merged = ProgressMerge::merge({{"Z", withProgress(red, 10)}, {"A", withProgress(blue, 20)}});
  EXPECT_EQ(merged.kit.pattern, blue.kit.pattern);
  merged = ProgressMerge::merge({{"Z", withProgress(red, 20)}, {"A", withProgress(blue, 20)}});
  EXPECT_EQ(merged.kit.pattern, red.kit.pattern);

  Progress unstamped, stamped;
  unstamped.form["bot:a"] = 0.05;
  stamped.form["bot:a"] = -0.02;
  LedgerEntry loose{1, unstamped, {}};
  EXPECT_EQ(ProgressMerge::merge({{"Z", loose}, {"A", withProgress(stamped, 3)}}).form.at("bot:a"), -0.02);
  EXPECT_EQ(ProgressMerge::merge({{"Z", loose}}).form.at("bot:a"), 0.05);
}

TEST(ProgressMerge, RecordingWritesOnlyWhatChanged) {
  Progress old;
  old.headToHead["bot:a"] = {5, 0};
  old.badges["first_ride"] = dateFromStored(1);
  old.xp = 100;
  Progress now = old;
  now.headToHead["bot:a"] = {2, 0};
  now.badges.erase("first_ride");
  now.xp = 160;
  now.form["bot:b"] = 0.012;
  now.weeklyGoalKm = 70;
  LedgerEntry entry;
  entry.progress.headToHead["bot:a"] = {3, 0};
  entry.progress.badges["first_ride"] = dateFromStored(1);
  entry.progress.xp = 10;
  entry.stamps.kit = 4;
  ProgressMerge::record(old, now, entry, 99);
  EXPECT_EQ(entry.progress.headToHead.count("bot:a"), 0u);  // 3 − 3 wins, 0 losses
  EXPECT_EQ(entry.progress.badges.count("first_ride"), 0u);
  EXPECT_EQ(entry.progress.xp, 70);
  EXPECT_EQ(entry.progress.form.at("bot:b"), 0.012);
  EXPECT_EQ(entry.stamps.form.at("bot:b"), 99);
  EXPECT_EQ(entry.progress.weeklyGoalKm, 70);
  EXPECT_EQ(entry.stamps.goal, 99);
  EXPECT_EQ(entry.stamps.kit, 4);  // unchanged field keeps its stamp
  EXPECT_EQ(entry.stamps.streak, 0);
}

TEST(ProgressMerge, TwoDevicesRecordingTheirOwnRidesMergeWithoutDoubleCounting) {
  std::map<std::string, LedgerEntry> ledger{{"A", {}}, {"B", {}}};
  auto ride = [&](const std::string& device, std::int64_t xp, const std::string& day) {
    auto shown = ProgressMerge::merge(ledger);
    auto next = shown;
    next.xp += xp;
    next.rideCount += 1;
    next.lastRideDay = day;
    next.streakDays += 1;
    ProgressMerge::record(shown, next, ledger[device], ProgressMerge::nextStamp(ledger, 0));
    ++ledger[device].rev;
  };
  ride("A", 100, "2025-3-6");
  ride("B", 50, "2025-3-7");
  ride("A", 10, "2025-3-7");
  auto shown = ProgressMerge::merge(ledger);
  EXPECT_EQ(shown.xp, 160);
  EXPECT_EQ(shown.rideCount, 3);
  EXPECT_EQ(shown.lastRideDay, "2025-3-7");
  EXPECT_EQ(shown.streakDays, 3);
  EXPECT_EQ(ProgressMerge::merge(ledger), shown);  // merging again changes nothing
}

TEST(ProgressMerge, SumsOverDamagedEntriesSaturate) {
  Progress huge;
  huge.xp = std::numeric_limits<std::int64_t>::max() - 1;
  huge.headToHead["bot:a"] = {std::numeric_limits<std::int64_t>::max(), 0};
  Progress more = huge;
  more.xp = 10;
  auto merged = ProgressMerge::merge({{"A", withProgress(huge)}, {"B", withProgress(more)}});
  EXPECT_EQ(merged.xp, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(merged.headToHead.at("bot:a").wins, std::numeric_limits<std::int64_t>::max());
  Progress low;
  low.xp = std::numeric_limits<std::int64_t>::min();
  LedgerEntry entry;
  ProgressMerge::record(Progress(), low, entry, 1);
  ProgressMerge::record(Progress(), low, entry, 1);
  EXPECT_EQ(entry.progress.xp, std::numeric_limits<std::int64_t>::min());
}

TEST(ProgressMerge, DayOrder) {
  struct Case {
    std::optional<std::string> key;
    std::int64_t order;
  } cases[] = {{"2025-3-7", 20250307},  {"2025-03-7", 20250307},
               {"2025-3", -1},          {"", -1},
               {std::nullopt, -1},      {"x-2025-3-7", 20250307},
               {"2025--3-7", 20250307}, {"99999999999999999-1-1", std::numeric_limits<std::int64_t>::max()}};
  for (const auto& c : cases) EXPECT_EQ(ProgressMerge::dayOrder(c.key), c.order) << c.key.value_or("(none)");
}

TEST(ProgressMerge, TheNextStampOutrunsEveryStampSeen) {
  std::map<std::string, LedgerEntry> ledger{{"A", {}}, {"B", {}}};
  ledger["B"].stamps.form["bot:a"] = 5000;
  EXPECT_DOUBLE_EQ(ProgressMerge::nextStamp(ledger, 10), 5000.001);
  EXPECT_EQ(ProgressMerge::nextStamp(ledger, 6000), 6000);
  EXPECT_DOUBLE_EQ(ProgressMerge::nextStamp({}, -5), 0.001);
}

}  // namespace
}  // namespace tavik
