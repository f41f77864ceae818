#include <gtest/gtest.h>

#include "../MakerHost.h"
#include "../Progress/ProgressTestSupport.h"
#include "TavikApp/WorkoutStore/WorkoutStore.h"
#include "TavikCore/Workouts/WorkoutFile.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

const std::string hills =
    R"({"format": "tavik-workout", "version": 1, "id": "featured-hills", "name": "Hills", )"
    R"("steps": [{"type": "steady", "duration": 600, "power": 70}]})";

std::string problemOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const WorkoutFile::Problem& problem) {
    return problem.message;
  }
  return "(no problem)";
}

struct FeaturedDownload : ::testing::Test {
  test::MakerHost host;
  test::ScratchFolder root;
  FeaturedDownload() {
    auto& server = host.server();
    server.Get("/hills.json", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(hills, "application/json");
      res.set_header("X-Agent", req.get_header_value("User-Agent"));
    });
    server.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(WorkoutStore::featuredLimit, ' '), "application/json");
    });
    server.Get("/over", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(WorkoutStore::featuredLimit + 1, ' '), "application/json");
    });
    server.Get("/gone", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.Get("/downgrade", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://maker.test/hills.json");
    });
    host.start();
  }
  Bytes fetch(const std::string& path) {
    return WorkoutStore::download(host.client(), *WebAddress::parse(test::MakerHost::url(path)),
                                  "maker.test");
  }
  AppStatus::FeaturedWorkout featured(const std::string& id, const std::string& path) {
    return {id, "Hills", "About", *WebAddress::parse(test::MakerHost::url(path))};
  }
};

TEST_F(FeaturedDownload, AnHttpsLinkIsFetchedWithinItsLimit) {
  EXPECT_EQ(asText(fetch("/hills.json")), hills);
  EXPECT_EQ(fetch("/exact").size(), static_cast<std::size_t>(WorkoutStore::featuredLimit));
  EXPECT_EQ(problemOf([&] { fetch("/over"); }), "The download is too big to be a workout.");
  EXPECT_EQ(problemOf([&] { fetch("/gone"); }), "maker.test answered 404; try again later.");
}

TEST_F(FeaturedDownload, OnlyHttpsIsFollowedRedirectsIncluded) {
  EXPECT_EQ(problemOf([&] {
              WorkoutStore::download(host.client(), *WebAddress::parse("http://maker.test/hills.json"),
                                     "maker.test");
            }),
            "The workout's link isn't https.");
  EXPECT_TRUE(WebAddress::parse("HTTPS://maker.test/x")->scheme == "https");  // capitals are accepted
  // The product's client follows redirects on https alone (the loopback test
  // client allows http), so this one reaches the test host only through its
  // routing and refuses the downgrade before connecting anywhere.
  HttpClient web(HttpClient::Reach::web,
                 {TAVIK_TEST_DATA "/ca.pem", {"maker.test:443:127.0.0.1:" + std::to_string(host.port())}});
  EXPECT_EQ(asText(WorkoutStore::download(web, *WebAddress::parse(test::MakerHost::url("/hills.json")),
                                          "maker.test")),
            hills);
  EXPECT_THROW(
      WorkoutStore::download(web, *WebAddress::parse(test::MakerHost::url("/downgrade")), "maker.test"),
      HttpClient::Failure);
}

TEST_F(FeaturedDownload, TheFeaturedWorkoutIsAddedOnlyWhenItIsTheOneFeatured) {
  WorkoutStore store(root / "workouts.json");
  auto fetcher = [&](const WebAddress& url) {
    return WorkoutStore::download(host.client(), url, "maker.test");
  };
  EXPECT_EQ(problemOf([&] { store.add(featured("other-id", "/hills.json"), fetcher); }),
            "The download is the workout \"featured-hills\", not \"other-id\".");
  EXPECT_TRUE(fs::is_empty(store.folder()));
  auto added = store.add(featured("featured-hills", "/hills.json"), fetcher);
  EXPECT_EQ(added.id, "featured-hills");
  EXPECT_EQ(store.has(featured("featured-hills", "/hills.json"))->id, "featured-hills");
  EXPECT_FALSE(store.has(featured("other-id", "/hills.json")));
}

}  // namespace
}  // namespace tavik
