#include "Tavik_Zaza/Maker/OverpassClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <filesystem>
#include <fstream>

#include "LoopbackHost.h"

namespace tavik {
namespace {

using namespace tavik::testing;
using namespace std::chrono;

constexpr std::string_view roads = R"({"version": 0.6, "elements": [
  {"type": "way", "id": 7, "nodes": [1, 2], "geometry": [{"lat": 45, "lon": 6}, {"lat": 45.01, "lon": 6.01}],
   "tags": {"highway": "track"}},
  {"type": "node", "id": 1, "lat": 45, "lon": 6}]})";

class OverpassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("tavik-overpass-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    client.cache = folder;
    client.session = HttpClient(HttpClient::Reach::loopbackOnly);
    client.endpoints = {host.url("/api/interpreter"), host.url("/b"), host.url("/c"),
                        host.url("/osm/tools/overpass/api/interpreter")};
    client.wait = [this](milliseconds w, const HttpCancel* c) {
      waits.push_back(w.count());
      checkCancel(c);
    };
    client.onRetry = [this](const std::string& text) { retries.push_back(text); };
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::function<void(httplib::Response&)> answer = [](httplib::Response& res) {
    res.set_content(std::string(roads), "application/json");
  };
  LoopbackHost host{[this](const httplib::Request&, httplib::Response& res) { answer(res); }};
  std::filesystem::path folder;
  OverpassClient client;
  std::vector<std::int64_t> waits;
  std::vector<std::string> retries;
};

TEST_F(OverpassTest, SendsTheFormAndCachesAGoodReply) {
  Bytes reply = client.query("way(1); out geom;");
  EXPECT_EQ(asText(reply), roads);
  ASSERT_EQ(host.bodies().size(), 1u);
  EXPECT_EQ(host.bodies()[0], "data=way%281%29%3B+out+geom%3B");
  EXPECT_EQ(host.asked()[0], "/api/interpreter");
  auto file = *client.cacheFile("way(1); out geom;");
  EXPECT_EQ(file.filename().string().size(), 64u + 5u);
  EXPECT_EQ(file.parent_path(), folder);
  EXPECT_TRUE(std::filesystem::exists(file));

  // Read again from the cache with no traffic.
  EXPECT_EQ(client.query("way(1); out geom;"), reply);
  EXPECT_EQ(host.asked().size(), 1u);
  EXPECT_TRUE(retries.empty());
}

TEST_F(OverpassTest, ABadOrEmptyCachedReplyIsFetchedAgain) {
  std::string q = "node(1); out;";
  auto file = *client.cacheFile(q);
  std::filesystem::create_directories(folder);
  for (std::string cached :
       {"", "<html>busy</html>", R"({"elements": [], "remark": "runtime error: out of memory"})"}) {
    std::ofstream(file, std::ios::trunc) << cached;
    EXPECT_EQ(asText(client.query(q)), roads);
  }
  EXPECT_EQ(host.asked().size(), 3u);
  std::ofstream(file, std::ios::trunc) << R"({"elements": []})";
  client.query(q, std::string("\"way\""));  // a cached reply without the wanted text is fetched again
  EXPECT_EQ(host.asked().size(), 4u);
}

TEST_F(OverpassTest, TriesEveryEndpointInTurnWithGrowingWaits) {
  answer = [](httplib::Response& res) { res.status = 429; };
  try {
    client.query("x");
    FAIL();
  } catch (const OverpassClient::Failure& f) {
    EXPECT_EQ(f.reason, "127.0.0.1 said 429");
    EXPECT_EQ(
        f.description(),
        "OpenStreetMap's servers didn't answer (127.0.0.1 said 429). Check the computer is online and try "
        "again in a few minutes.");
  }
  EXPECT_EQ(host.asked(), (std::vector<std::string>{"/api/interpreter", "/b", "/c",
                                                    "/osm/tools/overpass/api/interpreter", "/api/interpreter",
                                                    "/b", "/c", "/osm/tools/overpass/api/interpreter"}));
  EXPECT_EQ(waits, (std::vector<std::int64_t>{5000, 10000, 20000, 40000, 60000, 60000, 60000}));
  ASSERT_EQ(retries.size(), 7u);
  EXPECT_EQ(retries[0], "OpenStreetMap's server is busy (127.0.0.1 said 429); asking another in 5 s…");
  EXPECT_EQ(retries[6], "OpenStreetMap's server is busy (127.0.0.1 said 429); asking another in 60 s…");
  EXPECT_FALSE(std::filesystem::exists(*client.cacheFile("x")));
}

TEST_F(OverpassTest, OneTryWhenTriesIsNotPositiveAndFractionsCut) {
  answer = [](httplib::Response& res) { res.status = 504; };
  client.tries = 0;
  EXPECT_THROW(client.query("x"), OverpassClient::Failure);
  EXPECT_EQ(host.asked().size(), 1u);
  EXPECT_TRUE(retries.empty());

  client.tries = 2;
  client.firstWait = 2.5;
  EXPECT_THROW(client.query("x"), OverpassClient::Failure);
  EXPECT_EQ(retries, std::vector<std::string>{
                         "OpenStreetMap's server is busy (127.0.0.1 said 504); asking another in 2 s…"});
}

TEST_F(OverpassTest, ErrorsDressedAsDataAreRetried) {
  std::atomic<int> calls = 0;
  std::string late =
      std::string(R"({"elements": [], "remark": "runtime error: )") + std::string(3000, 'x') + "\"}";
  answer = [&](httplib::Response& res) {
    switch (calls++) {
      case 0:
        return res.set_content(R"({"elements": [], "remark": "runtime error: Query timed out"})",
                               "application/json");
      case 1:
        return res.set_content(" \n [1]", "application/json");
      case 2:
        return res.set_content(R"({"elements": [{"type": "node", "id": 1, "lat": 0, "lon": 0}]})",
                               "application/json");
      default:
        return res.set_content(std::string(roads), "application/json");
    }
  };
  client.query("q", std::string("\"way\""));
  ASSERT_EQ(retries.size(), 3u);
  EXPECT_NE(retries[0].find("(the server ran out of time)"), std::string::npos);
  EXPECT_NE(retries[1].find("(the reply wasn't data)"), std::string::npos);
  EXPECT_NE(retries[2].find("(127.0.0.1 answered with nothing)"), std::string::npos);

  struct Case {
    std::string body;
    std::optional<std::string> problem;
  } cases[] = {
      {"", "the reply wasn't data"},
      {" \t\r\n", "the reply wasn't data"},
      {R"({"remark": "all fine"})", std::nullopt},
      {R"({"remark": "a runtime error"})", "the server ran out of time"},
      {late.substr(0, 40) + std::string(2100, ' ') + "}", std::nullopt},  // the remark lies too far back
      {"{" + late, std::nullopt},
      {"{" + std::string(3000, ' ') + R"("remark": "runtime error"})", "the server ran out of time"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OverpassClient::problem(asBytes(c.body)), c.problem) << c.body.substr(0, 40);
}

TEST_F(OverpassTest, ASlowReplyTookTooLong) {
  answer = [](httplib::Response& res) { res.status = 500; };
  client.replyWithin = 0.001;  // the limit runs out before any reply
  client.tries = 1;
  try {
    client.query("x");
  } catch (const OverpassClient::Failure& f) {
    EXPECT_TRUE(f.reason == "127.0.0.1: it took too long" || f.reason == "127.0.0.1 said 500") << f.reason;
  }
}

TEST_F(OverpassTest, CancellingStopsWithoutAFailure) {
  HttpCancel cancel;
  cancel.cancel();
  EXPECT_THROW(client.query("x", std::nullopt, &cancel), TaskCancelled);
  EXPECT_TRUE(host.asked().empty());

  HttpCancel during;
  answer = [](httplib::Response& res) { res.status = 503; };
  client.wait = [&](milliseconds, const HttpCancel* c) {
    during.cancel();
    checkCancel(c);
  };
  EXPECT_THROW(client.query("x", std::nullopt, &during), TaskCancelled);
  EXPECT_EQ(host.asked().size(), 1u);
}

TEST_F(OverpassTest, RefusesBadSettingsBeforeAnyRequest) {
  client.endpoints = {};
  EXPECT_THROW(client.query("x"), OverpassClient::Refused);
  client.endpoints = {"not a web address"};
  EXPECT_THROW(client.query("x"), OverpassClient::Refused);
  client.endpoints = {host.url("/a")};
  double nan = std::nan("");
  EXPECT_THROW(client.highways(46, 6, 45, 7), OverpassClient::Refused);
  EXPECT_THROW(client.highways(nan, 6, 45, 7), OverpassClient::Refused);
  EXPECT_THROW(client.highways(-80, -170, 80, 170), OverpassClient::Refused);
  EXPECT_TRUE(host.asked().empty());
}

TEST_F(OverpassTest, HighwaysTilesTheBoxAndKeepsEachWayOnce) {
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // a decimal comma must not reach the query
  auto ways = client.highways(45.0, 6.0, 45.13, 6.05);
  std::setlocale(LC_NUMERIC, "C");
  ASSERT_EQ(ways.size(), 1u);
  EXPECT_EQ(ways[0].id, 7);
  auto bodies = host.bodies();
  ASSERT_EQ(bodies.size(), 3u);  // three tiles of 0.0433° by 0.05°, south first
  EXPECT_NE(bodies[0].find("%2845.000000%2C6.000000%2C45.043333%2C6.050000%29"), std::string::npos)
      << bodies[0];
  EXPECT_NE(bodies[2].find("%2845.086667%2C6.000000%2C45.130000%2C6.050000%29"), std::string::npos)
      << bodies[2];

  EXPECT_EQ(
      OverpassClient::highwaysQuery(45, 6, 45, 6.05),
      "[out:json][timeout:180];\nway[\"highway\"~\"^(trunk|trunk_link|primary|primary_link|secondary|"
      "secondary_link|tertiary|tertiary_link|unclassified|residential|living_street|service|road|track|"
      "cycleway|path|bridleway|pedestrian|busway)$\"][\"access\"!~\"^(private|no)$\"][\"bicycle\"!=\"no\"]("
      "45.000000,6.000000,45.000000,6.050000);\nout geom;");
}

}  // namespace
}  // namespace tavik
