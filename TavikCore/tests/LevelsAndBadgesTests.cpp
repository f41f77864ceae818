// Levels, ride rewards and badges.
#include <gtest/gtest.h>

#include "TavikCore/Race/Badge.h"
#include "TavikCore/Racing/Levels.h"
#include "TavikCore/Roster/BotProfile.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

TEST(Levels, Curve) {
  struct Case {
    std::int64_t level, xp;
  };
  for (const auto& c : std::vector<Case>{{0, 0},
                                         {1, 0},
                                         {2, 250},
                                         {3, 707},
                                         {4, 1299},
                                         {5, 2000},
                                         {10, 6750},
                                         {11, 7905},
                                         {25, 29393},
                                         {50, 85750},
                                         {99, 242537},
                                         {100, 246259}})
    EXPECT_EQ(Levels::xpNeeded(c.level), c.xp) << c.level;
  struct Lv {
    std::int64_t xp, level;
  };
  for (const auto& c : std::vector<Lv>{
           {-5, 1}, {0, 1}, {249, 1}, {250, 2}, {6750, 10}, {242536, 98}, {242537, 99}, {1'000'000'000, 99}})
    EXPECT_EQ(Levels::level(c.xp), c.level) << c.xp;
  EXPECT_EQ(Levels::fraction(0), 0);
  EXPECT_DOUBLE_EQ(Levels::fraction(125), 0.5);
  EXPECT_DOUBLE_EQ(Levels::fraction(246259), 1);
  EXPECT_GT(Levels::fraction(300000), 1);
  EXPECT_LT(Levels::fraction(-10), 0);
  EXPECT_EQ(Levels::title(0), "Rookie");
  EXPECT_EQ(Levels::title(6), "Puncheur");
  EXPECT_EQ(Levels::title(24), "Legend");
  EXPECT_EQ(Levels::title(25), "Immortal");
  EXPECT_EQ(Levels::title(99), "Immortal");
}

TEST(RideRewards, SumAndStoredForm) {
  EXPECT_EQ(RideRewards{}.xp(), 0);
  RideRewards r{{{"Ride", 120}, {"Win", 300}}, 3, 4, {"first_win"}, {"Stripes"}, true, false};
  EXPECT_EQ(r.xp(), 420);
  EXPECT_EQ(RideRewards::read(JSONValue::parse(r.json().canonicalText())), r);
  JSONObject fields = *r.json().asObject();
  JSONObject missing;
  for (const auto& m : fields.members())
    if (m.key != "courseRecord") missing.set(m.key, m.value);
  EXPECT_THROW(RideRewards::read(JSONValue::object(missing)), MapDecodeError);
}

TEST(Badge, Catalogue) {
  const auto all = Badge::all();
  const auto& roster = BotProfile::roster();
  ASSERT_EQ(all.size(), 24 + roster.size());
  EXPECT_EQ(all.front().id, "first_ride");
  EXPECT_EQ(all[23].id, "level_10");
  EXPECT_EQ(Badge::find("kom")->title, "King of the Mountain");
  EXPECT_FALSE(Badge::find("KOM"));
  EXPECT_FALSE(Badge::find(""));
  const auto rival = Badge::find("beat_" + roster.front().id);
  ASSERT_TRUE(rival);
  EXPECT_EQ(rival->title, "Beat " + roster.front().shortName);
  EXPECT_EQ(rival->blurb, "Finish ahead of " + roster.front().shortName);
  EXPECT_EQ(rival->symbol, "flag.checkered");
}

}  // namespace
}  // namespace tavik
