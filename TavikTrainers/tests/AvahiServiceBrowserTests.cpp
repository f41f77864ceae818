// The Avahi browse can't find services here (no daemon on this machine's bus);
// what can be checked is that it starts, reports through the main-thread hop,
// and stays silent once cancelled.
#include <gtest/gtest.h>

#include <mutex>

#include "TavikTrainers/Avahi/AvahiServiceBrowser.h"

namespace tavik {
namespace {

struct Posted {
  void operator()(std::function<void()> task) {
    std::lock_guard lock(mutex);
    tasks.push_back(std::move(task));
  }
  void run() {
    std::vector<std::function<void()>> now;
    {
      std::lock_guard lock(mutex);
      now.swap(tasks);
    }
    for (auto& task : now) task();
  }
  std::mutex mutex;
  std::vector<std::function<void()>> tasks;
};

TEST(AvahiServiceBrowser, ReportsOnTheMainThreadAndNothingAfterCancel) {
  auto posted = std::make_shared<Posted>();
  int states = 0, results = 0;
  ServiceBrowser::Handlers handlers;
  handlers.onState = [&](ServiceBrowser::State, std::optional<int>) { ++states; };
  handlers.onResults = [&](const std::vector<BrowseResult>&) { ++results; };
  auto browser = AvahiServiceBrowser::factory([posted](std::function<void()> task) {
    (*posted)(std::move(task));
  })("_wahoo-fitness-tnp._tcp", handlers);
  browser->start();
  EXPECT_EQ(states, 0);  // nothing runs until the main loop runs it
  browser->cancel();
  posted->run();
  EXPECT_EQ(states, 0);
  EXPECT_EQ(results, 0);
  browser.reset();
  posted->run();
}

}  // namespace
}  // namespace tavik
