#include <gtest/gtest.h>

#include "LedgerTestSupport.h"
#include "TavikCore/Ledger/LedgerSurvey.h"
#include "TavikCore/Ledger/LedgerTally.h"
#include "TavikCore/Ledger/TallyDuty.h"
#include "TavikNet/Gossip/GossipStore.h"

namespace tavik {
namespace {

using namespace ledgertest;

const std::string root64(64, 'c');

Bytes dayRecord(std::uint8_t who, std::int64_t day, std::optional<std::string> prev, double at) {
  return record(rider(who), GameTopic::tally,
                TallyMsg{DayTally{day, std::move(prev), root64, 3, root64, 1, 9}}, at);
}
Bytes attestRecord(std::uint8_t who, const Bytes& of, std::uint8_t signer, std::int64_t day, bool agrees,
                   double at) {
  AttestTally a{day,
                LedgerTally::riderKey(rider(signer).publicKey()),
                hex(GossipStore::id(of)),
                agrees,
                root64,
                3,
                root64,
                9};
  return record(rider(who), GameTopic::tally, TallyMsg{a}, at);
}
std::string idOf(const Bytes& raw) {
  return hex(GossipStore::id(raw));
}

TEST(LedgerSurvey, CountsWhatReadsAndSkipsWhatDoesNot) {
  const LedgerSurvey none({}, TallyTrust(), false);
  EXPECT_EQ(none.records, 0);
  EXPECT_TRUE(none.chains().empty());
  EXPECT_FALSE(none.latestDay());

  Bytes forged = dayRecord(1, day0, std::nullopt, noonOf(day0));
  forged.back() ^= 1;
  const std::vector<Bytes> raws{
      toBytes("not a frame"),
      signRecord(rider(2), GameTopic::crossing, toBytes("x"), 5),
      signRecord(rider(2), static_cast<GameTopic>(200), toBytes("x"), 5),
      record(rider(3), GameTopic::tally, TallyMsg{RiderTally{"0011223344556677", 1, 0, 0, 1}}, 5),
      forged,
  };
  const LedgerSurvey checked(raws, TallyTrust({rider(1).publicKey()}), true);
  EXPECT_EQ(checked.records, 4);
  EXPECT_EQ(checked.writers, 3);
  EXPECT_EQ(checked.byTopic, (std::map<std::uint8_t, std::int64_t>{{1, 1}, {10, 2}, {200, 1}}));
  EXPECT_EQ(checked.forged, 1);
  EXPECT_TRUE(checked.days.empty());
  const LedgerSurvey unchecked(raws, TallyTrust({rider(1).publicKey()}), false);
  EXPECT_EQ(unchecked.forged, 0);
  EXPECT_EQ(unchecked.days.size(), 1u);
  EXPECT_EQ(LedgerSurvey::topicName(0), "topic 0");
  EXPECT_EQ(LedgerSurvey::topicName(10), "tally");
  EXPECT_EQ(LedgerSurvey::topicName(11), "topic 11");
}

TEST(LedgerSurvey, ChainsShowWhereADayRecordBreaksTheChain) {
  const Bytes first = dayRecord(1, day0, std::nullopt, noonOf(day0 + 1));
  const Bytes second = dayRecord(1, day0 + 3, idOf(first), noonOf(day0 + 4));     // a gap is no problem
  const Bytes again = dayRecord(1, day0 + 3, idOf(first), noonOf(day0 + 4) + 1);  // a second for the day
  const Bytes unnamed = dayRecord(1, day0 + 4, std::nullopt, noonOf(day0 + 5));
  const Bytes wrong = dayRecord(1, day0 + 5, "0000000000000000", noonOf(day0 + 6));
  const Bytes orphan = dayRecord(2, day0, "1111111111111111", noonOf(day0 + 1));
  const LedgerSurvey s({wrong, unnamed, again, second, first, orphan}, TallyTrust(), false);
  const auto chains = s.chains();
  ASSERT_EQ(chains.size(), 2u);
  const auto& mine = rider(1).publicKey() < rider(2).publicKey() ? chains[0] : chains[1];
  const auto& theirs = rider(1).publicKey() < rider(2).publicKey() ? chains[1] : chains[0];
  ASSERT_EQ(mine.links.size(), 5u);
  EXPECT_TRUE(mine.links[0].holds);
  EXPECT_TRUE(mine.links[1].holds);
  EXPECT_EQ(mine.links[2].problem, "a second record for this day");
  EXPECT_EQ(mine.links[3].problem, "names no previous day, but 2024-10-07 came before");
  EXPECT_EQ(mine.links[4].problem,
            "names 0000000000000000 as the day before, not 2024-10-08's " + idOf(unnamed));
  EXPECT_EQ(theirs.links[0].problem, "names 1111111111111111 as the day before, which isn't here");
}

TEST(LedgerSurvey, AttestationsCheckAndTheNewestTrustedDay) {
  const Bytes day = dayRecord(1, day0, std::nullopt, noonOf(day0 + 1));
  const Bytes newerUntrusted = dayRecord(5, day0 + 1, std::nullopt, noonOf(day0 + 2));
  const std::vector<Bytes> raws{
      day,
      newerUntrusted,
      attestRecord(1, day, 1, day0, true, noonOf(day0 + 1)),  // its own: never counts
      attestRecord(2, day, 1, day0, false, noonOf(day0 + 1)),
      attestRecord(4, day, 1, day0, true, noonOf(day0 + 1)),       // untrusted
      attestRecord(3, day, 1, day0 + 1, true, noonOf(day0 + 1))};  // another day
  const TallyTrust trust({rider(1).publicKey(), rider(2).publicKey(), rider(3).publicKey()});
  const LedgerSurvey s(raws, trust, false);
  const auto latest = s.latestDay();
  ASSERT_TRUE(latest);
  EXPECT_EQ(latest->raw, day);
  EXPECT_EQ(s.attestations(*latest).size(), 2u);
  EXPECT_FALSE(s.isChecked(*latest));
  const LedgerSurvey agreed(
      [&] {
        auto more = raws;
        more.push_back(attestRecord(3, day, 1, day0, true, noonOf(day0 + 1)));
        return more;
      }(),
      trust, false);
  EXPECT_TRUE(agreed.isChecked(*agreed.latestDay()));
}

TEST(LedgerSurvey, NewestTrustedCourseAndMapTallies) {
  auto course = [](std::int64_t issued, std::int64_t keys) {
    return TallyMsg{CourseTally{"harbour", "loop", "0123456789abcdef", 1, keys, 1, 1, 1, 1, {}, issued}};
  };
  const TallyTrust trust({rider(1).publicKey(), rider(2).publicKey()});
  const LedgerSurvey s({record(rider(1), GameTopic::tally, course(500, 1), 10),
                        record(rider(2), GameTopic::tally, course(500, 2), 20),
                        record(rider(3), GameTopic::tally, course(900, 3), 30),
                        record(rider(2), GameTopic::tally, TallyMsg{MapTally("dunes", 7)}, 5),
                        record(rider(1), GameTopic::tally, TallyMsg{MapTally("bay", 8)}, 5)},
                       trust, false);
  ASSERT_EQ(s.courses().size(), 1u);
  EXPECT_EQ(s.courses()[0].keys, 1);  // equal issue times: the first in the book's order
  ASSERT_EQ(s.zaza().size(), 2u);
  EXPECT_EQ(s.zaza()[0].map, "bay");
}

TEST(TallyDuty, DueDayTurnsAtAQuarterPastMidnight) {
  EXPECT_EQ(TallyDuty::dueDay(LedgerDay::start(day0) + 899), day0 - 2);
  EXPECT_EQ(TallyDuty::dueDay(LedgerDay::start(day0) + 900), day0 - 1);
  EXPECT_EQ(TallyDuty::dueDay(std::numeric_limits<double>::quiet_NaN()), -2);
}

TEST(TallyDuty, TalliesOnceChainsAndAttestsTheOthers) {
  const TallyTrust trust({rider(1).publicKey(), rider(2).publicKey()});
  const double now = LedgerDay::start(day0 + 1) + 1000;
  std::vector<Bytes> ledger{
      record(rider(7), GameTopic::ridden, ridden("harbour", "loop", 1, 1, 10, {day0}), noonOf(day0))};
  const Bytes me = rider(1).publicKey();

  EXPECT_TRUE(TallyDuty::work(ledger, rider(9).publicKey(), trust, now, {}, {}, {}, std::nullopt, false, 0)
                  .isEmpty());

  const auto first = TallyDuty::work(ledger, me, trust, now, {}, {}, {}, std::nullopt, false, 0);
  ASSERT_TRUE(first.tallied);
  EXPECT_EQ(first.tallied->day, day0);
  ASSERT_EQ(first.records.size(), 3u);  // the day, a course and a map tally
  EXPECT_TRUE(first.records[0].as<DayTally>());
  EXPECT_EQ(first.counts.at(day0), TallyDuty::Count(*first.tallied));

  // Once its day record is in the ledger, the day isn't tallied again, and
  // the next day's record names it.
  const Bytes mine = record(rider(1), GameTopic::tally, first.records[0], now);
  ledger.push_back(mine);
  EXPECT_TRUE(
      TallyDuty::work(ledger, me, trust, now, {}, {}, first.counts, std::nullopt, false, 0).isEmpty());
  const auto next =
      TallyDuty::work(ledger, me, trust, now + 86400, {}, {}, first.counts, std::nullopt, false, 0);
  EXPECT_EQ(next.records[0].as<DayTally>()->prev, idOf(mine));

  // The other server attests it, tallying the day itself first.
  const auto theirs =
      TallyDuty::work(ledger, rider(2).publicKey(), trust, now, {}, {}, {}, std::nullopt, false, 0);
  ASSERT_EQ(theirs.attested.size(), 1u);
  EXPECT_TRUE(theirs.attested[0].agrees);
  EXPECT_EQ(theirs.attested[0].server, me);
  const AttestTally* a = theirs.records.back().as<AttestTally>();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->of, idOf(mine));
  // A count of its own for that day that differs makes it disagree.
  std::map<std::int64_t, TallyDuty::Count> odd{{day0, TallyDuty::Count(day0, root64, 1, root64, 5)}};
  const auto disagreeing =
      TallyDuty::work(ledger, rider(2).publicKey(), trust, now, {}, {}, odd, day0 + 5, false, 0);
  EXPECT_FALSE(disagreeing.attested.at(0).agrees);
  EXPECT_EQ(disagreeing.records.back().as<AttestTally>()->root, root64);
}

TEST(TallyDuty, CountsRoundTripThroughTheirJSON) {
  const TallyDuty::Count c(day0, root64, 12, root64, 1'728'086'400);
  EXPECT_EQ(TallyDuty::Count::read(JSONValue::parse(c.json().canonicalDataEscapingSlashes())), c);
  EXPECT_THROW(TallyDuty::Count::read(JSONValue::parse(R"({"day":1,"root":"x","records":1,"totals":"y"})")),
               std::exception);
}

}  // namespace
}  // namespace tavik
