#include <gtest/gtest.h>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Identity/NetSimulation.h"
#include "TavikNet/Link/LinkSecret.h"
#include "TavikNet/Link/ReplayWindow.h"

namespace tavik {
namespace {

LinkExchange::Key keyOf(std::uint8_t fill) {
  LinkExchange::Key k;
  k.fill(fill);
  return k;
}

struct Pair {
  Bytes idA = Bytes(32, 0x11);  // sorts first
  Bytes idB = Bytes(32, 0x22);
  LinkExchange exA{keyOf(1)};
  LinkExchange exB{keyOf(2)};
  LinkSecret a = LinkSecret::derive(exA, exB.publicKey(), idA, idB).value();
  LinkSecret b = LinkSecret::derive(exB, exA.publicKey(), idB, idA).value();
};

TEST(LinkSecret, BothEndsDeriveTheSameKeyWithOppositeDirections) {
  Pair p;
  EXPECT_EQ(p.a.key(), p.b.key());
  EXPECT_FALSE(p.a.outbound());
  EXPECT_TRUE(p.b.outbound());
  Bytes data = toBytes("frame");
  auto code = p.a.code(data);
  EXPECT_TRUE(p.b.verify(code, data));
  EXPECT_FALSE(p.a.verify(code, data));  // reflected back to its sender
  EXPECT_TRUE(p.a.verify(p.b.code(data), data));
}

TEST(LinkSecret, KeyIsHKDFOverSortedIDsAndExchangeKeys) {
  Pair p;
  Bytes shared = crypto::x25519Agree(p.exA.privateKey(), p.exB.publicKey()).value();
  auto derive = [&](std::initializer_list<ByteView> parts) {
    Bytes info;
    for (ByteView part : parts) info.insert(info.end(), part.begin(), part.end());
    return crypto::hkdfSha256(shared, asBytes("taviknetlink"), info, 32);
  };
  Bytes expected = derive({p.idA, p.idB, p.exA.publicKey(), p.exB.publicKey()});
  EXPECT_EQ(Bytes(p.a.key().begin(), p.a.key().end()), expected);
  EXPECT_NE(derive({p.idB, p.idA, p.exA.publicKey(), p.exB.publicKey()}), expected);
  EXPECT_NE(derive({p.idA, p.idB, p.exB.publicKey(), p.exA.publicKey()}), expected);
  // The code is HMAC-SHA256 over the direction byte and the bytes, cut to 12.
  Bytes covered = {0, 'x'};  // direction 0: a sorts first
  auto mac = crypto::hmacSha256(expected, covered);
  EXPECT_EQ(hex(p.a.code(ByteView(covered).subspan(1))), hex(ByteView(mac).first(12)));
}

TEST(LinkSecret, RefusesBadExchangeKeysAndCodes) {
  Pair p;
  Bytes pub = p.exB.publicKey();
  EXPECT_FALSE(LinkSecret::derive(p.exA, ByteView(pub).first(31), p.idA, p.idB));
  pub.push_back(0);
  EXPECT_FALSE(LinkSecret::derive(p.exA, pub, p.idA, p.idB));
  Bytes data = toBytes("frame");
  auto code = p.a.code(data);
  EXPECT_FALSE(p.b.verify(ByteView(code).first(11), data));
  Bytes longer(code.begin(), code.end());
  longer.push_back(0);
  EXPECT_FALSE(p.b.verify(longer, data));
  Bytes changed(code.begin(), code.end());
  changed.back() ^= 1;
  EXPECT_FALSE(p.b.verify(changed, data));
  EXPECT_FALSE(p.b.verify(code, toBytes("framf")));
}

TEST(LinkSecret, SimulationSkipsCodes) {
  Pair p;
  NetSimulation::skipCrypto = true;
  auto code = p.a.code(toBytes("x"));
  bool anything = p.b.verify(Bytes(12, 7), toBytes("y"));
  NetSimulation::skipCrypto = false;
  EXPECT_EQ(code, LinkSecret::Code{});
  EXPECT_TRUE(anything);
}

TEST(ReplayWindow, AcceptsEachCounterOnceWithin64) {
  ReplayWindow w;
  struct Step {
    std::uint32_t counter;
    bool accepted;
  };
  for (Step s :
       {Step{5, true}, {5, false}, {4, true}, {4, false}, {70, true}, {6, false}, {7, true}, {7, false}})
    EXPECT_EQ(w.accept(s.counter), s.accepted) << s.counter;

  ReplayWindow z;
  EXPECT_TRUE(z.accept(0));
  EXPECT_FALSE(z.accept(0));
  EXPECT_TRUE(z.accept(100));
  EXPECT_TRUE(z.accept(37));
  EXPECT_FALSE(z.accept(36));
  EXPECT_TRUE(z.accept(101));
  EXPECT_FALSE(z.accept(37));  // still seen after the shift

  ReplayWindow top;
  EXPECT_TRUE(top.accept(0xFFFFFFFF));
  EXPECT_FALSE(top.accept(0));  // no wrap-around
}

}  // namespace
}  // namespace tavik
