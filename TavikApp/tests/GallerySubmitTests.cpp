#include <gtest/gtest.h>

#include "MakerHost.h"
#include "TavikApp/Gallery/GallerySubmit.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {
namespace {

TEST(GallerySubmit, AppText) {
  EXPECT_EQ(GallerySubmit::appText("1.4", "212"), "1.4 (212)");
  EXPECT_EQ(GallerySubmit::appText(std::nullopt, std::nullopt), "? (?)");
}

TEST(GallerySubmit, PostsTheMapAndReadsTheAnswer) {
  test::MakerHost host;
  httplib::Headers seen;
  std::string received;
  host.server().Post("/hs/serverless/tavik-gallery-submit",
                     [&](const httplib::Request& req, httplib::Response& res) {
                       seen = req.headers;
                       received = req.body;
                       res.set_content(R"({"status": "queued", "ticket": "T-1"})", "application/json");
                     });
  host.server().Post("/busy", [](const httplib::Request&, httplib::Response& res) { res.status = 429; });
  host.start();
  const Bytes file{1, 2, 3};
  const GallerySubmit::Map map{"abc", "Loop", "Ann", 2};
  const auto outcome =
      GallerySubmit::send(file, map, " hi ", "https://maker.test/hs/serverless/tavik-gallery-submit",
                          "1.4 (212)", "maker.test", host.client());
  ASSERT_TRUE(std::holds_alternative<MapSubmission::Receipt>(outcome));
  EXPECT_EQ(std::get<MapSubmission::Receipt>(outcome).ticket, "T-1");
  EXPECT_EQ(seen.find("User-Agent")->second, "Tavik");
  EXPECT_EQ(seen.find("Content-Type")->second, "application/json");
  EXPECT_EQ(seen.count("Accept"), 0u);
  const auto json = JSONValue::parse(received);
  EXPECT_EQ(*json.asObject()->find("app")->asString(), "1.4 (212)");
  EXPECT_EQ(*json.asObject()->find("note")->asString(), "hi");

  const auto busy =
      GallerySubmit::send(file, map, "", "https://maker.test/busy", "?", "maker.test", host.client());
  ASSERT_TRUE(std::holds_alternative<MapSubmission::Failure>(busy));
  EXPECT_TRUE(std::get<MapSubmission::Failure>(busy).tryEmail);
}

TEST(GallerySubmit, UnreachableEndpointIsAFailureOfferingEmail) {
  const HttpClient client(HttpClient::Reach::loopbackOnly);
  const auto outcome = GallerySubmit::send(Bytes{1}, {"a", "b", "c", 1}, "", "https://127.0.0.1:1/x", "?",
                                           "maker.test", client);
  ASSERT_TRUE(std::holds_alternative<MapSubmission::Failure>(outcome));
  EXPECT_TRUE(std::get<MapSubmission::Failure>(outcome).tryEmail);
  EXPECT_EQ(std::get<MapSubmission::Failure>(outcome).message().rfind("Couldn't reach maker.test: ", 0), 0u);
}

}  // namespace
}  // namespace tavik
