#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TavikFoundation/Runtime/ManualLoop.h"
#include "TavikFoundation/Runtime/Observable.h"
#include "TavikFoundation/Runtime/SerialQueue.h"

namespace tavik {
namespace {

struct Loop : ::testing::Test {
  FakeClock clock;
  ManualLoop loop{clock};
  std::vector<std::string> ran;
  MainQueue::Task note(std::string what) {
    return [this, what] { ran.push_back(what); };
  }
};

TEST_F(Loop, DelayedCallsRunAtTheirDeadlineInOrder) {
  loop.postAfter(seconds(0.8), note("autosave"));
  loop.postAfter(seconds(0.35), note("check"));
  loop.postAfter(seconds(0.35), note("second check"));
  loop.post(note("now"));
  loop.run();
  EXPECT_EQ(ran, std::vector<std::string>{"now"});
  loop.advance(seconds(0.349));
  EXPECT_EQ(ran.size(), 1u);
  loop.advance(seconds(0.001));
  EXPECT_EQ(ran, (std::vector<std::string>{"now", "check", "second check"}));
  loop.advance(seconds(1));
  EXPECT_EQ(ran.back(), "autosave");
  EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST_F(Loop, ACancelledCallNeverRuns) {
  auto handle = loop.postAfter(seconds(0.35), note("check"));
  handle.cancel();
  loop.advance(seconds(1));
  EXPECT_TRUE(ran.empty());
  EXPECT_TRUE(handle.isCancelled());
  EXPECT_FALSE(Cancellable().isCancelled());
}

TEST_F(Loop, ACallRunsAtItsOwnTimeWhenTheClockJumpsPastIt) {
  loop.postAfter(seconds(0.35),
                 [&] { ran.push_back(std::to_string(clock.now().time_since_epoch().count())); });
  loop.advance(seconds(5));
  EXPECT_EQ(ran, std::vector<std::string>{std::to_string(seconds(0.35).count())});
  EXPECT_EQ(clock.now().time_since_epoch(), seconds(5));
}

TEST_F(Loop, TimersStartedByATimerCountFromItsTime) {
  loop.postAfter(seconds(0.1), [&] { loop.postAfter(seconds(0.35), note("late")); });
  loop.advance(seconds(0.44));
  EXPECT_TRUE(ran.empty());
  loop.advance(seconds(0.01));
  EXPECT_EQ(ran, std::vector<std::string>{"late"});
}

TEST_F(Loop, EndOfTurnCallsRunAfterTheTurnThatAskedForThem) {
  loop.post([&] {
    loop.atEndOfTurn(note("end of first"));
    ran.push_back("first");
  });
  loop.post(note("second"));
  loop.run();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "end of first", "second"}));
}

TEST_F(Loop, PostsFromAnotherThreadArrive) {
  SerialQueue worker("test.worker");
  worker.async([&] { loop.post(note("from the worker")); });
  ASSERT_TRUE(loop.waitForPost());
  EXPECT_EQ(ran, std::vector<std::string>{"from the worker"});
  EXPECT_TRUE(loop.isMainThread());
}

TEST(SerialQueue, RunsBlocksInOrderAndSyncWaitsForEarlierOnes) {
  SerialQueue queue("test.serial");
  std::vector<int> order;
  for (int i = 0; i < 100; ++i) queue.async([&order, i] { order.push_back(i); });
  queue.sync([&] { order.push_back(100); });
  ASSERT_EQ(order.size(), 101u);
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_THROW(queue.sync([] { throw std::runtime_error("disk full"); }), std::runtime_error);
  EXPECT_EQ(queue.label(), "test.serial");
}

TEST(SerialQueue, FinishesHandedOverBlocksBeforeItGoes) {
  int done = 0;
  {
    SerialQueue queue("test.serial");
    for (int i = 0; i < 10; ++i) queue.async([&] { ++done; });
  }
  EXPECT_EQ(done, 10);
}

TEST(Observable, TellsObserversOnlyOfChangesUnlessPublished) {
  Observable<int> value(1);
  std::vector<int> seen;
  auto subscription = value.observe([&](int v) { seen.push_back(v); });
  EXPECT_FALSE(value.set(1));
  EXPECT_TRUE(value.set(2));
  value.publish(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 2}));
  subscription.cancel();
  value.set(3);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(*value, 3);
}

}  // namespace
}  // namespace tavik
