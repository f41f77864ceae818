#include <gtest/gtest.h>

#include "LedgerTestSupport.h"
#include "TavikCore/Ledger/TallyDuty.h"
#include "TavikNet/Gossip/GossipStore.h"

namespace tavik {
namespace {

using namespace ledgertest;

const std::string h64(64, 'e');
const TallyTrust trust123({rider(1).publicKey(), rider(2).publicKey(), rider(3).publicKey()});
const Bytes me = rider(1).publicKey();
const double now = LedgerDay::start(day0 + 1) + 1000;  // due day: day0

Bytes dayRecord(std::uint8_t who, std::int64_t day, double at, std::string totals = h64) {
  return record(rider(who), GameTopic::tally, TallyMsg{DayTally{day, std::nullopt, h64, 0, totals, 0, 5}},
                at);
}

TallyDuty::Work run(const std::vector<Bytes>& ledger, std::map<std::int64_t, TallyDuty::Count> counts = {},
                    std::optional<std::int64_t> day = std::nullopt) {
  return TallyDuty::work(ledger, me, trust123, now, {}, {}, counts, day, false, 0);
}

Bytes flipSignature(const Bytes& raw) {
  const auto original = GossipItem::peek(raw);
  for (std::size_t i = raw.size(); i-- > 0;) {
    Bytes copy = raw;
    copy[i] ^= 0x01;
    auto peeked = GossipItem::peek(copy);
    if (peeked && peeked->item == original->item && peeked->writer == original->writer &&
        peeked->time == original->time && !GossipItem::open(copy))
      return copy;
  }
  ADD_FAILURE() << "no signature byte found";
  return raw;
}

TEST(TallyDuty, OwnDayTallyChainsToTheGreatestEarlierDayAndNeverGoesBack) {
  const auto fresh = run({});
  ASSERT_TRUE(fresh.tallied);
  EXPECT_FALSE(fresh.records.at(0).as<DayTally>()->prev);
  EXPECT_TRUE(fresh.counts.contains(day0));

  const Bytes older = dayRecord(1, day0 - 1, noonOf(day0 - 1));
  const Bytes newerSigned = dayRecord(1, day0 - 3, noonOf(day0));  // signed later, for an earlier day
  const auto linked = run({older, newerSigned});
  EXPECT_EQ(linked.records.at(0).as<DayTally>()->prev, hex(GossipStore::id(older)));

  EXPECT_FALSE(run({dayRecord(1, day0, now)}).tallied);
  const auto ahead = run({dayRecord(1, day0 + 1, now)});
  EXPECT_FALSE(ahead.tallied);
  EXPECT_TRUE(ahead.isEmpty());
}

TEST(TallyDuty, ForgedOwnRecordsDoNotSteerTheDuty) {
  // A frame claiming this server's key for a later day, with a bad signature,
  // must not stop its tallies; nor may a forged own attestation stop one.
  const Bytes forgedDay = flipSignature(dayRecord(1, day0 + 1, now));
  const auto work = run({forgedDay});
  ASSERT_TRUE(work.tallied);
  EXPECT_EQ(work.tallied->day, day0);

  const Bytes theirs = dayRecord(2, day0, noonOf(day0));
  const Bytes forgedAttest =
      flipSignature(record(rider(1), GameTopic::tally,
                           TallyMsg{AttestTally{day0, hex(rider(2).publicKey()).substr(0, 16),
                                                hex(GossipStore::id(theirs)), true, h64, 0, h64, 5}},
                           now));
  EXPECT_EQ(run({theirs, forgedAttest}).attested.size(), 1u);
  // A forged day tally of a trusted server is not attested.
  EXPECT_TRUE(run({dayRecord(1, day0, now), flipSignature(theirs)}).isEmpty());
}

TEST(TallyDuty, AttestsTheNewestTrustedDayTallyOfEachServerInTheWindow) {
  std::vector<Bytes> ledger{dayRecord(1, day0, now)};  // own day done
  for (std::int64_t d : {day0 - 7, day0 - 6, day0, day0 + 1}) ledger.push_back(dayRecord(3, d, noonOf(day0)));
  ledger.push_back(dayRecord(2, day0, noonOf(day0)));
  const Bytes newest = dayRecord(2, day0 - 1, noonOf(day0) + 10);
  const Bytes older = dayRecord(2, day0 - 1, noonOf(day0));
  ledger.push_back(older);
  ledger.push_back(newest);
  ledger.push_back(dayRecord(9, day0, noonOf(day0)));  // not trusted

  const auto work = run(ledger);
  EXPECT_FALSE(work.tallied);
  std::vector<std::pair<std::int64_t, Bytes>> order;
  for (const auto& a : work.attested) order.emplace_back(a.day, a.server);
  const Bytes k2 = rider(2).publicKey(), k3 = rider(3).publicKey();
  const bool twoFirst = hex(k2) < hex(k3);
  EXPECT_EQ(order,
            (std::vector<std::pair<std::int64_t, Bytes>>{
                {day0 - 6, k3}, {day0 - 1, k2}, {day0, twoFirst ? k2 : k3}, {day0, twoFirst ? k3 : k2}}));
  EXPECT_EQ(work.records.size(), 4u);
  EXPECT_EQ(work.records[1].as<AttestTally>()->of, hex(GossipStore::id(newest)));

  // Its own attestation of an older record doesn't stop the newest; one of
  // the newest does.
  AttestTally ofOlder = *work.records[1].as<AttestTally>();
  ofOlder.of = hex(GossipStore::id(older));
  ledger.push_back(record(rider(1), GameTopic::tally, TallyMsg{ofOlder}, now));
  const auto again = run(ledger);
  ASSERT_EQ(again.attested.size(), 4u);
  EXPECT_EQ(again.records[1].as<AttestTally>()->of, hex(GossipStore::id(newest)));
  ledger.push_back(record(rider(1), GameTopic::tally, work.records[1], now));
  EXPECT_EQ(run(ledger).attested.size(), 3u);
}

TEST(TallyDuty, GivenCountsAreUsedAndVerdictsCompareDayRootRecordsAndTotals) {
  const TallyDuty::Count mine(day0 - 2, h64, 0, h64, 99);
  const Bytes same = dayRecord(2, day0 - 2, noonOf(day0));
  const Bytes otherTotals = dayRecord(3, day0 - 2, noonOf(day0), std::string(64, 'f'));
  const auto work = run({dayRecord(1, day0, now), same, otherTotals}, {{day0 - 2, mine}});
  EXPECT_FALSE(work.counts.contains(day0 - 2));
  ASSERT_EQ(work.attested.size(), 2u);
  for (const auto& a : work.attested) EXPECT_EQ(a.agrees, a.server == rider(2).publicKey());
  const AttestTally* a = work.records[0].as<AttestTally>();
  EXPECT_EQ(a->issued, 99);
  EXPECT_EQ(a->root, h64);

  // Outside the trust nothing is owed.
  const auto outside = TallyDuty::work({same}, rider(9).publicKey(), trust123, now, {}, {}, {}, {}, false, 0);
  EXPECT_TRUE(outside.isEmpty());
  EXPECT_FALSE(outside.tallied);
  EXPECT_TRUE(outside.counts.empty());
  EXPECT_EQ(TallyDuty::dueDay(LedgerDay::start(day0) + 86399), day0 - 1);
}

}  // namespace
}  // namespace tavik
