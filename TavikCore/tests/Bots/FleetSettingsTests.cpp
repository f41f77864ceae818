// The fleet's styles, women, maps, strengths, ages, previews and stored form.
#include <gtest/gtest.h>

#include "TavikCore/Bots/FleetSettings.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/EventCalendar.h"

namespace tavik {
namespace {

using S = BotStyle;

TEST(FleetSettings, DefaultStylesFollowTheMix) {
  const std::vector<BotStyle> expected{
      S::climber, S::sprinter, S::rouleur,  S::puncheur, S::allRounder, S::timeTrialist,
      S::pace,    S::climber,  S::sprinter, S::rouleur,  S::puncheur,   S::allRounder,
      S::climber, S::sprinter, S::rouleur,  S::puncheur, S::allRounder, S::timeTrialist,
      S::pace,    S::climber,  S::sprinter, S::rouleur,  S::puncheur,   S::allRounder};
  EXPECT_EQ(FleetSettings().styles(), expected);

  FleetSettings none;
  none.mix = {{"walker", 3}, {"climber", -1}, {"pace", 0}};
  none.count = FleetSettings::maxBots() + 5;
  EXPECT_EQ(none.styles(), std::vector<BotStyle>(static_cast<std::size_t>(none.count), S::allRounder));
  EXPECT_EQ(static_cast<std::int64_t>(none.women().size()), FleetSettings::maxBots());
  none.count = -3;
  EXPECT_TRUE(none.styles().empty());
  EXPECT_TRUE(none.women().empty());
}

TEST(FleetSettings, BandsAndMaps) {
  const FleetSettings d;
  const std::vector<FleetSettings::Band> bands{{RiderCategory::d, 2.0, 2.44},
                                               {RiderCategory::c, 2.5, 3.14},
                                               {RiderCategory::b, 3.2, 3.94},
                                               {RiderCategory::a, 4.0, 4.2}};
  EXPECT_EQ(d.categoryBands(), bands);
  EXPECT_EQ(d.botsPerMap(), 12);
  if (EventCalendar::zaza().size() >= 2) EXPECT_EQ(d.mapIDs().size(), 2u);

  FleetSettings gap;
  gap.wkgLow = 2.49;
  gap.wkgHigh = 2.45;
  gap.evenCategories = true;
  EXPECT_TRUE(gap.categoryBands().empty());
  EXPECT_EQ(gap.botsPerMap(), 3);
  EXPECT_DOUBLE_EQ(gap.wkg(0.5, S::climber, 3), 2.47);

  FleetSettings odd;
  odd.zaza = {"no-such-map"};
  const auto calendar = EventCalendar::zaza();
  const auto ids = odd.mapIDs();
  ASSERT_FALSE(ids.empty());
  EXPECT_EQ(ids.front(), calendar.front());
}

TEST(FleetSettings, WomenAreSpreadOverCells) {
  FleetSettings one;  // one map and no category spread: a single cell
  one.zaza = {EventCalendar::zaza().front()};
  ASSERT_EQ(one.mapIDs().size(), 1u);
  const auto women = one.women();
  std::vector<int> who;
  for (int i = 0; i < 24; ++i)
    if (women[static_cast<std::size_t>(i)]) who.push_back(i);
  EXPECT_EQ(who, (std::vector<int>{1, 4, 7, 11, 14, 17, 21}));
  FleetSettings all;
  auto count = [&] {
    const auto w = all.women();
    return std::count(w.begin(), w.end(), true);
  };
  all.womenShare = 1.7;
  EXPECT_EQ(count(), 24);
  all.womenShare = 0;
  EXPECT_EQ(count(), 0);
}

TEST(FleetSettings, StrengthAgesAndLimits) {
  FleetSettings f;
  EXPECT_DOUBLE_EQ(f.wkg(0.5, S::pace, 0), 3.1);
  EXPECT_DOUBLE_EQ(f.wkg(0.5, S::climber, 0), 3.1);
  EXPECT_DOUBLE_EQ(f.wkg(0.123, S::climber, 0), 2.27);
  EXPECT_DOUBLE_EQ(f.wkg(0.123, S::pace, 0), 2.3);
  f.evenCategories = true;
  EXPECT_DOUBLE_EQ(f.wkg(0, S::climber, -1), 4.0);  // a negative slot wraps to the last band
  EXPECT_EQ(f.age(1.0), 75);
  EXPECT_EQ(f.age(0), 20);
  f.ageLow = 60;
  f.ageHigh = 30;
  EXPECT_EQ(f.age(0), 30);
  EXPECT_EQ(f.age(1), 60);
  const double seed = FleetSettings::ageSeed(Bytes(32, 7));
  EXPECT_GE(seed, 0);
  EXPECT_LT(seed, 1);
  EXPECT_EQ(f.fillLimit(), 48);
  f.fillMax = 0;
  EXPECT_EQ(f.fillLimit(), 1);
  f.fillMax = 500;
  EXPECT_EQ(f.fillLimit(), 96);
  EXPECT_TRUE(f.fills());
}

TEST(FleetSettings, PreviewsCountTheWholeFleet) {
  FleetSettings f;
  std::int64_t inCategories = 0;
  for (const auto& [category, n] : f.categoryPreview()) inCategories += n;
  EXPECT_EQ(inCategories, 24);
  std::int64_t inBands = 0;
  for (const auto& [band, n] : f.agePreview()) inBands += n;
  EXPECT_EQ(inBands, 24);
  EXPECT_TRUE(f.categoryPreview("no-such-map").empty());
  f.evenCategories = true;
  const auto spread = f.categoryPreview();
  EXPECT_EQ(spread.size(), 4u);
}

TEST(FleetSettings, StoredForm) {
  FleetSettings f;
  f.womenShare = 0.4;
  f.fillMax = 12;
  const auto back = FleetSettings::read(JSONValue::parse(f.json().canonicalText()));
  EXPECT_EQ(back, f);
  const std::string text = f.json().canonicalText();
  EXPECT_EQ(text.find("ageLow"), std::string::npos);
  auto without = [&](const char* key) {
    JSONObject o = *f.json().asObject();
    JSONObject out;
    for (const auto& m : o.members())
      if (m.key != key) out.set(m.key, m.value);
    return JSONValue::object(std::move(out));
  };
  EXPECT_THROW(FleetSettings::read(without("useLAN")), MapDecodeError);
  EXPECT_EQ(FleetSettings::read(without("fillMax")).fillMax, std::nullopt);
  JSONObject nulls = *f.json().asObject();
  nulls.set("womenShare", JSONValue::null());
  nulls.set("count", JSONValue::string("24"));
  EXPECT_THROW(FleetSettings::read(JSONValue::object(nulls)), MapDecodeError);
}

}  // namespace
}  // namespace tavik
