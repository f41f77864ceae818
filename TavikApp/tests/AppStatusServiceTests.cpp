#include <gtest/gtest.h>

#include <deque>

#include "TavikApp/Status/AppStatusService.h"
#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Runtime/ManualLoop.h"

namespace tavik {
namespace {

const AppStatus::Hosts hosts{"maker.test", {}, {}};

std::string statusText(const std::string& members) {
  return R"({"format": "tavik-status", "version": 1, )" + members + "}";
}

const std::string requiresUpdate = statusText(
    R"("welcome": {"id": "w1", "title": "Hi", "body": "B"},
       "devices": {"mac": {"download": "https://maker.test/get", "latest": "1.3", "minimum": "1.1"}})");
const std::string offersUpdate = statusText(R"("welcome": {"id": "w1", "title": "Hi", "body": "B"},
                  "devices": {"mac": {"download": "https://maker.test/get", "latest": {"version": "1.3", "build": 57}}})");

class StatusService : public testing::Test {
 protected:
  StatusService()
      : loop(clock),
        file(std::filesystem::temp_directory_path() /
             ("tavik-status-" + std::to_string(::getpid()) + ".json")) {
    std::filesystem::remove(file);
  }
  ~StatusService() override { std::filesystem::remove(file); }

  std::unique_ptr<AppStatusService> make(bool reset = false, bool withSource = true) {
    AppStatusService::Setup setup;
    if (withSource) setup.source = "https://maker.test/status.json";
    setup.current = AppVersion::make("1.0");
    setup.reset = reset;
    auto service =
        std::make_unique<AppStatusService>(loop, setup, defaults, hosts, [this](const std::string& address) {
          std::lock_guard lock(mutex);
          addresses.push_back(address);
          if (replies.empty()) throw std::runtime_error("no connection");
          std::string reply = replies.front();
          replies.pop_front();
          if (reply == "fail") throw std::runtime_error("no connection");
          return Bytes(reply.begin(), reply.end());
        });
    service->onApply = [this](const AppStatus&) { ++applied; };
    return service;
  }

  // Runs a check through its fetch and back to the main queue.
  void settle() {
    loop.run();
    loop.waitForPost();
    loop.run();
  }

  std::string runLogged(const std::function<void()>& run) {
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
  }

  FakeClock clock;
  ManualLoop loop;
  std::filesystem::path file;
  UserDefaults defaults{file};
  std::mutex mutex;
  std::deque<std::string> replies;
  std::vector<std::string> addresses;
  int applied = 0;
};

TEST_F(StatusService, WithoutSourceOnlyLogsNotChecking) {
  auto service = make(false, false);
  const std::string log = runLogged([&] {
    service->start();
    loop.run();
    service->check(true);
  });
  EXPECT_EQ(log,
            "[status] not checking (a test or scripted launch; -tavik-status <file|url|live> turns it on)\n"
            "[status] not checking (a test or scripted launch; -tavik-status <file|url|live> turns it on)\n");
  EXPECT_TRUE(service->prompts().empty());
  EXPECT_EQ(applied, 0);
}

TEST_F(StatusService, FreshStatusRequiresAndSavedCopyOnlyOffers) {
  replies = {requiresUpdate};
  auto first = make();
  runLogged([&] {
    first->start();
    settle();
  });
  ASSERT_TRUE(first->required());
  EXPECT_TRUE(first->prompts().empty());
  EXPECT_EQ(first->source(), AppStatusService::Source::network);
  EXPECT_EQ(defaults.string(AppStatusService::savedKey), requiresUpdate);
  first.reset();

  replies = {"fail", "fail"};
  applied = 0;
  auto second = make();
  const std::string log = runLogged([&] {
    second->start();
    settle();
  });
  EXPECT_NE(log.find("[status] couldn't read https://maker.test/status.json?t="), std::string::npos);
  EXPECT_NE(log.find(": no connection\n[status] using the copy saved last time\n"), std::string::npos);
  EXPECT_EQ(second->source(), AppStatusService::Source::saved);
  EXPECT_FALSE(second->required());
  ASSERT_EQ(second->prompts().size(), 2u);
  EXPECT_EQ(second->prompts()[0].id(), "welcome:w1");
  EXPECT_EQ(second->prompts()[1].id(), "update:1.3");
  EXPECT_EQ(applied, 2);  // the saved copy at start, then the fallback

  const std::string again = runLogged([&] {
    second->check(false);
    settle();
  });
  EXPECT_EQ(again.find("using the copy"), std::string::npos);
}

TEST_F(StatusService, UnreadableFetchKeepsTheSavedCopyAndNoCopyDecidesNothing) {
  replies = {"fail", "{}"};
  auto service = make();
  runLogged([&] {
    service->start();
    settle();
  });
  EXPECT_EQ(service->source(), AppStatusService::Source::none);
  const std::string log = runLogged([&] {
    service->check(false);
    settle();
  });
  EXPECT_NE(log.find(": format is missing, not \"tavik-status\"\n"), std::string::npos);
  EXPECT_FALSE(defaults.string(AppStatusService::savedKey));
  replies = {offersUpdate};
  runLogged([&] {
    service->check(false);
    settle();
  });
  EXPECT_EQ(service->source(), AppStatusService::Source::network);
}

TEST_F(StatusService, OneCheckAtATime) {
  replies = {offersUpdate, offersUpdate};
  auto service = make();
  runLogged([&] {
    service->check(false);
    service->check(false);
    EXPECT_TRUE(service->checking());
    settle();
  });
  EXPECT_EQ(addresses.size(), 1u);
  EXPECT_FALSE(service->checking());
}

TEST_F(StatusService, DismissalsAreRemembered) {
  replies = {offersUpdate, offersUpdate};
  auto service = make();
  runLogged([&] {
    service->start();
    settle();
  });
  ASSERT_EQ(service->prompts().size(), 2u);
  const auto welcome = service->prompts()[0];
  const auto update = service->prompts()[1];
  EXPECT_EQ(update.id(), "update:1.3(57)");
  service->dismiss(update);
  service->dismiss(welcome);
  EXPECT_TRUE(service->prompts().empty());
  EXPECT_EQ(defaults.string(AppStatusService::updateDismissedKey), "1.3(57)");
  service.reset();

  auto next = make();
  runLogged([&] {
    next->start();
    settle();
  });
  EXPECT_TRUE(next->prompts().empty());
  next.reset();

  replies = {offersUpdate};
  auto afterReset = make(true);
  runLogged([&] {
    afterReset->start();
    settle();
  });
  EXPECT_EQ(afterReset->prompts().size(), 2u);
}

TEST_F(StatusService, SeenWelcomesKeepTheLastFifty) {
  auto service = make();
  for (int i = 0; i < 51; ++i)
    service->dismiss({AppStatus::Welcome{
        "w" + std::to_string(i), "t", "b", "Read more", {}, AppStatus::Welcome::Show::once}});
  auto list = defaults.value(AppStatusService::welcomesSeenKey);
  ASSERT_TRUE(list && list->asArray());
  ASSERT_EQ(list->asArray()->size(), 50u);
  EXPECT_EQ(*list->asArray()->front().asString(), "w1");
  service->dismiss(
      {AppStatus::Welcome{"e", "t", "b", "Read more", {}, AppStatus::Welcome::Show::everyLaunch}});
  EXPECT_EQ(defaults.value(AppStatusService::welcomesSeenKey)->asArray()->size(), 50u);
}

TEST_F(StatusService, RefreshWaitsForItsAge) {
  replies = {offersUpdate, offersUpdate, offersUpdate};
  auto service = make();
  service->refresh(std::chrono::seconds(900));
  loop.run();
  EXPECT_TRUE(addresses.empty());
  runLogged([&] {
    service->start();
    settle();
  });
  ASSERT_EQ(addresses.size(), 1u);
  clock.advance(std::chrono::minutes(10));
  service->refresh(std::chrono::seconds(900));
  loop.run();
  EXPECT_EQ(addresses.size(), 1u);
  clock.advance(std::chrono::minutes(10));
  runLogged([&] {
    service->refresh(std::chrono::seconds(900));
    settle();
  });
  EXPECT_EQ(addresses.size(), 2u);
  clock.advance(std::chrono::hours(5));
  service->refreshIfStale();
  loop.run();
  EXPECT_EQ(addresses.size(), 2u);
  clock.advance(std::chrono::hours(2));
  runLogged([&] {
    service->refreshIfStale();
    settle();
  });
  EXPECT_EQ(addresses.size(), 3u);
}

}  // namespace
}  // namespace tavik
