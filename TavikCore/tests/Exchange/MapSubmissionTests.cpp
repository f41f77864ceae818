#include <gtest/gtest.h>

#include "TavikCore/Exchange/MapSubmission.h"
#include "TavikCore/Settings/Format.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {
namespace {

MapReport reportWith(std::vector<double> laps, bool errors) {
  MapReport report;
  for (double lap : laps) {
    MapRouteSummary route;
    route.lapLength = lap;
    report.routes.push_back(route);
  }
  if (errors) report.issues.push_back(MapIssue::error("routes[0]", "broken"));
  return report;
}

const std::string checkText = "It doesn't check out: fix what `tavik map check` lists first.";

TEST(MapSubmission, ProblemsInOrder) {
  EXPECT_TRUE(MapSubmission::problems(reportWith({5000}, false), 4'000'000).empty());
  auto big = MapSubmission::problems(reportWith({5000}, false), 4'000'001);
  ASSERT_EQ(big.size(), 1u);
  EXPECT_EQ(big[0],
            "At " + Format::bytes(4'000'001) +
                " it's too big to send from the app (the most is 4 MB). Email it instead, or open a pull "
                "request.");
  auto shortAndBroken = MapSubmission::problems(reportWith({3000, 2000}, true), 10);
  ASSERT_EQ(shortAndBroken.size(), 2u);
  EXPECT_EQ(shortAndBroken[0], checkText);
  EXPECT_EQ(
      shortAndBroken[1],
      "The gallery lists maps with at least one route of 5 km or more; this map's longest is 3.0 km. Short "
      "circuits are fine as extra routes.");
  EXPECT_EQ(MapSubmission::problems(reportWith({4999.5}, false), 10).size(), 0u);
}

TEST(MapSubmission, CleansTheNote) {
  EXPECT_EQ(MapSubmission::cleanNote("  Hello\r\nworld\t "), "Hello\nworld");
  EXPECT_EQ(MapSubmission::cleanNote(" \n \n"), "");
  std::string long_;
  for (int i = 0; i < 600; ++i) long_ += "e\u0301";
  auto cut = MapSubmission::cleanNote(long_);
  std::string expected;
  for (int i = 0; i < 500; ++i) expected += "e\u0301";
  EXPECT_EQ(cut, expected);
}

TEST(MapSubmission, WritesACanonicalBody) {
  auto body = MapSubmission::body(asBytes("abc"), "id1", "Hill Loop", "Ann", 3, " note\r ", "studio 1.0");
  EXPECT_EQ(std::string(asText(body)),
            R"({"app":"studio 1.0","author":"Ann","bytes":3,"file":"YWJj","id":"id1","name":"Hill Loop",)"
            R"("note":"note","version":3})");
}

TEST(MapSubmission, ReadsReplies) {
  using Receipt = MapSubmission::Receipt;
  using Failure = MapSubmission::Failure;
  auto read = [](long status, std::string_view body) { return MapSubmission::read(status, asBytes(body)); };
  const std::string notAnswering200 =
      "The gallery's queue isn't answering just now (200). Try again later, or email the map.";
  EXPECT_EQ(std::get<Receipt>(read(200, R"({"status":"queued","ticket":"T-1"})")), (Receipt{"T-1", false}));
  EXPECT_EQ(std::get<Receipt>(read(200, R"({"status":"already","ticket":"T-1"})")), (Receipt{"T-1", true}));
  EXPECT_EQ(std::get<Failure>(read(200, R"({"status":"Queued","ticket":"T-1"})")),
            Failure(notAnswering200, true));
  EXPECT_EQ(std::get<Failure>(read(200, R"({"status":"queued"})")), Failure(notAnswering200, true));
  EXPECT_EQ(std::get<Failure>(read(200, R"({"status":"queued","ticket":7})")),
            Failure(notAnswering200, true));

  const std::string refusal = R"({"message":"Nope."})";
  EXPECT_EQ(std::get<Failure>(read(403, refusal)), Failure("Nope.", false));
  EXPECT_EQ(std::get<Failure>(read(413, refusal)), Failure("Nope.", true));
  EXPECT_EQ(std::get<Failure>(read(429, refusal)), Failure("Nope.", true));
  EXPECT_EQ(std::get<Failure>(read(500, refusal)),
            Failure("The gallery's queue isn't answering just now (500). Try again later, or email the map.",
                    true));
  EXPECT_EQ(std::get<Failure>(read(404, "not json")),
            Failure("The gallery's queue turned it down (404).", false));
  EXPECT_EQ(std::get<Failure>(read(413, "")), Failure("The map is too big to send this way.", true));
  EXPECT_EQ(std::get<Failure>(read(429, R"({"a":{"b":{"c":{"d":{"message":"deep"}}}},"message":"x"})")),
            Failure("Too many maps have been sent from here today. Try again tomorrow, or email it.", true));
  EXPECT_EQ(std::get<Failure>(read(0, "")).message(),
            "The gallery's queue isn't answering just now (0). Try again later, or email the map.");

  auto longMessage = std::get<Failure>(read(403, R"({"message":")" + std::string(400, 'm') + R"("})"));
  EXPECT_EQ(longMessage.message(), std::string(300, 'm'));
}

TEST(MapSubmission, OnlyAnHttpsAddressMayReplaceTheEndpoint) {
  EXPECT_EQ(MapSubmission::defaultHelper("tavik.example"),
            "https://tavik.example/hs/serverless/tavik-gallery-submit");
  EXPECT_TRUE(MapSubmission::acceptableHelper("https://other.example/submit"));
  EXPECT_FALSE(MapSubmission::acceptableHelper("http://other.example/submit"));
  EXPECT_FALSE(MapSubmission::acceptableHelper("javascript:alert(1)"));
}

}  // namespace
}  // namespace tavik
