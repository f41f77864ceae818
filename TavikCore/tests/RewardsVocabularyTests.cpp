// Power-ups, interval scores and the daily challenge.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "TavikCore/Race/DailyChallenge.h"
#include "TavikCore/Racing/IntervalScore.h"
#include "TavikCore/Racing/PowerUp.h"
#include "TavikCore/Roster/BotProfile.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

TEST(PowerUp, Table) {
  EXPECT_EQ(allCases<PowerUp>(),
            (std::array<PowerUp, 4>{PowerUp::feather, PowerUp::aero, PowerUp::slipstream, PowerUp::nitro}));
  EXPECT_EQ(fromRawValue<PowerUp>("nitro"), PowerUp::nitro);
  EXPECT_FALSE(fromRawValue<PowerUp>("Nitro"));
  EXPECT_FALSE(fromRawValue<PowerUp>(""));
  EXPECT_EQ(PowerUps::duration(PowerUp::nitro), 15);
  for (PowerUp p : {PowerUp::feather, PowerUp::aero, PowerUp::slipstream})
    EXPECT_EQ(PowerUps::duration(p), 30);
  EXPECT_EQ(PowerUps::title(PowerUp::aero), "Aero Tuck");
  EXPECT_EQ(PowerUps::blurb(PowerUp::slipstream), "Double draft for 30 s");
  EXPECT_EQ(PowerUps::symbol(PowerUp::feather), "leaf.fill");
  EXPECT_EQ(PowerUps::colorHex(PowerUp::nitro), 0xFF8A3Du);
}

IntervalScore score(std::int64_t rep, double onTarget) {
  IntervalScore s;
  s.rep = rep;
  s.onTarget = onTarget;
  return s;
}

TEST(IntervalScore, StarsAndStoredForm) {
  struct Case {
    double onTarget;
    int stars;
  };
  for (const auto& c : std::vector<Case>{{0.9, 3},
                                         {0.8999, 2},
                                         {0.72, 2},
                                         {0.7199, 1},
                                         {0.45, 1},
                                         {0.4499, 0},
                                         {1.2, 3},
                                         {std::nan(""), 0}})
    EXPECT_EQ(score(1, c.onTarget).stars(), c.stars) << c.onTarget;
  const IntervalScore least = score(3, 0.5);
  EXPECT_EQ(least.json().canonicalText(), R"({"onTarget":0.5,"rep":3})");
  EXPECT_EQ(IntervalScore::read(JSONValue::parse(R"({"rep": 3, "onTarget": 0.5})")), least);
  IntervalScore full{2, 0.95, "VO2", 180, 320, 331, 410, 95, 162, 100, 0.8, true, 1234.5};
  EXPECT_EQ(IntervalScore::read(full.json()), full);
  for (const char* bad :
       {R"({"rep": 3})", R"({"rep": 3, "onTarget": "x"})", R"({"rep": 3, "onTarget": 1, "free": 1})"})
    EXPECT_THROW(IntervalScore::read(JSONValue::parse(bad)), MapDecodeError) << bad;
}

TEST(DailyChallenge, PinnedDays) {
  using K = DailyChallenge::Goal::Kind;
  const auto& roster = BotProfile::roster();
  const auto march7 = DailyChallenge::of(2026, 3, 7);
  EXPECT_EQ(march7.goal.kind, K::beat);
  if (roster.size() <= 54) {
    EXPECT_EQ(march7.goal.rider, roster.back().id);
  }
  EXPECT_EQ(march7.title, "Beat " + roster.back().shortName);
  EXPECT_EQ(DailyChallenge::of(2026, 1, 1).goal.kind, K::perfectIntervals);
  EXPECT_EQ(DailyChallenge::of(2026, 12, 25).goal.kind, K::night);
  EXPECT_EQ(DailyChallenge::of(2027, 6, 15).goal.kind, K::mars);
  EXPECT_EQ(DailyChallenge::of(2027, 6, 15).symbol, "circle.hexagonpath.fill");
  for (int day = 1; day <= 366; ++day) EXPECT_NE(DailyChallenge::of(2026, 1, day).goal.kind, K::rain);
}

TEST(DailyChallenge, DaysInTheDeviceTimeZone) {
  // Noon and a minute before midnight of one local day give one key and one challenge.
  std::tm noon{};
  noon.tm_year = 126;
  noon.tm_mon = 2;
  noon.tm_mday = 7;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const double at = static_cast<double>(std::mktime(&noon));
  EXPECT_EQ(DailyChallenge::dayKey(at), "2026-3-7");
  EXPECT_EQ(DailyChallenge::today(at), DailyChallenge::of(2026, 3, 7));
  EXPECT_EQ(DailyChallenge::today(at + 11 * 3600 + 59 * 60), DailyChallenge::today(at));
  noon.tm_mon = 11;
  noon.tm_mday = 25;
  EXPECT_EQ(DailyChallenge::dayKey(static_cast<double>(std::mktime(&noon))), "2026-12-25");
}

}  // namespace
}  // namespace tavik
