#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "LedgerTestSupport.h"
#include "TavikCore/Ledger/LedgerMerkle.h"
#include "TavikCore/Ledger/LedgerTally.h"
#include "TavikFoundation/Text/AsciiText.h"

namespace tavik {
namespace {

using namespace ledgertest;

std::string asciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

LedgerTally::People nobodySeen() {
  return {RatingWitness(), noonOf(day0)};
}

TEST(LedgerCourses, ScalesLargeClaimsAndWeighsRiders) {
  struct Case {
    std::int64_t rides, laps, metres, countedRides, countedLaps, countedMetres;
  };
  for (const Case& c :
       {Case{50, 120, 400000, 20, 48, 160000}, Case{20, 5, 90000, 20, 20, 90000}, Case{0, 0, 0, 0, 0, 0}}) {
    LedgerTally::Courses courses(day0, nobodySeen());
    RiddenMsg m = ridden("harbour", "loop", 1, 1, 0, {day0});
    m.rides = c.rides;
    m.laps = c.laps;
    m.metres = c.metres;
    courses.add(m, rider(1).publicKey());
    const CourseTally t = courses.courseTallies(7).front();
    EXPECT_EQ(t.rides, c.countedRides);
    EXPECT_EQ(t.laps, c.countedLaps);
    EXPECT_EQ(t.metres, c.countedMetres);
    EXPECT_EQ(t.keys, 1);
    EXPECT_EQ(t.riders, 0.05);
  }
}

TEST(LedgerCourses, RecentRidersAndDaySumsKeepToTheirWindows) {
  LedgerTally::Courses courses(day0, nobodySeen());
  courses.add(ridden("harbour", "loop", 3, 3, 100, {20001, 19987, 19971}), rider(1).publicKey());
  courses.add(ridden("harbour", "loop", 2, 2, 100, {19970, 19960}), rider(2).publicKey());
  courses.add(ridden("harbour", "loop", 1, 1, 100, {19998}, "fedcba9876543210"), rider(1).publicKey());
  const auto tallies = courses.courseTallies(7);
  ASSERT_EQ(tallies.size(), 2u);
  const CourseTally& t = tallies[0];
  EXPECT_EQ(t.riders, 0.1);
  EXPECT_EQ(t.riders30, 0.05);
  EXPECT_EQ(t.days, (std::vector<DayRiders>{{19987, 0.05}}));

  // One course name for both versions, the writer counted once on the map.
  const auto maps = LedgerTally::mapTallies(courses, {}, {}, nobodySeen(), noonOf(day0), 0, 7);
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0].courses, 1);
  EXPECT_EQ(maps[0].keys, 2);
  EXPECT_EQ(maps[0].riders, 0.1);
  EXPECT_EQ(maps[0].riders30, 0.05);
  EXPECT_EQ(maps[0].rides, 6);
  EXPECT_FALSE(maps[0].ratings);
}

TEST(LedgerCourses, BotsAreIgnoredAndKnownRidersWeighMore) {
  RatingWitness witness;
  witness.saw(rider(1).publicKey(), true, noonOf(day0));
  for (int d = 40; d >= 1; --d) witness.saw(rider(2).publicKey(), false, noonOf(day0 - d));
  LedgerTally::Courses courses(day0, {witness, noonOf(day0)});
  courses.add(ridden("harbour", "loop", 1, 1, 100, {day0}), rider(1).publicKey());
  courses.add(ridden("harbour", "loop", 1, 1, 100, {day0, day0 - 15}), rider(2).publicKey());
  const CourseTally t = courses.courseTallies(7).front();
  EXPECT_EQ(t.keys, 1);
  EXPECT_EQ(t.riders, 1);
  EXPECT_EQ(t.days, (std::vector<DayRiders>{{day0, 1}}));
}

TEST(LedgerCourses, MapRatingsLeaveOutAuthorsAndRefusedRatings) {
  const std::string mapID(64, 'd');
  auto rating = [&](std::uint8_t who, std::int64_t stars, double signedAt) {
    RatingMsg m{mapID, "loop", stars, 2, 0, proof(signedAt - 60, 2)};
    return RatingBook::Entry{rider(who).publicKey(), signedAt, m, Bytes(300, 1)};
  };
  RatingWitness witness;
  for (int d = 40; d >= 1; --d) witness.saw(rider(1).publicKey(), false, noonOf(day0 - d));
  const LedgerTally::People people{witness, noonOf(day0)};
  const LedgerTally::Courses none(day0, people);
  LedgerTally::RatingsByMap ratings{{mapID,
                                     {rating(2, 1, noonOf(day0)),          // the author's own
                                      rating(1, 4, noonOf(day0)),          // counts fully
                                      rating(3, 5, noonOf(day0) - 4e7)}},  // over a year old
                                    {std::string(64, 'e'), {rating(2, 5, noonOf(day0))}}};
  const LedgerTally::Authors authors{{mapID, asciiUpper(hex(rider(2).publicKey()))},
                                     {std::string(64, 'e'), hex(rider(2).publicKey())}};
  const auto maps = LedgerTally::mapTallies(none, ratings, authors, people, noonOf(day0), 0, 7);
  ASSERT_EQ(maps.size(), 1u);  // the other map's only rating is its author's
  EXPECT_EQ(maps[0].map, mapID);
  EXPECT_EQ(maps[0].rides, 0);
  ASSERT_TRUE(maps[0].ratings);
  EXPECT_EQ(maps[0].ratings->mean, 4.0);
  EXPECT_EQ(maps[0].ratings->score, 3.25);
  EXPECT_EQ(maps[0].ratings->weight, 1.0);
  EXPECT_EQ(maps[0].ratings->count, 1);
  EXPECT_EQ(maps[0].ratings->stars, (std::vector<std::int64_t>{0, 0, 0, 1, 0}));
}

TEST(LedgerRiders, MajorityModeDecidesTheRace) {
  EXPECT_EQ(
      LedgerTally::raceMode({"Scratch race", "Scratch race", "Scratch race", "Points race", "Points race"}),
      RideMode::scratch);
  EXPECT_EQ(LedgerTally::raceMode({"Scratch race", "Points race", "Scratch race", "Points race"}),
            RideMode::points);
  EXPECT_EQ(LedgerTally::raceMode({}), std::nullopt);
  EXPECT_EQ(LedgerTally::raceMode({"Nonsense", "Nonsense", "Scratch race"}), std::nullopt);
}

std::vector<LedgerTally::ResultPair> pairs(const std::vector<std::pair<std::uint8_t, ResultMsg>>& results) {
  std::vector<LedgerTally::ResultPair> out;
  for (const auto& [who, msg] : results) {
    LedgerRecord r;
    r.writer = rider(who).publicKey();
    out.emplace_back(r, msg);
  }
  return out;
}

std::map<std::string, RiderTally> byRider(const std::vector<RiderTally>& tallies) {
  std::map<std::string, RiderTally> out;
  for (const RiderTally& t : tallies) out[t.rider] = t;
  return out;
}

std::string key(std::uint8_t who) {
  return LedgerTally::riderKey(rider(who).publicKey());
}

TEST(LedgerRiders, PodiumsNeedClaimsTheOthersAgreeWith) {
  // A claims first at 100 s, B second at 99.5 s: B wins, both take podiums.
  auto t = byRider(LedgerTally::riderTallies(
      pairs({{1, result(9, "Scratch race", 100.0, 1)}, {2, result(9, "Scratch race", 99.5, 2)}}),
      nobodySeen(), 7));
  EXPECT_EQ(t[key(2)].wins, 1);
  EXPECT_EQ(t[key(2)].podiums, 1);
  EXPECT_EQ(t[key(1)].wins, 0);
  EXPECT_EQ(t[key(1)].podiums, 1);
  // B at 98.5 s: the claims contradict; races only.
  t = byRider(LedgerTally::riderTallies(
      pairs({{1, result(9, "Scratch race", 100.0, 1)}, {2, result(9, "Scratch race", 98.5, 2)}}),
      nobodySeen(), 7));
  EXPECT_EQ(t[key(1)].races + t[key(2)].races, 2);
  EXPECT_EQ(t[key(1)].podiums + t[key(2)].podiums, 0);

  // Points decide before time; a finisher without a time, a bot and a
  // minority mode take no part.
  ResultMsg bot = result(4, "Points race", 1.0, 1, 99);
  bot.bot = true;
  t = byRider(LedgerTally::riderTallies(pairs({{1, result(4, "Points race", 120, 1, 12)},
                                               {2, result(4, "Points race", 100, 2, 10)},
                                               {3, result(4, "Points race", std::nullopt, 1, 50)},
                                               {4, bot},
                                               {5, result(4, "Scratch race", 90, 1)}}),
                                        nobodySeen(), 7));
  EXPECT_EQ(t.size(), 2u);
  EXPECT_EQ(t[key(1)].wins, 1);
  EXPECT_EQ(t[key(2)].podiums, 1);
  EXPECT_EQ(t[key(2)].issued, 7);

  // Group rides count for nobody; a rider without a place races but never
  // stands on the podium.
  EXPECT_TRUE(
      LedgerTally::riderTallies(pairs({{1, result(5, "Group ride", 100, 1)}}), nobodySeen(), 7).empty());
  t = byRider(LedgerTally::riderTallies(
      pairs({{1, result(6, "Scratch race", 100, std::nullopt)}, {2, result(6, "Scratch race", 101, 1)}}),
      nobodySeen(), 7));
  EXPECT_EQ(t[key(1)].races, 1);
  EXPECT_EQ(t[key(1)].podiums, 0);
  EXPECT_EQ(t[key(2)].wins, 0);
  EXPECT_EQ(t[key(2)].podiums, 1);
}

// A small ledger of one day: ridden courses, results, a lap, a rating that
// doesn't decode and a tally.
std::vector<Bytes> dayOfRecords() {
  const double at = noonOf(day0);
  std::vector<Bytes> out;
  for (std::uint8_t who = 1; who <= 6; ++who) {
    out.push_back(record(rider(who), GameTopic::ridden,
                         ridden("harbour", "loop", who, who * 2, 1000 * who, {day0}), at));
    out.push_back(
        record(rider(who), GameTopic::ridden, ridden("dunes", "ring", 1, 1, 500, {day0 - who}), at + who));
    out.push_back(
        record(rider(who), GameTopic::result, result(3, "Scratch race", 100.0 + who, who), at + 60));
  }
  out.push_back(record(rider(1), GameTopic::lap, lap("harbour", 95), at));
  out.push_back(signRecord(rider(2), GameTopic::rating, toBytes("{\"map\":1"), ms(at)));
  out.push_back(record(rider(3), GameTopic::tally, TallyMsg{RiderTally{key(3), 9, 9, 9, 1}}, at));
  // An older copy of rider 1's ridden record, which the newer one replaces.
  out.push_back(record(rider(1), GameTopic::ridden, ridden("harbour", "loop", 1, 1, 10, {day0}), at - 3600));
  return out;
}

TEST(LedgerTally, ADayGivesSortedTalliesAndItsRoots) {
  const auto records = dayOfRecords();
  const auto r = LedgerTally::tally(records, RatingWitness(), day0, std::nullopt, {}, true, 0);
  EXPECT_EQ(r.issued, 1'728'086'400);
  EXPECT_EQ(r.counted.size(), 18u + 1u);  // not the tally, not the replaced copy, not the broken rating
  std::vector<std::string> subjects;
  for (const TallyMsg& t : r.tallies) subjects.push_back(t.subject().description());
  EXPECT_TRUE(std::is_sorted(subjects.begin(), subjects.end()));
  EXPECT_EQ(subjects.front().rfind("course:", 0), 0u);
  EXPECT_EQ(subjects.back().rfind("rider:", 0), 0u);
  EXPECT_EQ(subjects.size(), 2u + 2u + 6u);
  std::vector<Bytes> bodies;
  for (const TallyMsg& t : r.tallies) bodies.push_back(JSONWire::encode(t));
  EXPECT_EQ(r.totals, LedgerMerkle::root(bodies));

  const DayTally day = r.dayTally(std::nullopt);
  EXPECT_EQ(day.records, 19);
  EXPECT_EQ(day.tallies, 10);
  EXPECT_FALSE(day.prev);
  EXPECT_EQ(day.root, hex(r.root));

  const auto empty = LedgerTally::tally({}, RatingWitness(), day0, std::nullopt, {}, false, 0);
  EXPECT_TRUE(empty.tallies.empty());
  EXPECT_EQ(empty.root, LedgerMerkle::root({}));
  EXPECT_EQ(empty.totals, LedgerMerkle::root({}));
}

TEST(LedgerTally, ShuffledInputGivesByteIdenticalResults) {
  auto records = dayOfRecords();
  const auto first = LedgerTally::tally(records, RatingWitness(), day0, std::nullopt, {}, false, 0);
  std::mt19937 random(7);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(records.begin(), records.end(), random);
    const auto again = LedgerTally::tally(records, RatingWitness(), day0, std::nullopt, {}, false, 0);
    EXPECT_EQ(again, first);
    for (std::size_t i = 0; i < first.tallies.size(); ++i)
      EXPECT_EQ(JSONWire::encode(again.tallies[i]), JSONWire::encode(first.tallies[i]));
  }
}

TEST(LedgerTally, TheCutOffCountsToTheMillisecond) {
  const double through = 1'700'000'000.5;
  const Bytes at = record(rider(1), GameTopic::lap, lap("harbour", 95), through);
  const Bytes after =
      signRecord(rider(2), GameTopic::lap, JSONWire::encode(lap("harbour", 95)), ms(through) + 1);
  const auto r = LedgerTally::tally({at, after}, RatingWitness(), day0, through, {}, false, 0);
  EXPECT_EQ(r.issued, 1'700'000'000);
  EXPECT_EQ(r.counted.size(), 1u);
  EXPECT_TRUE(r.tallies.empty());  // a lap counts but is tallied nowhere

  const Bytes atZero = signRecord(rider(3), GameTopic::lap, JSONWire::encode(lap("harbour", 95)), 0);
  EXPECT_EQ(LedgerTally::tally({at, atZero}, RatingWitness(), day0, -5.0, {}, false, 0).counted.size(), 1u);
}

TEST(LedgerTally, AttestationsCompareDayRootCountAndTotalsExactly) {
  const auto r = LedgerTally::tally(dayOfRecords(), RatingWitness(), day0, std::nullopt, {}, false, 0);
  DayTally theirs = r.dayTally(Bytes(8, 1));
  theirs.tallies = 99;
  theirs.issued = 5;
  const Bytes id(8, 0xAB);
  const AttestTally a = r.attest(theirs, id, rider(4).publicKey());
  EXPECT_TRUE(a.agrees);
  EXPECT_EQ(a.of, "abababababababab");
  EXPECT_EQ(a.signer, key(4));
  std::transform(theirs.root.begin(), theirs.root.end(), theirs.root.begin(), ::toupper);
  EXPECT_FALSE(r.attest(theirs, id, rider(4).publicKey()).agrees);
}

}  // namespace
}  // namespace tavik
