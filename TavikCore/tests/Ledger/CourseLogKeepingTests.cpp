#include <gtest/gtest.h>

#include "TavikCore/Ledger/CourseLog.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

CourseLog::Entry entry(const std::string& course, std::int64_t rides, std::vector<std::int64_t> days,
                       double at) {
  CourseLog::Entry e{"alps", course, "0123456789abcdef", rides, rides, rides * 1000, std::move(days)};
  e.proof.at = at;
  e.proof.samples = "aa";
  return e;
}

TEST(CourseLogInProgress, MergingTakesMaximaSoSharedHistoryIsNeverCountedTwice) {
  CourseLog mine({entry("loop", 3, {10, 9}, 100)});
  CourseLog again = mine.merged(mine);
  EXPECT_EQ(again, mine);

  auto merged = mine.merged(CourseLog({entry("loop", 2, {11}, 50)}));
  const auto e = *merged.entry("alps", "loop", "0123456789abcdef");
  EXPECT_EQ(e.days, (std::vector<std::int64_t>{11, 10, 9}));
  EXPECT_EQ(e.rides, 3);
  EXPECT_EQ(e.proof.at, 100);  // mine is fresher

  merged = mine.merged(CourseLog({entry("loop", 2, {12, 11, 8, 7}, 200)}));
  const auto six = *merged.entry("alps", "loop", "0123456789abcdef");
  EXPECT_EQ(six.rides, 6);  // six distinct days
  EXPECT_EQ(six.laps, 6);
  EXPECT_EQ(six.proof.at, 200);

  EXPECT_EQ(CourseLog().merged(mine), mine);
}

TEST(CourseLogInProgress, DaysAreDistinctNewestFirstAndAtMostFourteen) {
  std::vector<std::int64_t> days;
  for (std::int64_t d = 1; d <= 15; ++d) days.push_back(d);
  days.push_back(15);
  auto kept = CourseLog::days(days);
  ASSERT_EQ(kept.size(), 14u);
  EXPECT_EQ(kept.front(), 15);
  EXPECT_EQ(kept.back(), 2);
}

TEST(CourseLogInProgress, KeepingTheNewestOrdersByProofTimeThenKey) {
  CourseLog log({entry("b", 1, {1}, 10), entry("a", 1, {1}, 10), entry("c", 1, {1}, 5)});
  EXPECT_EQ(log.keeping(3), log);
  EXPECT_EQ(log.keeping(0).size(), 0u);
  EXPECT_EQ(log.keeping(-1).size(), 0u);
  auto one = log.keeping(1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(one.entry("alps", "a", "0123456789abcdef"));
  EXPECT_FALSE(log.keeping(2).entry("alps", "c", "0123456789abcdef"));
}

TEST(CourseLogInProgress, AChangeTrimsTheOldestProofsBeyondTheLimit) {
  std::vector<CourseLog::Entry> entries;
  for (std::size_t i = 0; i <= CourseLog::maxEntries; ++i)
    entries.push_back(entry("c" + std::to_string(10000 + i), 1, {1}, i < 2 ? 1.0 : 100.0 + i));
  CourseLog log(entries);
  EXPECT_EQ(log.size(), CourseLog::maxEntries);
  EXPECT_FALSE(log.entry("alps", "c10000", "0123456789abcdef"));  // equal oldest: smaller key goes
  EXPECT_TRUE(log.entry("alps", "c10001", "0123456789abcdef"));
}

TEST(CourseLogInProgress, TheJSONFormRoundTripsAndFailsAsAWholeOnABadEntry) {
  CourseLog log({entry("loop", 3, {10, 9}, 100)});
  EXPECT_EQ(CourseLog::read(log.json()), log);
  auto damaged = JSONValue::parse(R"({"entries": {"k": {"map": "alps", "course": "loop"}}})");
  EXPECT_ANY_THROW(CourseLog::read(damaged));
  EXPECT_ANY_THROW(CourseLog::read(JSONValue::parse("[]")));
}

}  // namespace
}  // namespace tavik
