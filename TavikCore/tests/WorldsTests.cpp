// The monthly championship calendar, world titles, what riders wear and the
// device's witness of title winners.
#include <gtest/gtest.h>

#include "TavikCore/Race/EventCalendar.h"
#include "TavikCore/Race/Worlds.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

constexpr double march28 = 1774720800;  // Saturday 2026-03-28 18:00 UTC

TEST(Worlds, StartsOnTheLastSaturdayAt18) {
  EXPECT_EQ(Worlds::start(2026, 3), march28);
  EXPECT_EQ(Worlds::start(2026, 1), 1769882400);   // Saturday 31 January: the last day itself
  EXPECT_EQ(Worlds::start(2026, 12), 1798308000);  // Saturday 26 December
  EXPECT_TRUE(Worlds::isSlot(march28));
  EXPECT_FALSE(Worlds::isSlot(march28 + 1));
  EXPECT_FALSE(Worlds::isSlot(march28 - 7 * 86400));
  EXPECT_EQ(Worlds::month(march28), "2026-03");
  EXPECT_EQ(Worlds::until("2026-12"), Worlds::start(2027, 1));
  EXPECT_EQ(Worlds::after("2026-12"), "2027-01");
  EXPECT_EQ(Worlds::before("2026-01"), "2025-12");
  EXPECT_EQ(Worlds::latest(march28), "2026-03");
  EXPECT_EQ(Worlds::latest(march28 - 1), "2026-02");
  EXPECT_EQ(Worlds::next(march28 - 1), march28);
  EXPECT_EQ(Worlds::next(march28), Worlds::start(2026, 4));
  for (const char* bad :
       {"2026-3", "26-03", "2026-13", "1999-12", "2026-03-01", "2026-00", "abcd-ef", "", "-"})
    EXPECT_FALSE(Worlds::parts(bad)) << bad;
  EXPECT_EQ(Worlds::parts("2026--03"), (std::pair<std::int64_t, std::int64_t>{2026, 3}));
  EXPECT_FALSE(Worlds::start("2026-13"));
}

TEST(Worlds, TheEventIsAnOpenScratchRaceOnAHomeMap) {
  const EventSpec event = Worlds::event(march28);
  EXPECT_EQ(event.mode, RideMode::scratch);
  EXPECT_EQ(event.worlds, "2026-03");
  EXPECT_EQ(event.start, march28);
  EXPECT_FALSE(event.category);
  EXPECT_FALSE(event.isPrivate);
  const auto home = EventCalendar::homeZaza();
  EXPECT_EQ(event.mapID, home[static_cast<std::size_t>((2026 * 12 + 2) % static_cast<int>(home.size()))]);
  EXPECT_EQ(event.laps, EventCalendar::race(RideMode::scratch, event.mapID, 36, march28).laps);
  EXPECT_EQ(EventCalendar::race(RideMode::scratch, "nowhere", Worlds::km, 0).laps, 4);
  EXPECT_EQ(Worlds::event("2026-03"), event);
  EXPECT_FALSE(Worlds::event("2026-3"));
  // The championship holds its slot in the calendar.
  EXPECT_EQ(EventCalendar::regular(EventCalendar::slotOf(march28).number), event);
}

TEST(Worlds, ChampionIsTheBestPlacedPersonWhoFinished) {
  std::vector<Standing> standings(4);
  standings[0] = {.id = "late", .position = 3, .time = 100};
  standings[1] = {.id = "bot", .isBot = true, .position = 1, .time = 90};
  standings[2] = {.id = "dnf", .position = 2};
  standings[3] = {.id = "tie", .position = 3, .time = 101};
  EXPECT_EQ(Worlds::champion(standings)->id, "late");
  EXPECT_FALSE(Worlds::champion({standings[1], standings[2]}));
}

TEST(WorldTitle, CodesOrderWearAndClaims) {
  EXPECT_EQ(WorldTitle::fromCode("2026-03-B"), (WorldTitle{"2026-03", RiderCategory::b}));
  EXPECT_EQ(WorldTitle::fromCode("2026-03-B")->code(), "2026-03-B");
  for (const char* bad : {"2026-03-b", "2026-03-E", "2026-03", "2026-3-A", "20260-03-A", "2026-03-AA", "A"})
    EXPECT_FALSE(WorldTitle::fromCode(bad)) << bad;
  EXPECT_FALSE(WorldTitle::fromCode("2026---------03-A"));  // 17 bytes
  EXPECT_TRUE(WorldTitle::fromCode("2026--------03-A"));    // 16 bytes
  EXPECT_LT((WorldTitle{"2026-03", RiderCategory::a}), (WorldTitle{"2026-03", RiderCategory::d}));
  EXPECT_LT((WorldTitle{"2026-02", RiderCategory::d}), (WorldTitle{"2026-03", RiderCategory::a}));

  const WorldTitle march{"2026-03", RiderCategory::c};
  EXPECT_FALSE(march.isWorn(march28 - 1));
  EXPECT_TRUE(march.isWorn(march28));
  EXPECT_TRUE(march.isWorn(Worlds::start(2026, 4) - 1));
  EXPECT_FALSE(march.isWorn(Worlds::start(2026, 4)));
  EXPECT_EQ(march.race()->category, RiderCategory::c);
  EXPECT_EQ(march.race()->worlds, "2026-03");

  std::vector<std::string> codes{"junk"};
  for (int m = 1; m <= 10; ++m) codes.push_back((m < 10 ? "2026-0" : "2026-") + std::to_string(m) + "-D");
  const auto claims = WorldTitle::claims(codes);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->size(), 8u);
  EXPECT_EQ(claims->front(), "2026-10-D");
  EXPECT_EQ(claims->back(), "2026-03-D");
  EXPECT_FALSE(WorldTitle::claims({"x", "2026-13-A"}));
}

TEST(WornTitles, OwnTitlesAndCheckedClaims) {
  const double april = Worlds::start(2026, 4) + 60;
  EXPECT_EQ(WornTitles::mine({"2026-03-A", "2026-04-C", "2026-04-B"}, april),
            (WornTitles{WorldTitle{"2026-04", RiderCategory::c}, true}));
  EXPECT_EQ(WornTitles::mine({"2025-01-A"}, april), (WornTitles{std::nullopt, true}));
  EXPECT_EQ(WornTitles::mine({"bad"}, april), WornTitles::none());

  WorldsWitness witness;
  witness.note({"2026-04", RiderCategory::b}, "ABCDEF");
  EXPECT_EQ(witness.winner({"2026-04", RiderCategory::b}), "abcdef");
  const std::vector<std::string> claims{"2026-04-B", "2026-03-A"};
  EXPECT_EQ(WornTitles::verified(claims, "AbCdEf", witness, april),
            (WornTitles{WorldTitle{"2026-04", RiderCategory::b}, true}));
  EXPECT_EQ(WornTitles::verified(claims, "abcdee", witness, april), WornTitles::none());
  EXPECT_EQ(WornTitles::verified(std::nullopt, "abcdef", witness, april), WornTitles::none());
  // Only the first eight claims are looked at.
  std::vector<std::string> padded(8, "2020-01-A");
  padded.push_back("2026-04-B");
  EXPECT_EQ(WornTitles::verified(padded, "abcdef", witness, april), WornTitles::none());
}

TEST(WorldsWitness, KeepsTheLatestNinetySixAndReadsBack) {
  WorldsWitness witness;
  for (int y = 2020; y < 2028; ++y)
    for (int m = 1; m <= 12; ++m) {
      char month[8];
      std::snprintf(month, sizeof month, "%04d-%02d", y, m);
      witness.note({month, RiderCategory::a}, "k");
    }
  ASSERT_EQ(witness.winners.size(), 96u);
  witness.note({"2030-01", RiderCategory::d}, "K2");
  EXPECT_EQ(witness.winners.size(), 96u);
  EXPECT_FALSE(witness.winner({"2020-01", RiderCategory::a}));
  EXPECT_TRUE(witness.saw({"2030-01", RiderCategory::d}, "k2"));
  EXPECT_EQ(WorldsWitness::read(witness.json()).winners, witness.winners);
  EXPECT_THROW(WorldsWitness::read(JSONValue::parse(R"({"other":{}})")), MapDecodeError);
  EXPECT_THROW(WorldsWitness::read(JSONValue::parse(R"({"winners":{"2026-01-A":3}})")), MapDecodeError);
}

}  // namespace
}  // namespace tavik
