#include <gtest/gtest.h>

#include <string>

#include "TavikNet/Rate/RateTable.h"
#include "TavikNet/Rate/TokenBucket.h"

namespace tavik {
namespace {

TEST(TokenBucket, RefillsUpToItsBurst) {
  TokenBucket b(2, 10, 0);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(b.take(1, 0));
  EXPECT_FALSE(b.take(1, 0));
  EXPECT_TRUE(b.take(1, 0.5));
  EXPECT_FALSE(b.take(1, 0.5));
  EXPECT_EQ(b.available(100), 10);
  EXPECT_TRUE(b.isFull(100));
  EXPECT_FALSE(b.isFull(4));
}

TEST(TokenBucket, CostsAboveWhatIsHeldAreRefusedForFree) {
  TokenBucket b(2, 10, 0);
  EXPECT_FALSE(b.take(10.5, 0));
  EXPECT_EQ(b.tokens(), 10);
  for (int i = 0; i < 10; ++i) b.take(1, 0);
  EXPECT_TRUE(b.take(0, 0));
  EXPECT_EQ(b.tokens(), 0);
}

TEST(TokenBucket, TimeRunningBackwardsRefillsNothing) {
  TokenBucket b(1, 10, 0);
  for (int i = 0; i < 10; ++i) b.take(1, 0);
  EXPECT_TRUE(b.take(5, 5));  // 5 refilled, 0 left
  EXPECT_FALSE(b.take(1, 3));
  EXPECT_EQ(b.tokens(), 0);
  EXPECT_TRUE(b.take(1, 4));  // one second since 3
  EXPECT_FALSE(b.take(0.5, 4));
}

using Table = RateTable<std::string>;

TEST(RateTable, UnknownKeysBehaveAsFullBuckets) {
  Table t(1, 2, 10);
  EXPECT_TRUE(t.peek("a", 0));
  EXPECT_EQ(t.count(), 0);
  EXPECT_TRUE(t.take("a", 1.1, 0));
  EXPECT_FALSE(t.peek("a", 0));  // 0.9 left: a take of 0.5 would pass, peek still says no
  EXPECT_TRUE(t.take("a", 0.5, 0));
  EXPECT_EQ(t.count(), 1);
}

TEST(RateTable, MakesRoomByDroppingFullBucketsThenEverything) {
  Table busy(1, 2, 2);
  busy.take("A", 2, 0);
  busy.take("B", 2, 0);
  EXPECT_TRUE(busy.take("C", 1, 0.5));
  EXPECT_EQ(busy.count(), 1);
  EXPECT_TRUE(busy.peek("A", 0.5));  // A started again: no bucket

  Table refilled(1, 2, 2);
  refilled.take("A", 2, 0);
  refilled.take("B", 2, -10);  // B refills completely by time 0
  EXPECT_TRUE(refilled.take("C", 1, 0));
  EXPECT_EQ(refilled.count(), 2);
  EXPECT_FALSE(refilled.peek("A", 0));  // A was kept, still drained
}

TEST(RateTable, KnownKeysNeverEvict) {
  Table t(0, 5, 2);
  t.take("A", 1, 0);
  t.take("B", 1, 0);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(t.take("A", 1, 0));
  EXPECT_FALSE(t.take("A", 1, 0));
  EXPECT_EQ(t.count(), 2);
  EXPECT_FALSE(t.peek("A", 0));
}

TEST(RateTable, TidyDropsExactlyTheRefilledBuckets) {
  Table t(1, 2, 10);
  t.take("A", 2, 0);
  t.take("B", 1, 0);
  t.tidy(1);
  EXPECT_EQ(t.count(), 1);
  EXPECT_FALSE(t.peek("A", 0.5));
  t.tidy(2);
  EXPECT_EQ(t.count(), 0);
}

}  // namespace
}  // namespace tavik
