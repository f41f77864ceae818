#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LedgerTestSupport.h"
#include "TavikCore/Ledger/LedgerMerkle.h"
#include "TavikCore/Ledger/LedgerRecord.h"
#include "TavikCore/Ledger/LedgerRules.h"
#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {
namespace {

using namespace ledgertest;

TEST(LedgerDay, NumbersTimesAndNames) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::pair<double, std::int64_t>> days{
      {86399.999, 0}, {86400, 1}, {-0.5, -1}, {nan, 0}, {1e12, 0}, {-1e12, 0}, {999999999999, 11574074}};
  for (const auto& [seconds, day] : days) EXPECT_EQ(LedgerDay::of(seconds), day) << seconds;
  EXPECT_EQ(LedgerDay::start(1), 86400.0);
  for (std::int64_t d : {-11574074LL, -719468LL, -1LL, 0LL, 19723LL, 11574074LL})
    EXPECT_EQ(LedgerDay::of(LedgerDay::start(d)), d);

  const std::vector<std::pair<std::int64_t, std::string>> names{
      {0, "1970-01-01"}, {-1, "1969-12-31"}, {19723, "2024-01-01"}, {-719162, "0001-01-01"}};
  for (const auto& [day, name] : names) {
    EXPECT_EQ(LedgerDay::name(day), name);
    EXPECT_EQ(LedgerDay::parse(name), day);
  }
  EXPECT_EQ(LedgerDay::parse("2024-02-29"), 19782);
  EXPECT_EQ(LedgerDay::parse("0000-03-01"), -719468);
  for (const char* bad :
       {"2023-02-29", "2024-2-29", "2024-02-29 ", "+024-02-29", "2024--2-29", "2024-13-01", ""})
    EXPECT_EQ(LedgerDay::parse(bad), std::nullopt) << bad;
  // Peers may name any day number; none of them may stop the program.
  for (std::int64_t d :
       {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max() - 719468,
        std::numeric_limits<std::int64_t>::min()})
    EXPECT_FALSE(LedgerDay::name(d).empty());
  for (std::int64_t d = -800000; d < 3000000; d += 997) {
    const std::string name = LedgerDay::name(d);
    if (auto back = LedgerDay::parse(name)) EXPECT_EQ(LedgerDay::name(*back), name);
  }
}

Bytes sha(const Bytes& bytes) {
  const auto d = crypto::sha256(bytes);
  return Bytes(d.begin(), d.end());
}
Bytes cat(std::uint8_t prefix, const Bytes& a, const Bytes& b = {}) {
  Bytes out{prefix};
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

TEST(LedgerMerkle, FollowsTheTreeHashOfCertificateLogs) {
  EXPECT_EQ(LedgerMerkle::root({}), sha({}));
  EXPECT_EQ(LedgerMerkle::root({Bytes{}}), sha(Bytes{0x00}));
  const Bytes a = toBytes("a"), b = toBytes("b"), c = toBytes("c");
  const Bytes ab = sha(cat(0x01, sha(cat(0x00, a)), sha(cat(0x00, b))));
  EXPECT_EQ(LedgerMerkle::root({a, b, c}), sha(cat(0x01, ab, sha(cat(0x00, c)))));
  EXPECT_NE(LedgerMerkle::root({a, b, c}), LedgerMerkle::root({b, a, c}));
  EXPECT_NE(LedgerMerkle::root({a, b}), LedgerMerkle::root({a, b, b}));
}

// A best lap whose body is padded with spaces to `bodySize` bytes.
Bytes paddedLap(std::size_t bodySize, std::uint64_t time = ms(noonOf(day0))) {
  Bytes body = JSONWire::encode(lap("harbour", 95));
  body.resize(bodySize, ' ');
  return signRecord(rider(1), GameTopic::lap, body, time);
}

TEST(LedgerRecord, OpensOnlyAcceptableRecords) {
  const Bytes fits = paddedLap(1100 - 111);
  ASSERT_EQ(fits.size(), 1100u);
  const auto r = LedgerRecord::open(fits, true, 0);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->writer, rider(1).publicKey());
  EXPECT_EQ(r->subject, toBytes("harbour"));
  EXPECT_EQ(r->entry().size(), 24u);
  EXPECT_EQ(readBE<std::uint64_t>(r->entry(), 16), r->time);
  EXPECT_FALSE(LedgerRecord::open(paddedLap(990), true, 0));

  for (GameTopic t :
       {GameTopic::crossing, GameTopic::thumbs, GameTopic::report, GameTopic::hideList, GameTopic::start})
    EXPECT_FALSE(
        LedgerRecord::open(signRecord(rider(1), t, JSONWire::encode(lap("harbour", 95)), 1000), false, 0));

  Bytes forged = paddedLap(200);
  forged.back() ^= 1;
  EXPECT_TRUE(LedgerRecord::open(forged, false, 0));
  EXPECT_FALSE(LedgerRecord::open(forged, true, 0));
}

TEST(LedgerRecord, NewestBySlotKeepsTheLaterTimeThenTheSmallerID) {
  const Bytes body = JSONWire::encode(lap("harbour", 95));
  auto open = [&](std::uint64_t time, const Identity& who = rider(1)) {
    return *LedgerRecord::open(signRecord(who, GameTopic::lap, body, time), false, 0);
  };
  const LedgerRecord older = open(999), newer = open(1000), other = open(5, rider(2));
  for (const auto& input : {std::vector{older, newer, other}, std::vector{newer, other, older}}) {
    const auto out = LedgerRecord::newestBySlot(input);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_LT(out[0].slot, out[1].slot);
    EXPECT_TRUE(out[0] == newer || out[1] == newer);
  }
  // The same time: the smaller id wins whatever the order.
  LedgerRecord twin = newer;
  twin.raw.push_back(0);
  twin.id = newer.id;
  twin.id[7] ^= 0xFF;
  const LedgerRecord& small = twin.id < newer.id ? twin : newer;
  EXPECT_EQ(LedgerRecord::newestBySlot({newer, twin}).front(), small);
  EXPECT_EQ(LedgerRecord::newestBySlot({twin, newer}).front(), small);
  EXPECT_TRUE(LedgerRecord::newestBySlot({}).empty());
}

TEST(LedgerRules, KeepsWhatEachTopicAllows) {
  const Bytes key = rider(1).publicKey();
  auto subject = [&](GameTopic t, const Bytes& body, const Bytes& writer, int bits = 0) {
    return LedgerRules::subject(GameTopics::raw(t), body, writer, bits);
  };
  const Bytes goodLap = JSONWire::encode(lap("harbour", 30.1));
  EXPECT_TRUE(subject(GameTopic::lap, goodLap, key));
  EXPECT_FALSE(subject(GameTopic::lap, JSONWire::encode(lap("harbour", 30)), key));
  EXPECT_FALSE(subject(GameTopic::lap, JSONWire::encode(lap("Not A Map!", 95)), key));
  LapMsg notBest = lap("harbour", 95);
  notBest.best.reset();
  EXPECT_FALSE(subject(GameTopic::lap, JSONWire::encode(notBest), key));
  for (std::size_t size : {31u, 33u}) EXPECT_FALSE(subject(GameTopic::lap, goodLap, Bytes(size, 7)));

  Bytes padded = goodLap;
  padded.resize(1024, ' ');
  EXPECT_TRUE(subject(GameTopic::lap, padded, key));
  padded.push_back(' ');
  EXPECT_FALSE(subject(GameTopic::lap, padded, key));

  EXPECT_TRUE(subject(GameTopic::result, JSONWire::encode(result(7, "Scratch race", 100, 1)), key));
  ResultMsg bot = result(7, "Scratch race", 100, 1);
  bot.bot = true;
  EXPECT_FALSE(subject(GameTopic::result, JSONWire::encode(bot), key));
  EXPECT_FALSE(subject(GameTopic::result, JSONWire::encode(result(0, "Scratch race", 100, 1)), key));

  RiddenMsg m = ridden("harbour", "loop", 3, 6, 60000, {day0});
  EXPECT_TRUE(subject(GameTopic::ridden, JSONWire::encode(m), key));
  m.pow.reset();
  EXPECT_FALSE(subject(GameTopic::ridden, JSONWire::encode(m), key));

  // A nonce of exactly 19 leading zero bits passes 19 bits, not 20.
  std::uint64_t nonce = 0;
  while (!Identity::checkWork(key, nonce, 19) || Identity::checkWork(key, nonce, 20)) ++nonce;
  m.pow = nonce;
  EXPECT_TRUE(subject(GameTopic::ridden, JSONWire::encode(m), key, 19));
  EXPECT_FALSE(subject(GameTopic::ridden, JSONWire::encode(m), key, 20));

  for (std::uint8_t raw : {0, 1, 2, 3, 4, 7, 11})
    EXPECT_FALSE(LedgerRules::subject(raw, goodLap, key, 0)) << int(raw);
}

TEST(LedgerRules, PolicyCapsResultsInTheOutboxAndAsksTheExemptRule) {
  int asked = 0;
  const ArchivePolicy p = LedgerRules::policy(20, [&](ByteView) { return ++asked > 0; });
  EXPECT_EQ(p.topics, (std::set<std::uint8_t>{5, 6, 8, 9, 10}));
  EXPECT_EQ(p.limits.perWriter, 5000);
  EXPECT_EQ(p.limits.perExempt, 2000000);
  EXPECT_EQ(p.limits.outboxPerTopic, (std::map<std::uint8_t, std::int64_t>{{5, 2000}}));
  EXPECT_TRUE(p.exempt(Bytes(32, 1)));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(LedgerRules::policy(20, nullptr).exempt);
}

}  // namespace
}  // namespace tavik
