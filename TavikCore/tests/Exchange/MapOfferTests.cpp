#include <gtest/gtest.h>

#include "TavikCore/Exchange/MapOffer.h"

namespace tavik {
namespace {

using Raw = MapOffer::Raw;
using Raws = std::vector<std::optional<Raw>>;

const std::string id64 = std::string(63, 'a') + "1";

Raw raw(std::optional<std::string> id, std::optional<std::string> url = "https://maps.example/a.tavikmap",
        std::optional<std::map<std::string, std::int64_t>> indexes = std::nullopt) {
  return {std::move(id), std::move(url), std::move(indexes)};
}

std::string idOf(char c) {
  return std::string(64, c);
}

TEST(MapOffer, AcceptsIdsInAnyCaseAndBlanksAround) {
  auto reading = MapOffer::read({raw(" \t" + std::string(63, 'A') + "1\u3000")});
  ASSERT_EQ(reading.offers.size(), 1u);
  EXPECT_TRUE(reading.problems.empty());
  EXPECT_EQ(reading.offers[0].id, id64);
  EXPECT_EQ(reading.offers[0].url.host, "maps.example");
  EXPECT_TRUE(reading.offers[0].indexes.empty());
  EXPECT_TRUE(MapOffer::read({}).offers.empty());
}

TEST(MapOffer, RefusesEachBadElementWithOneProblem) {
  const std::string idProblem = ": id must be the map's ID, 64 hex digits (`tavik map hash`); left out";
  const std::string urlProblem = ": url must be an https link to the .tavikmap file; left out";
  struct Case {
    std::optional<Raw> element;
    std::string problem;
  };
  std::vector<Case> cases{
      {std::nullopt, ": unreadable; left out"},
      {raw(id64 + "\n"), idProblem},
      {raw(std::string(63, 'a'), "not even a link"), idProblem},
      {raw(std::string(65, 'a')), idProblem},
      {raw(std::string(63, 'a') + "g"), idProblem},
      {raw(std::nullopt), idProblem},
      {raw(id64, "http://maps.example/a.tavikmap"), urlProblem},
      {raw(id64, "https:///a.tavikmap"), urlProblem},
      {raw(id64, std::nullopt), urlProblem},
  };
  for (const auto& c : cases) {
    auto reading = MapOffer::read({c.element});
    EXPECT_TRUE(reading.offers.empty());
    EXPECT_EQ(reading.problems, std::vector<std::string>{"zaza[0]" + c.problem});
  }
  auto shouted = MapOffer::read({raw(id64, "HTTPS://Maps.Example/x.zip")});
  ASSERT_EQ(shouted.offers.size(), 1u);
}

TEST(MapOffer, SameMapTwiceAndIndexClaims) {
  auto reading = MapOffer::read({
      raw(idOf('a'), "https://x.example/1",
          std::map<std::string, std::int64_t>{{"b", 200}, {"a", 200}, {"c", 127}}),
      raw(idOf('A'), "https://x.example/2", std::map<std::string, std::int64_t>{{"d", 201}}),
      raw(idOf('b'), "https://x.example/3",
          std::map<std::string, std::int64_t>{{"0", 200}, {"e", 201}, {"f", 256}, {"g", 128}, {"h", 255}}),
  });
  ASSERT_EQ(reading.offers.size(), 2u);
  EXPECT_EQ(reading.offers[0].indexes, (std::map<std::string, std::int64_t>{{"a", 200}}));
  EXPECT_EQ(reading.offers[1].indexes,
            (std::map<std::string, std::int64_t>{{"e", 201}, {"g", 128}, {"h", 255}}));
  EXPECT_EQ(reading.problems, (std::vector<std::string>{
                                  "zaza[0].indexes.b: 200 is already a's; that route is solo only",
                                  "zaza[0].indexes.c: 127 isn't 128 to 255; that route is solo only",
                                  "zaza[1]: the same map is offered twice; left out",
                                  "zaza[2].indexes.0: 200 is already a's; that route is solo only",
                                  "zaza[2].indexes.f: 256 isn't 128 to 255; that route is solo only",
                              }));
}

TEST(MapOffer, ReadsTheFirstTwentyOnly) {
  Raws raws;
  for (int i = 0; i < 25; ++i) raws.push_back(raw(std::string(63, 'a') + "0123456789abcdef"[i % 16]));
  raws[3] = std::nullopt;
  auto reading = MapOffer::read(raws);
  EXPECT_EQ(reading.offers.size(), 16u);  // 16 distinct ids among the first 20, one unreadable
  EXPECT_EQ(reading.problems.size(), 1u + 3u + 1u);
  EXPECT_EQ(reading.problems.back(), "zaza: only the first 20 are read");
}

}  // namespace
}  // namespace tavik
