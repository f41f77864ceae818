// The runtime layer's Qt backend: order of posted work, cancelled delays,
// the end of a turn, and posts from other threads.
#include <thread>

#include "UITestSupport.h"

namespace tavik {
namespace {

TEST(QtMainQueue, RunsPostsInOrderAndDropsCancelledDelays) {
  QtMainQueue queue;
  std::vector<std::string> ran;
  queue.post([&] { ran.push_back("a"); });
  auto cancelled = queue.postAfter(seconds(0), [&] { ran.push_back("cancelled"); });
  queue.postAfter(seconds(0), [&] { ran.push_back("delayed"); });
  queue.post([&] { ran.push_back("b"); });
  cancelled.cancel();
  ASSERT_TRUE(waitFor([&] { return ran.size() == 3; }));
  QCoreApplication::processEvents();
  std::erase(ran, "delayed");
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
}

TEST(QtMainQueue, EndOfTurnWorkRunsAfterTheTurnAndPostsFromOtherThreadsArrive) {
  QtMainQueue queue;
  EXPECT_TRUE(queue.isMainThread());
  std::vector<std::string> ran;
  queue.post([&] {
    queue.atEndOfTurn([&] { ran.push_back("end"); });
    queue.atEndOfTurn([&] { ran.push_back("end 2"); });
    ran.push_back("turn");
  });
  std::thread other([&] {
    EXPECT_FALSE(queue.isMainThread());
    queue.post([&] { ran.push_back("from thread"); });
  });
  other.join();
  ASSERT_TRUE(waitFor([&] { return ran.size() == 4; }));
  EXPECT_EQ(ran.front(), "turn");
  auto end = std::find(ran.begin(), ran.end(), "end");
  ASSERT_NE(end, ran.end());
  EXPECT_EQ(*(end + 1), "end 2");
}

}  // namespace
}  // namespace tavik
