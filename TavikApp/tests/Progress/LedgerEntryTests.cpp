#include <gtest/gtest.h>

#include <random>

#include "TavikApp/Progress/LedgerEntry.h"
#include "TavikApp/ProgressSync/CappedInflate.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

std::string randomHex(std::mt19937& random, std::size_t n) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text(n, '0');
  for (auto& c : text) c = digits[random() % 16];
  return text;
}

TEST(LedgerEntry, ReadingIsLenientKeyByKey) {
  auto empty = LedgerEntry::read(JSONValue::parse("{}"));
  EXPECT_EQ(empty, LedgerEntry());
  auto textRev =
      LedgerEntry::read(JSONValue::parse(R"({"rev": "3", "progress": {"xp": 5}, "stamps": {"kit": 2}})"));
  EXPECT_EQ(textRev.rev, 0);
  EXPECT_EQ(textRev.progress.xp, 5);
  EXPECT_EQ(textRev.stamps.kit, 2);
  auto badForm =
      LedgerEntry::read(JSONValue::parse(R"({"stamps": {"form": {"a": 1, "b": "x"}, "goal": 4}})"));
  EXPECT_TRUE(badForm.stamps.form.empty());
  EXPECT_EQ(badForm.stamps.goal, 4);
}

TEST(LedgerFile, NeedsADeviceAndFallsBackWholeOnABadOtherEntry) {
  EXPECT_THROW(LedgerFile::read(JSONValue::parse(R"({"mine": {}})")), MapDecodeError);
  auto bare = LedgerFile::read(JSONValue::parse(R"({"device": "A"})"));
  EXPECT_EQ(bare.device, "A");
  EXPECT_EQ(bare.mine, LedgerEntry());
  EXPECT_TRUE(bare.others.empty());
  auto mixed = LedgerFile::read(JSONValue::parse(R"({"device": "A", "others": {"B": {"rev": 2}, "C": 7}})"));
  EXPECT_TRUE(mixed.others.empty());
  auto fresh = LedgerFile::read(JSONValue::parse(R"({"device": "A", "others": {"B": {}}})"));
  EXPECT_EQ(fresh.others.at("B"), LedgerEntry());

  LedgerFile file{"A", {3, {}, LedgerEntry::Stamps::all(5, {{"bot:x", 0.01}})}, {{"B", {1, {}, {}}}}};
  EXPECT_EQ(LedgerFile::read(JSONValue::parse(file.json().canonicalData())), file);
}

TEST(LedgerEntry, CloudDataUnpacksToTheSameEntryAndPlainJSONIsAccepted) {
  LedgerEntry entry{4, {}, LedgerEntry::Stamps::all(12.5, {})};
  entry.progress.xp = 900;
  entry.progress.badges["first_ride"] = dateFromStored(1000);
  auto data = entry.cloudData();
  ASSERT_TRUE(data);
  EXPECT_EQ(LedgerEntry::unpack(*data), entry);
  EXPECT_EQ(LedgerEntry::unpack(entry.json().canonicalData()), entry);
  std::mt19937 random(7);
  Bytes noise(300);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  EXPECT_FALSE(LedgerEntry::unpack(noise));
}

TEST(LedgerEntry, OversizedCloudDataDropsTheOldestSegmentBestsAQuarterAtATime) {
  std::mt19937 random(1);
  LedgerEntry entry;
  for (int i = 0; i < 40; ++i)
    entry.progress.segmentBests[randomHex(random, 4000)] = {60.0 + i, dateFromStored(1000.0 + i)};
  CourseLog::Entry course{"alps", "loop", "0123456789abcdef", 1, 1, 1, {1}};
  entry.progress.courses = CourseLog({course});
  const LedgerEntry before = entry;
  auto data = entry.cloudData();
  ASSERT_TRUE(data);
  EXPECT_LE(data->size(), LedgerEntry::maxCloudBytes);
  EXPECT_EQ(entry, before);  // trimming works on a copy
  auto back = LedgerEntry::unpack(*data);
  ASSERT_TRUE(back);
  // 40 → 30 → 23 → 18 → …: the survivors are the newest, in a count of that run.
  const auto kept = back->progress.segmentBests.size();
  std::vector<std::size_t> run{40};
  while (run.back() > 0) run.push_back(run.back() - (run.back() < 8 ? 1 : run.back() / 4));
  EXPECT_NE(std::find(run.begin() + 1, run.end(), kept), run.end()) << kept;
  for (const auto& [key, best] : back->progress.segmentBests) EXPECT_GE(best.time, 60.0 + 40 - kept);
  if (kept > 0) EXPECT_EQ(back->progress.courses.size(), 1u);  // segment bests go first
}

TEST(LedgerEntry, CloudDataWithNothingLeftToTrimStaysOversized) {
  std::mt19937 random(2);
  LedgerEntry entry;
  for (int i = 0; i < 3; ++i) entry.progress.badges[randomHex(random, 60000)] = {};
  auto data = entry.cloudData();
  ASSERT_TRUE(data);
  EXPECT_GT(data->size(), LedgerEntry::maxCloudBytes);
  EXPECT_EQ(LedgerEntry::unpack(*data), entry);
}

TEST(CappedInflate, OutputBeyondTheCapIsRefused) {
  const Bytes zeros(CappedInflate::defaultCap + 1, 0);
  auto bomb = CappedInflate::deflate(zeros);
  ASSERT_TRUE(bomb);
  EXPECT_LT(bomb->size(), 65536u);
  EXPECT_FALSE(CappedInflate::inflate(*bomb));
  EXPECT_FALSE(LedgerEntry::unpack(*bomb));
  const Bytes exact(1000, 'x');
  auto packed = CappedInflate::deflate(exact);
  EXPECT_EQ(CappedInflate::inflate(*packed, 1000), exact);
  EXPECT_FALSE(CappedInflate::inflate(*packed, 999));
  Bytes trailing = *packed;
  trailing.push_back(0);
  EXPECT_FALSE(CappedInflate::inflate(trailing));
}

TEST(LedgerEntry, DeepOrHugePlainJSONIsRefused) {
  std::string deep(100, '[');
  EXPECT_FALSE(LedgerEntry::unpack(asBytes(deep)));
}

}  // namespace
}  // namespace tavik
