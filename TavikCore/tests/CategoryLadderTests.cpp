// Rider categories, age bands, the racing record and the category ladder.
#include <gtest/gtest.h>

#include <cmath>

#include "TavikCore/Racing/AgeBand.h"
#include "TavikCore/Racing/CategoryLadder.h"
#include "TavikCore/Racing/CategoryStatus.h"
#include "TavikCore/Racing/RiderGender.h"

namespace tavik {
namespace {

using C = RiderCategory;

TEST(RiderCategory, ByThresholdPower) {
  struct Case {
    double ftp, weight;
    C expected;
  };
  for (const auto& c : std::vector<Case>{{320, 80, C::a},
                                         {319, 80, C::b},
                                         {200, 80, C::c},
                                         {199, 80, C::d},
                                         {3.5, 0, C::b},
                                         {4, 1, C::a},
                                         {std::nan(""), 70, C::d}})
    EXPECT_EQ(RiderCategories::of(c.ftp, c.weight), c.expected) << c.ftp << " W at " << c.weight;
}

TEST(RiderCategory, TableLimitsAndRaceable) {
  EXPECT_EQ(RiderCategories::rank(C::a), 3);
  EXPECT_EQ(RiderCategories::rank(C::d), 0);
  EXPECT_TRUE(RiderCategories::less(C::d, C::c));
  EXPECT_FALSE(RiderCategories::limit20(C::a));
  EXPECT_DOUBLE_EQ(*RiderCategories::limit5(C::d), 3.0);
  EXPECT_EQ(RiderCategories::up(C::b), C::a);
  EXPECT_EQ(RiderCategories::raceable(C::d), (std::vector<C>{C::d, C::c, C::b, C::a}));
  EXPECT_EQ(RiderCategories::raceable(C::a), (std::vector<C>{C::a}));
  EXPECT_EQ(fromRawValue<C>("B"), C::b);
  EXPECT_FALSE(fromRawValue<C>("b"));
  // 70 kg in B: 4.2 W/kg over 20 minutes is the limit itself.
  EXPECT_FALSE(RiderCategories::isOutOf(C::b, 294, 300, 70));
  EXPECT_TRUE(RiderCategories::isOutOf(C::b, 295, 300, 70));
  EXPECT_TRUE(RiderCategories::isOutOf(C::b, 100, 337, 70));
  EXPECT_FALSE(RiderCategories::isOutOf(C::b, 1000, 1000, 0));
  EXPECT_FALSE(RiderCategories::isOutOf(C::a, 1000, 1000, 70));
  EXPECT_EQ(RiderCategories::chaseHeadStart(C::d, 20), 560);
  EXPECT_EQ(RiderCategories::chaseHeadStart(C::b, 0.5), 5);  // 4.5 rounds away from zero
}

TEST(AgeBand, TextsTitlesAndRacingAge) {
  EXPECT_EQ(rawValue(AgeBand::under30), "U30");
  EXPECT_EQ(rawValue(AgeBand::over70), "70+");
  EXPECT_EQ(fromRawValue<AgeBand>("40-49"), AgeBand::forties);
  EXPECT_FALSE(fromRawValue<AgeBand>("under30"));
  EXPECT_EQ(title(AgeBand::forties), "40\u201349");
  EXPECT_EQ(title(AgeBand::under30), "U30");
  EXPECT_EQ(title(AgeBand::over70), "70+");
  EXPECT_EQ(ageBandOf(1995, 2025), AgeBand::thirties);
  EXPECT_EQ(ageBandOf(29), AgeBand::under30);
  EXPECT_EQ(ageBandOf(-4), AgeBand::under30);
  EXPECT_EQ(ageBandOf(70), AgeBand::over70);
  EXPECT_EQ(title(RiderGender::woman), "Woman");
  EXPECT_EQ(rawValue(RiderGender::man), "M");
}

TEST(CategoryLadder, PointsForPlaces) {
  struct Case {
    std::int64_t place, field, points;
  };
  for (const auto& c : std::vector<Case>{{1, 2, 1},
                                         {2, 2, 0},
                                         {1, 4, 1},
                                         {1, 5, 2},
                                         {2, 7, 1},
                                         {3, 6, 0},
                                         {3, 8, 1},
                                         {1, 30, 3},
                                         {4, 30, 0},
                                         {0, 10, 0},
                                         {1, 1, 0}})
    EXPECT_EQ(CategoryLadder::points(c.place, c.field), c.points) << c.place << " of " << c.field;
}

RacingRecord withPoints(std::map<std::string, std::int64_t> points) {
  RacingRecord r;
  r.points = std::move(points);
  return r;
}

TEST(CategoryLadder, CurrentCategory) {
  EXPECT_EQ(CategoryLadder::category(withPoints({{"D", 10}}), C::d), C::c);
  EXPECT_EQ(CategoryLadder::category(withPoints({{"D", 9}}), C::d), C::d);
  EXPECT_EQ(CategoryLadder::category(withPoints({{"D", 10}, {"C", 10}}), C::d), C::b);
  EXPECT_EQ(CategoryLadder::category(withPoints({{"C", 10}}), C::d), C::d);  // waits under C
  RacingRecord promoted;
  promoted.promoted = {{"B", 1.0}, {"X", 2.0}};
  EXPECT_EQ(promoted.highestPromotion(), C::b);
  EXPECT_EQ(CategoryLadder::category(promoted, C::d), C::b);
  EXPECT_EQ(CategoryLadder::category(promoted, C::a), C::a);
}

TEST(CategoryLadder, ApplyingRaces) {
  auto applied = CategoryLadder::apply({}, C::d, 3, C::c, 0, 0, 70, 100);
  EXPECT_EQ(applied.record.points, (std::map<std::string, std::int64_t>{{"C", 3}}));
  EXPECT_EQ(applied.before, C::d);
  EXPECT_EQ(applied.after, C::d);
  EXPECT_TRUE(applied.record.promoted.empty());

  applied = CategoryLadder::apply(withPoints({{"D", 7}}), C::d, 3, C::d, 0, 0, 70, 100);
  EXPECT_EQ(applied.after, C::c);
  EXPECT_EQ(applied.record.promoted.at("C"), 100);
  applied = CategoryLadder::apply(applied.record, C::d, 1, C::c, 0, 0, 70, 200);
  EXPECT_EQ(applied.record.promoted.at("C"), 100);  // first promotion kept

  // By power: 2.5 and 3.1 W/kg at 70 kg leave D by the 5-minute limit.
  applied = CategoryLadder::apply({}, C::d, 0, std::nullopt, 2.5 * 70, 3.1 * 70, 70, 300);
  EXPECT_EQ(applied.after, C::c);
  EXPECT_EQ(applied.record.promoted.at("C"), 300);
  applied = CategoryLadder::apply({}, C::d, 0, std::nullopt, 3.4 * 70, 3.5 * 70, 70, 300);
  EXPECT_EQ(applied.after, C::b);
  for (std::optional<double> weight : {std::optional<double>(), std::optional<double>(0.0)}) {
    applied = CategoryLadder::apply({}, C::d, 0, std::nullopt, 1000, 1000, weight, 300);
    EXPECT_EQ(applied.after, C::d);
  }
  // Points without a race category are not recorded.
  EXPECT_TRUE(CategoryLadder::apply({}, C::d, 3, std::nullopt, 0, 0, 70, 1).record.points.empty());
}

TEST(RacingRecord, StoredFormIsReadLeniently) {
  RacingRecord r;
  r.promoted = {{"C", 1767225600}};
  r.points = {{"D", 7}, {"Z", 1}};
  EXPECT_EQ(RacingRecord::read(r.json()), r);
  const auto lenient = RacingRecord::read(JSONValue::parse(R"({"promoted": {"B": 5}, "points": [1, 2]})"));
  EXPECT_TRUE(lenient.points.empty());
  EXPECT_EQ(lenient.promoted.at("B"), 5);
  EXPECT_EQ(RacingRecord::read(JSONValue::parse("{}")), RacingRecord{});
  EXPECT_THROW(RacingRecord::read(JSONValue::parse("[]")), MapDecodeError);
}

TEST(CategoryStatus, RacingCard) {
  const CategoryStatus top(withPoints({}), C::a, 70);
  EXPECT_FALSE(top.next || top.wkg20 || top.wkg5 || top.watts20 || top.watts5);
  EXPECT_FALSE(top.pointsLine() || top.powerLine());
  EXPECT_EQ(top.summary(), "Cat A · the top category");

  const CategoryStatus c(withPoints({{"C", 3}}), C::c, 72.5);
  EXPECT_EQ(c.watts20, 244);
  EXPECT_EQ(c.watts5, 279);
  EXPECT_DOUBLE_EQ(c.fraction(), 0.3);
  EXPECT_EQ(c.pointsLine(), "3/10 podium points to Cat B");
  EXPECT_EQ(c.powerLine(), "or 20 min above 244 W (3.4 W/kg)");
  EXPECT_EQ(c.summary(), "Cat C · 3/10 podium points to B · or 20 min above 3.4 W/kg");
  EXPECT_DOUBLE_EQ(CategoryStatus(withPoints({{"B", 14}, {"A", 0}}), C::b, 70).fraction(), 0.0);
  CategoryStatus held = CategoryStatus(withPoints({{"B", 9}}), C::b, 70);
  held.points = 14;
  EXPECT_DOUBLE_EQ(held.fraction(), 1.0);
  const CategoryStatus noWeight(withPoints({}), C::d, std::nan(""));
  EXPECT_FALSE(noWeight.watts20);
  EXPECT_EQ(noWeight.powerLine(), "or 20 min above 2.6 W/kg");
}

}  // namespace
}  // namespace tavik
