#include "TavikCore/Setup/RideSetup.h"

#include <gtest/gtest.h>

#include <vector>

#include "TavikCore/Roster/BotProfile.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

RideSetup read(std::string_view text) {
  return RideSetup::fromJSON(JSONValue::parse(text));
}

TEST(RideSetup, DefaultsAndEmptyObject) {
  RideSetup fresh;
  EXPECT_EQ(fresh.request.type, CourseType::hilly);
  EXPECT_EQ(fresh.request.intervalStyle, IntervalStyle::threshold);
  EXPECT_EQ(fresh.request.durationMin, 45);
  EXPECT_EQ(fresh.request.seed, 7u);
  EXPECT_EQ(fresh.request.mapID, "auto");
  ASSERT_TRUE(fresh.request.solo);
  EXPECT_EQ(*fresh.request.solo, SoloPlan());
  EXPECT_EQ(fresh.opponentIDs.size(), BotProfile::roster().size());
  EXPECT_EQ(fresh.opponentIDs.front(), "mara");
  EXPECT_EQ(fresh.difficulty, Difficulty::matched);
  EXPECT_EQ(read("{}"), fresh);
}

TEST(RideSetup, RequestWithoutSoloPlanGetsTheDefaultPlan) {
  RideSetup s = read(R"({"request": {"type": "crit", "seed": 99}})");
  EXPECT_EQ(s.request.type, CourseType::crit);
  EXPECT_EQ(s.request.seed, 99u);
  ASSERT_TRUE(s.request.solo);
  EXPECT_EQ(*s.request.solo, SoloPlan());
}

TEST(RideSetup, OpponentLists) {
  struct Case {
    const char* json;
    std::vector<std::string> expected;
  };
  for (const auto& c : std::vector<Case>{
           {R"({"opponentIDs": ["mara", "sven", "rocco", "camille"]})", RideSetup::everyone()},
           {R"({"opponentIDs": ["sven", "mara", "rocco", "camille"]})", {"sven", "mara", "rocco", "camille"}},
           {R"({"opponentIDs": ["mara", "sven"]})", {"mara", "sven"}},
           {R"({"opponentIDs": []})", {}},
           {R"({"opponentIDs": null})", RideSetup::everyone()}}) {
    EXPECT_EQ(read(c.json).opponentIDs, c.expected) << c.json;
  }
}

TEST(RideSetup, BadMembers) {
  EXPECT_THROW(read(R"({"difficulty": "insane"})"), MapDecodeError);
  EXPECT_THROW(read(R"({"difficulty": 2})"), MapDecodeError);
  EXPECT_THROW(read(R"({"opponentIDs": ["mara", 3]})"), MapDecodeError);
  EXPECT_THROW(read(R"({"opponentIDs": "mara"})"), MapDecodeError);
  EXPECT_THROW(read(R"({"request": {"type": "downhill"}})"), MapDecodeError);
  EXPECT_THROW(read("[]"), MapDecodeError);
  EXPECT_EQ(read(R"({"scenery": 5})").scenery, SceneryChoice());
  EXPECT_EQ(read(R"({"scenery": {"world": "mars"}})").scenery, SceneryChoice());
  EXPECT_EQ(read(R"({"difficulty": "brutal"})").difficulty, Difficulty::brutal);
}

TEST(RideSetup, WritesAndReadsBack) {
  RideSetup s;
  s.request.type = CourseType::mountain;
  s.request.solo->mode = SoloMode::race;
  s.opponentIDs = {"hal", "ines"};
  s.difficulty = Difficulty::spicy;
  s.scenery = {WorldChoice::tour, TimeChoice::night, WeatherChoice::rain};
  EXPECT_EQ(RideSetup::fromJSON(s.toJSON()), s);
}

TEST(Difficulty, TextsAndScales) {
  EXPECT_EQ(scale(Difficulty::chill), 0.92);
  EXPECT_EQ(scale(Difficulty::matched), 0.98);
  EXPECT_EQ(scale(Difficulty::spicy), 1.03);
  EXPECT_EQ(scale(Difficulty::brutal), 1.08);
  EXPECT_EQ(title(Difficulty::chill), "Chill");
  EXPECT_EQ(blurb(Difficulty::brutal), "No mercy, and they don't wait for you");
  EXPECT_EQ(fromRawValue<Difficulty>("spicy"), Difficulty::spicy);
  EXPECT_FALSE(fromRawValue<Difficulty>("Spicy"));
}

}  // namespace
}  // namespace tavik
