#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LedgerTestSupport.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Ledger/CourseLog.h"
#include "TavikCore/Library/MapLibrary.h"

namespace tavik {
namespace {

using namespace ledgertest;

const std::string version = "0123456789abcdef";

CourseRide ride(std::int64_t day, std::int64_t laps = 2, double metres = 20000, std::string course = "loop") {
  return CourseRide{"harbour", std::move(course), version, laps, metres, proof(noonOf(day)), noonOf(day)};
}

TEST(CourseLog, RefusedRidesLeaveTheLogAsItWas) {
  CourseLog log;
  ASSERT_TRUE(log.apply(ride(day0)));
  const CourseLog before = log;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<CourseRide> bad{ride(day0, 0), ride(day0, 100001), ride(day0, 2, -1), ride(day0, 2, INFINITY),
                              ride(day0, 2, nan)};
  bad.push_back(ride(day0));
  bad.back().proof.laps = 0;
  bad.push_back(ride(day0));
  bad.back().version = "0123456789ABCDEF";
  bad.push_back(ride(day0));
  bad.back().version = "0123456789abcde";
  bad.push_back(ride(day0 + 3, 2, 20000, "fresh"));
  bad.back().proof.at = noonOf(day0);  // ridden three days from its proof
  for (const CourseRide& r : bad) {
    EXPECT_FALSE(log.apply(r));
    EXPECT_EQ(log, before);
  }
}

TEST(CourseLog, CountsRidesLapsMetresAndRecentDays) {
  CourseLog log;
  const std::vector<std::pair<double, std::int64_t>> metres{{12'000'000, 10'000'000}, {2.5, 3}, {2.49, 2}};
  for (const auto& [given, added] : metres) {
    CourseLog one;
    EXPECT_EQ(one.apply(ride(day0, 1, given))->entry.metres, added) << given;
  }
  log.apply(ride(day0));
  const auto twice = log.apply(ride(day0));
  EXPECT_EQ(twice->entry.rides, 2);
  EXPECT_EQ(twice->entry.days, std::vector<std::int64_t>{day0});
  EXPECT_FALSE(twice->message.pow);

  CourseLog fifteen;
  for (std::int64_t d = 0; d < 15; ++d) fifteen.apply(ride(day0 + d));
  const auto e = *fifteen.entry("harbour", "loop", version);
  EXPECT_EQ(e.rides, 15);
  ASSERT_EQ(e.days.size(), 14u);
  EXPECT_EQ(e.days.front(), day0 + 14);
  EXPECT_EQ(e.days.back(), day0 + 1);

  // An older proof keeps the entry's own while the counts go on.
  CourseRide late = ride(day0 + 14);
  late.proof.at -= 3600;
  late.proof.samples = std::string(64, 'b');
  const auto kept = fifteen.apply(late);
  EXPECT_EQ(kept->entry.proof, e.proof);
  EXPECT_EQ(kept->entry.rides, 16);
}

TEST(CourseLog, AddingPastTheLargestCountIsRefused) {
  CourseLog::Entry e{
      "harbour",          "loop", version, 1, std::numeric_limits<std::int64_t>::max(), 0, {day0},
      proof(noonOf(day0))};
  CourseLog log({e});
  EXPECT_FALSE(log.apply(ride(day0)));
  EXPECT_EQ(log.entry("harbour", "loop", version), e);
  CourseLog::Entry other = e;
  other.version = "fedcba9876543210";
  log.merge(CourseLog({other}));
  EXPECT_EQ(log.totals("harbour", "loop").laps, std::numeric_limits<std::int64_t>::max());
}

TEST(CourseLog, MergingTakesMaximaSoNoRideCountsTwice) {
  auto entry = [](std::int64_t rides, std::vector<std::int64_t> days) {
    return CourseLog::Entry{"harbour", "loop", version,         rides,
                            rides,     1000,   std::move(days), proof(noonOf(day0))};
  };
  const CourseLog mine({entry(3, {10, 9})});
  EXPECT_EQ(mine.merged(CourseLog({entry(2, {11})})).entry("harbour", "loop", version)->days,
            (std::vector<std::int64_t>{11, 10, 9}));
  EXPECT_EQ(mine.merged(CourseLog({entry(2, {11})})).entry("harbour", "loop", version)->rides, 3);
  EXPECT_EQ(mine.merged(CourseLog({entry(2, {12, 11, 8, 7})})).entry("harbour", "loop", version)->rides, 6);
  EXPECT_EQ(CourseLog().merged(mine), mine);

  CourseLog applied;
  applied.apply(ride(day0));
  applied.apply(ride(day0 + 1, 3, 100, "hill"));
  EXPECT_EQ(applied.merged(applied), applied);
}

TEST(CourseLog, TrimsKeepsTotalsAndListsMessages) {
  std::vector<CourseLog::Entry> many;
  for (int i = 0; i < 2001; ++i) {
    CourseLog::Entry e{"harbour", "c" + std::to_string(1000 + i), version, 1, 1, 1,
                       {day0},    proof(noonOf(day0) + i)};
    if (i == 1) e.proof.at = noonOf(day0);  // ties with c1000, whose key is smaller
    many.push_back(e);
  }
  const CourseLog log(many);
  EXPECT_EQ(log.size(), 2000u);
  EXPECT_FALSE(log.entry("harbour", "c1000", version));
  EXPECT_TRUE(log.entry("harbour", "c1001", version));

  EXPECT_EQ(log.keeping(0).size(), 0u);
  EXPECT_EQ(log.keeping(-1).size(), 0u);
  EXPECT_EQ(log.keeping(5000), log);
  const CourseLog three = log.keeping(3);
  EXPECT_TRUE(three.entry("harbour", "c3000", version));
  EXPECT_EQ(three.size(), 3u);

  CourseLog two;
  two.apply(ride(day0, 2, 100));
  CourseRide other = ride(day0, 3, 50);
  other.version = "fedcba9876543210";
  two.apply(other);
  EXPECT_EQ(two.totals("harbour", "loop"), (CourseLog::Totals{2, 5, 150}));
  EXPECT_EQ(two.totals("harbour", "nowhere"), (CourseLog::Totals{}));
  const auto messages = two.messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].version, version);
  EXPECT_TRUE(CourseLog().messages().empty());
}

TEST(CourseLog, JSONFormRoundTripsAndFailsAsAWhole) {
  CourseLog log;
  log.apply(ride(day0));
  log.apply(ride(day0 + 1, 3, 100, "hill"));
  const JSONValue json = log.json();
  EXPECT_EQ(CourseLog::read(json), log);
  EXPECT_NE(json.canonicalDataEscapingSlashes().size(), 0u);
  std::string text(asText(json.canonicalDataEscapingSlashes()));
  const auto at = text.find("\"rides\"");
  text.replace(at, 7, "\"ridez\"");
  EXPECT_THROW(CourseLog::read(JSONValue::parse(text)), std::exception);
}

TEST(CourseLog, RidesOfAnInstalledCustomMapCountUnderItsID) {
  RouteDesign design;
  design.id = "ledger-loop@c0ffee";
  EXPECT_EQ(RiddenMsg::names(design), std::make_pair(design.id, design.id));
  MapLibrary::addCustom({design}, std::string("ledger-map"));
  EXPECT_EQ(RiddenMsg::names(design), std::make_pair(std::string("ledger-map"), std::string("ledger-loop")));
  MapLibrary::removeCustom({design.id});
}

}  // namespace
}  // namespace tavik
